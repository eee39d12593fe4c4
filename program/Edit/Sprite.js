// Event functions of the scene's layers, groups and spirits: the engine
// calls quolvex_face.<event>_<ID>, where ID is the object an event row names.
// The property list adds them here; they follow ID changes in the scene.

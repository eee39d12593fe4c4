// The game's own code. The start page loads the engine first, then the
// scripts in their order (Tools > Script Order), then the scene's data.
//
// The engine calls the functions set on quolvex_face: the project's own
// handlers here, those of layers, groups and spirits (event name + "_" + ID)
// in the project's event script.
var quolvex_face = {};

// Once, before the first frame.
quolvex_face.onstart = function () {
};

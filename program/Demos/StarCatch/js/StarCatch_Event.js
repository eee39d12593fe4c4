// Event functions of the scene's spirits: the engine calls
// quolvex_face.<event>_<ID>, where ID is the spirit that an event row names.

// A click on a star catches it. The stars 7 and 8 and the hint (spirit 6)
// name spirit 5 for their MouseDown event, so a click on any of them runs
// this function; the last argument is the spirit that was clicked.
quolvex_face.mousedown_5 = function(x, y, spirit)
 {
    starCatch.caught(spirit.id() === 6 ? quolvex.spirit(5) : spirit);
};

// Event functions of the scene's spirits: the engine calls
// quolvex_face.<event>_<ID> for the spirit with that ID.

// A click on the star (spirit 5) scores. The hint (spirit 6) names spirit 5
// for its MouseDown event, so a click on the hint runs this function too.
quolvex_face.mousedown_5 = function(x, y)
 {
    starCatch.hit();
};

// The star's timer (every 1500 ms, its TimerInterval) makes it jump away
// when it was not caught in time.
quolvex_face.ontimer_5 = function()
 {
    starCatch.jump();
};

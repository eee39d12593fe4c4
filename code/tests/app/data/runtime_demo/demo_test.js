// Plays Star Catch through the page: the catcher follows the pointer and the
// arrow keys, a star that lands in it scores and sounds, a star that falls
// past sounds, a click on a star catches it. Writes "N passed, N failed".
(function () {
  var check = pageCheck.check, until = pageCheck.until, pointer = pageCheck.pointer, key = pageCheck.key;

  var sounds = [];
  var play = quolvex.playSound;
  quolvex.playSound = function (id, loop) { sounds.push(id); return play.call(quolvex, id, loop); };

  // Stars that were caught or missed start again far above the screen, so
  // that no star lands by chance while the test plays.
  var dropped = [];
  function park(star) { star.setPos(star.x(), -100000); }

  async function run() {
    var q = quolvex, catcher = q.spirit(starCatch.CATCHER), score = q.spirit(starCatch.SCORE);
    starCatch.drop = function (star) { dropped.push(star.id()); park(star); };
    starCatch.STARS.forEach(function (id) { park(q.spirit(id)); });
    check("score starts at 0", score.text() === "0");
    pointer("pointermove", 200, 300);
    check("the catcher follows the pointer", catcher.x() + catcher.width() / 2 === 200, catcher.x());
    var x = catcher.x();
    key("keydown", "ArrowRight");
    await until(function () { return catcher.x() > x + 20; }, 2000);
    key("keyup", "ArrowRight");
    check("the catcher follows the arrow keys", catcher.x() > x + 20, [x, catcher.x()]);

    // A star just above the catcher lands in it.
    var star = q.spirit(7);
    star.setPos(catcher.x() + 8, catcher.y() - 60);
    var caught = await until(function () { return score.text() !== "0"; }, 3000);
    check("a star in the catcher scores", caught && score.text() === "1", score.text());
    check("... with the catch sound", sounds.indexOf(starCatch.CATCH_SOUND) >= 0, sounds);
    check("... and starts again", dropped.indexOf(7) >= 0, dropped);
    check("the score keeps its right edge", score.x() + score.width() === q.screenWidth() - 20, [score.x(), score.width()]);

    // A star past the catcher is missed.
    var other = q.spirit(8);
    pointer("pointermove", 40, 300);
    other.setPos(500, q.screenHeight() - 10);
    var missed = await until(function () { return sounds.indexOf(starCatch.MISS_SOUND) >= 0; }, 3000);
    check("a star that falls past sounds", missed, sounds);

    // A click on a star catches it: its event row runs mousedown_5.
    var before = Number(score.text());
    star = q.spirit(5);
    star.setPos(300, 100);
    pointer("pointerdown", star.x() + 24, star.y() + 24);
    pointer("pointerup", star.x() + 24, star.y() + 24);
    check("a click on a star scores", Number(score.text()) === before + 1, [before, score.text()]);
    check("the hint follows its star", q.spirit(6).y() === star.y() + star.height() + 6, [q.spirit(6).y(), star.y()]);
    score.setText("123");
    check("a longer score grows to the left", score.width() === 48 && score.x() + score.width() === q.screenWidth() - 20,
      [score.x(), score.width()]);
  }

  var start = quolvex_face.onstart;
  quolvex_face.onstart = function () {
    start();
    pageCheck.report(run);
  };
})();

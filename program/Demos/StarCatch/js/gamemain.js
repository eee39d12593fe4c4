// Star Catch: the game's own code.
//
// The engine (loaded by the start page before this file) draws the scene of
// "output/quolvex_data.min.js" and calls the handlers set on quolvex_face:
// the project's own here (onstart, mousemove, keydown, ...), those of the
// spirits in StarCatch_Event.js (event name + "_" + ID, e.g. mousedown_5).

var starCatch = {
  STARS: [5, 7, 8],  // the falling stars
  CATCHER: 9,        // the basket
  SCORE: 4,          // number strip: one digit frame per character
  CATCH_SOUND: 1,
  MISS_SOUND: 2,
  TOP: 48,           // below the top bar
  KEY_SPEED: 0.4,    // pixels per millisecond when an arrow key is held
  score: 0,
  speed: {},         // star ID -> falling speed in pixels per millisecond

  start: function () {
    var self = this;
    this.STARS.forEach(function (id) { self.drop(quolvex.spirit(id), true); });
    quolvex.everyFrame(function (dt) { self.step(Math.min(dt, 50)); });
  },

  // A star starts again above the screen at a random place and speed;
  // at the start it may already be anywhere in the sky.
  drop: function (star, anywhere) {
    var w = quolvex.screenWidth() - star.width();
    var y = anywhere ? this.TOP + Math.random() * 200 : this.TOP - star.height();
    star.setPos(Math.floor(Math.random() * w), Math.floor(y));
    this.speed[star.id()] = 0.05 + Math.random() * 0.1 + this.score * 0.005;
  },

  step: function (dt) {
    var catcher = quolvex.spirit(this.CATCHER);
    if (quolvex.isKeyDown("ArrowLeft")) this.follow(catcher.x() + catcher.width() / 2 - this.KEY_SPEED * dt);
    if (quolvex.isKeyDown("ArrowRight")) this.follow(catcher.x() + catcher.width() / 2 + this.KEY_SPEED * dt);
    var self = this;
    this.STARS.forEach(function (id) {
      var star = quolvex.spirit(id);
      star.moveBy(0, Math.max(1, Math.round(self.speed[id] * dt)));
      if (star.overlaps(catcher) && star.y() + star.height() / 2 < catcher.y()) self.caught(star);
      else if (star.y() > quolvex.screenHeight()) self.missed(star);
    });
  },

  // The catcher's centre goes to x, inside the screen.
  follow: function (x) {
    var catcher = quolvex.spirit(this.CATCHER);
    var left = Math.round(x - catcher.width() / 2);
    left = Math.max(0, Math.min(quolvex.screenWidth() - catcher.width(), left));
    catcher.setPos(left, catcher.y());
  },

  // A star scores its option "tag" in points.
  caught: function (star) {
    this.score += star.option("tag");
    quolvex.spirit(this.SCORE).setText(String(this.score));
    quolvex.playSound(this.CATCH_SOUND);
    this.drop(star, false);
  },

  missed: function (star) {
    quolvex.playSound(this.MISS_SOUND);
    this.drop(star, false);
  }
};

quolvex_face.onstart = function () {
  starCatch.start();
};

// The catcher follows the mouse, or the finger on a touch screen.
quolvex_face.mousemove = function (x, y) {
  starCatch.follow(x);
};

quolvex_face.mousedown = function (x, y) {
  starCatch.follow(x);
};

// Star Catch: the game's own start-up code.
//
// The engine (loaded by the start page before this file) draws the scene
// from the data script "output/quolvex_data.min.js": one record per spirit
// in quolvex_Object.ObjectList, indexed by the spirit's ID. It calls the
// functions set on quolvex_face when something happens: the project's own
// events are set here, those of layers, groups and spirits in
// StarCatch_Event.js, named event name + "_" + ID (mousedown_5 is a click
// on spirit 5).

var starCatch = {
  STAR: 5,   // image spirit "Star": click it to score
  SCORE: 4,  // number spirit "Score": one digit frame per character
  score: 0,

  // The data the engine keeps for spirit `id`: its options (set in the
  // designer's property list) and events.
  data: function (id) {
    return quolvex_Object.ObjectList[id];
  },

  // The properties the engine keeps for spirit `id`.
  spirit: function (id) {
    return this.data(id).Property;
  },

  // A hit scores the star's option "tag" in points, shown by the number strip.
  hit: function () {
    this.score += this.data(this.STAR).Option.tag;
    this.spirit(this.SCORE).TextFrames = String(this.score);
    this.jump();
  },

  // Moves the star to a random place below the top bar. The hint is placed
  // relative to the star in the scene, so it follows.
  jump: function () {
    var star = this.spirit(this.STAR);
    var screen = quolvex_Project.Property;
    var top = 48;  // height of the "TopBar" panel
    star.Left = Math.floor(Math.random() * (screen.ScreenWidth - star.Width));
    star.Top = top + Math.floor(Math.random() * (screen.ScreenHeight - top - star.Height - 24));
  }
};

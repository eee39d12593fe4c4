// The quolvex engine: the functions a game may call.
//
// The engine draws the scene built from "output/quolvex_data.min.js" when
// the page has loaded, and calls the handlers the game sets on quolvex_face:
//   quolvex_face.onstart()                once, before the first frame
//   quolvex_face.mousedown_N(x, y, s)     event rows of layers, groups and
//   quolvex_face.mouseup_N(x, y, s)       spirits: N is the ID the row names,
//   quolvex_face.mousemove_N(x, y, s)     s the spirit that got the event
//   quolvex_face.ontimer_N(s)             every TimerInterval ms of spirit s
//   quolvex_face.mousedown(x, y, s)       every press, move and release on
//   quolvex_face.mouseup(x, y, s)         the stage (s is null on no spirit)
//   quolvex_face.mousemove(x, y, s)
//   quolvex_face.keydown(key, code)       key: e.g. "a", "ArrowLeft", " ";
//   quolvex_face.keyup(key, code)         code: the key's place, e.g. "KeyA"
// Coordinates are pixels of the game screen, from its top-left corner.
var quolvex = {
  spirit: function (id) {
    // The spirit with this ID, or null.
  },
  spiritByName: function (name) {
    // The first spirit with this name, or null.
  },
  spirits: function () {
    // Every spirit of every layer, in drawing order (lowest first).
  },
  layerSpirits: function (id) {
    // The spirits of layer ID, in drawing order.
  },
  groupSpirits: function (id) {
    // The spirits of group ID.
  },
  spiritAt: function (x, y) {
    // The topmost shown spirit that takes clicks at screen point x, y, or null.
  },
  screenWidth: function () {
    // Width of the game screen in pixels.
  },
  screenHeight: function () {
    // Height of the game screen in pixels.
  },
  option: function (name) {
    // The project's option of that name (fps, tag, ...).
  },
  mouseX: function () {
    // The pointer's last x on the game screen.
  },
  mouseY: function () {
    // The pointer's last y on the game screen.
  },
  isKeyDown: function (key) {
    // True while the key is held ("a", "ArrowLeft", " "; letters in any case).
  },
  time: function () {
    // Milliseconds since the game started.
  },
  playSound: function (id, loop) {
    // Plays sound resource ID (again and again when loop is true); false when there is no such sound.
  },
  stopSound: function (id) {
    // Stops every playing copy of sound resource ID.
  },
  stopAllSounds: function () {
    // Stops every sound.
  },
  isSoundPlaying: function (id) {
    // True while sound resource ID plays.
  },
  readFile: function (name, callback) {
    // Reads a text file of the project's WebFile folder (only when served by the studio).
    // callback(text, error); also returns a promise of the text ("" when the file does not exist).
  },
  writeFile: function (name, text, callback) {
    // Writes (replaces) a text file of the project's WebFile folder; subfolders are made.
    // callback(undefined, error); also returns a promise.
  },
  after: function (ms, fn) {
    // Runs fn once after ms milliseconds; returns a handle for cancel.
  },
  everyFrame: function (fn) {
    // Runs fn(dt) before every frame, dt being the milliseconds since the last one; returns a handle for cancel.
  },
  cancel: function (handle) {
    // Stops what after or everyFrame started; false when it already ended.
  },
  Spirit: {
    // The methods of every spirit (quolvex.spirit(5).setPos(10, 20)).
    id: function () {
      // The spirit's ID.
    },
    name: function () {
      // The spirit's name.
    },
    kind: function () {
      // "image", "text", "imagetext", "multiframe", "number", "ninegrid" or "panel".
    },
    layer: function () {
      // ID of the spirit's layer.
    },
    group: function () {
      // ID of the spirit's group, 0 for none.
    },
    data: function () {
      // The spirit's free text (Data).
    },
    option: function (name) {
      // The spirit's option of that name (tag, vx, ...).
    },
    setOption: function (name, value) {
      // Changes an option for the rest of the game.
    },
    x: function () {
      // Left edge on the game screen.
    },
    y: function () {
      // Top edge on the game screen.
    },
    width: function () {
      // Width in pixels.
    },
    height: function () {
      // Height in pixels.
    },
    setPos: function (x, y) {
      // Moves the spirit; spirits placed relative to it move along.
    },
    moveBy: function (dx, dy) {
      // Moves the spirit by dx, dy.
    },
    setSize: function (width, height) {
      // Resizes the spirit around its own reference point; spirits sized relative to it follow.
    },
    contains: function (x, y) {
      // True when screen point x, y lies on the spirit.
    },
    overlaps: function (other) {
      // True when the two spirits' rectangles overlap.
    },
    frame: function () {
      // The frame shown by a multi-frame spirit (from 1).
    },
    setFrame: function (n) {
      // Shows frame n of a multi-frame spirit (counting on from the last frame starts again at 1).
    },
    frameCount: function () {
      // Frames of the spirit's picture (0 without one).
    },
    text: function () {
      // The text of a text or image-text spirit, the characters of a number strip.
    },
    setText: function (text) {
      // Changes that text; a text spirit that sizes itself takes the new size.
    },
    visible: function () {
      // True when the spirit is shown.
    },
    setVisible: function (visible) {
      // Shows or hides the spirit.
    },
    clickable: function () {
      // True when the spirit takes presses.
    },
    setClickable: function (value) {
      // Lets presses reach the spirit (true) or pass through it (false).
    },
    order: function () {
      // Place in its layer's drawing order, from 1 (lowest).
    },
    setOrder: function (n) {
      // Moves the spirit to place n of its layer.
    },
    bringToFront: function () {
      // Draws the spirit above the rest of its layer.
    },
    sendToBack: function () {
      // Draws the spirit below the rest of its layer.
    },
    timer: function () {
      // The timer interval in milliseconds (0: no timer).
    },
    setTimer: function (ms) {
      // Calls the spirit's ontimer handler every ms milliseconds from now; 0 stops it.
    }
  }
};

// The public API: the global object "quolvex" and the methods of every
// spirit (quolvex.Spirit is their prototype). The engine function list of
// the code editor ("Edit/quolvex_func.js") lists exactly these functions;
// a test compares the two.
import { Spirit, KIND, KIND_NAMES } from "./scene.js";
import { measureText } from "./text.js";
import { readFile, writeFile } from "./files.js";
import { textFrames } from "./kinds.js";

let runtime = null;  // set by bind() when the scene is running

export function bind(value) {
  runtime = value;
}

function int(value) {
  const n = Number(value);
  return Number.isFinite(n) ? Math.trunc(n) : 0;
}

function isText(s) {
  return s._kind === KIND.text || s._kind === KIND.imageText;
}

// A text spirit that sizes itself takes the size of its new text.
function autoSize(s) {
  if (!s._autoSize || !s._text) return;
  const size = measureText(s, runtime ? runtime.stage.fontName : "");
  s._resize(size.w, size.h);
}

// A number strip keeps the width each character takes, or takes the size
// of its frames when it is sized by its picture, as in the designer.
function setNumberText(s, text) {
  const image = s._image;
  if (image && s._sizeCalcMode === 0) {
    const perRow = int(image.w);
    const per = s._frameText.length ? Math.trunc(s._w / s._frameText.length) : perRow > 0 ? Math.trunc(s._w / perRow) : s._w;
    s._frameText = text;
    s._resize(per * (text.length || Math.max(perRow, 1)), s._h);
  } else if (image && s._sizeCalcMode === 2) {
    const frames = textFrames(text, image.content || "").length;
    const fw = Math.trunc(int(image.w_all) / Math.max(1, int(image.w))), fh = Math.trunc(int(image.h_all) / Math.max(1, int(image.h)));
    s._frameText = text;
    s._resize(frames ? fw * frames : int(image.w_all), frames ? fh : int(image.h_all));
  }
  s._frameText = text;
  s._stale = true;
}

// Calls back with the result and also returns a promise of it.
function withCallback(promise, callback) {
  if (typeof callback === "function")
    promise.then((v) => callback(v, null), (error) => callback(undefined, error));
  return promise;
}

Object.assign(Spirit.prototype, {
  id() { return this._id; },
  name() { return this._name; },
  kind() { return KIND_NAMES[this._kind] || "image"; },
  layer() { return this._layer; },
  group() { return this._group; },
  data() { return this._data; },
  option(name) { return this._options[name]; },
  setOption(name, value) { this._options[name] = value; },

  x() { return this._x; },
  y() { return this._y; },
  width() { return this._w; },
  height() { return this._h; },
  setPos(x, y) { this._moveTo(int(x), int(y)); },
  moveBy(dx, dy) { this._moveTo(this._x + int(dx), this._y + int(dy)); },
  setSize(width, height) { this._resize(int(width), int(height)); },
  contains(x, y) { return x >= this._x && y >= this._y && x < this._x + this._w && y < this._y + this._h; },
  overlaps(other) {
    return !!other && this._x < other._x + other._w && other._x < this._x + this._w &&
      this._y < other._y + other._h && other._y < this._y + this._h;
  },

  frame() { return this._kind === KIND.multiFrame ? this._frame : 1; },
  setFrame(n) {
    if (this._kind !== KIND.multiFrame) return;
    this._frame = Math.max(1, int(n));
    this._scene.changed();
  },
  frameCount() { return this._image ? Math.max(1, int(this._image.frame_all)) : 0; },

  text() { return isText(this) ? this._text : this._kind === KIND.number ? this._frameText : ""; },
  setText(text) {
    text = String(text);
    if (isText(this)) {
      this._text = text;
      this._stale = true;
      autoSize(this);
    } else if (this._kind === KIND.number) {
      setNumberText(this, text);
    } else {
      return;
    }
    this._scene.changed();
  },

  visible() { return this._visible; },
  setVisible(visible) {
    this._visible = !!visible;
    this._scene.changed();
  },
  clickable() { return this._canClick; },
  setClickable(value) { this._canClick = this._kind !== KIND.panel && !!value; },

  order() {
    const layer = this._scene.layerOf(this);
    return layer ? layer.spirits.indexOf(this) + 1 : 0;
  },
  setOrder(n) {
    const layer = this._scene.layerOf(this);
    if (!layer) return;
    const list = layer.spirits;
    list.splice(list.indexOf(this), 1);
    list.splice(Math.min(Math.max(int(n), 1), list.length + 1) - 1, 0, this);
    this._scene.orderChanged();
  },
  bringToFront() { this.setOrder(Number.MAX_SAFE_INTEGER); },
  sendToBack() { this.setOrder(1); },

  timer() { return this._timer; },
  setTimer(ms) {
    this._timer = Math.max(0, int(ms));
    if (runtime) runtime.timers.startSpiritTimer(this);
  },
});

export const api = {
  Spirit: Spirit.prototype,

  spirit(id) { return (runtime && runtime.scene.spirits[int(id)]) || null; },
  spiritByName(name) {
    return (runtime && runtime.scene.spirits.find((s) => s && s._name === String(name))) || null;
  },
  spirits() { return runtime ? runtime.scene.drawList().slice() : []; },
  layerSpirits(id) {
    const layer = runtime && runtime.scene.layers.find((l) => l.id === int(id));
    return layer ? layer.spirits.slice() : [];
  },
  groupSpirits(id) {
    const group = runtime && runtime.scene.groups.get(int(id));
    return group ? group.spirits.slice() : [];
  },
  spiritAt(x, y) { return runtime ? runtime.scene.spiritAt(Number(x), Number(y)) : null; },

  screenWidth() { return runtime ? runtime.scene.screenWidth : 0; },
  screenHeight() { return runtime ? runtime.scene.screenHeight : 0; },
  option(name) { return runtime ? runtime.scene.options[name] : undefined; },
  mouseX() { return runtime ? runtime.input.pointer.x : 0; },
  mouseY() { return runtime ? runtime.input.pointer.y : 0; },
  isKeyDown(key) { return runtime ? runtime.input.isKeyDown(key) : false; },
  time() { return runtime ? performance.now() - runtime.started : 0; },

  playSound(id, loop) { return runtime ? runtime.sounds.play(int(id), loop) : false; },
  stopSound(id) { if (runtime) runtime.sounds.stop(int(id)); },
  stopAllSounds() { if (runtime) runtime.sounds.stopAll(); },
  isSoundPlaying(id) { return runtime ? runtime.sounds.isPlaying(int(id)) : false; },

  readFile(name, callback) { return withCallback(readFile(name), callback); },
  writeFile(name, text, callback) { return withCallback(writeFile(name, text), callback); },

  after(ms, fn) { return runtime ? runtime.timers.after(ms, fn) : 0; },
  everyFrame(fn) { return runtime ? runtime.timers.everyFrame(fn) : 0; },
  cancel(handle) { return runtime ? runtime.timers.cancel(handle) : false; },
};

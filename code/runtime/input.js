// Mouse, touch and keys. A press goes to the topmost shown spirit that takes
// clicks; that spirit also gets the moves and the release until the pointer
// is let go. Every press, move and release also goes to the project's own
// handlers, after the spirit's, with the spirit (or null) as last argument.
import { callFace, spiritEvent } from "./events.js";

export class Input {
  constructor(stage) {
    this.stage = stage;
    this.scene = stage.scene;
    this.pointer = { x: 0, y: 0 };
    this.captured = new Map();  // pointer id -> spirit pressed
    this.keys = new Set();
    const c = stage.canvas;
    c.addEventListener("pointerdown", (e) => this.down(e));
    c.addEventListener("pointermove", (e) => this.move(e));
    c.addEventListener("pointerup", (e) => this.up(e));
    c.addEventListener("pointercancel", (e) => this.up(e));
    c.addEventListener("contextmenu", (e) => e.preventDefault());
    window.addEventListener("keydown", (e) => this.key(e, true));
    window.addEventListener("keyup", (e) => this.key(e, false));
    window.addEventListener("blur", () => this.keys.clear());
  }

  locate(e) {
    const p = this.stage.toScreen(e.clientX, e.clientY);
    this.pointer = { x: Math.floor(p.x), y: Math.floor(p.y) };
    return this.pointer;
  }

  down(e) {
    const p = this.locate(e);
    this.stage.canvas.focus();
    try {
      this.stage.canvas.setPointerCapture(e.pointerId);
    } catch (error) {
      // A pointer the browser does not know (made up by a script): the
      // spirit still gets its release, through the map below.
    }
    const spirit = this.scene.spiritAt(p.x, p.y);
    this.captured.set(e.pointerId, spirit);
    if (spirit) spiritEvent(spirit, "mousedown", [p.x, p.y]);
    callFace("mousedown", [p.x, p.y, spirit]);
    e.preventDefault();
  }

  move(e) {
    const p = this.locate(e);
    const spirit = this.captured.has(e.pointerId) ? this.captured.get(e.pointerId) : this.scene.spiritAt(p.x, p.y);
    if (spirit) spiritEvent(spirit, "mousemove", [p.x, p.y]);
    callFace("mousemove", [p.x, p.y, spirit]);
  }

  up(e) {
    const p = this.locate(e);
    const spirit = this.captured.has(e.pointerId) ? this.captured.get(e.pointerId) : this.scene.spiritAt(p.x, p.y);
    this.captured.delete(e.pointerId);
    if (spirit) spiritEvent(spirit, "mouseup", [p.x, p.y]);
    callFace("mouseup", [p.x, p.y, spirit]);
  }

  // Keys go to the project's handlers with the key's name (e.key) and its
  // place on the keyboard (e.code); held keys are remembered for isKeyDown.
  key(e, down) {
    const name = normalKey(e.key);
    if (down) this.keys.add(name);
    else this.keys.delete(name);
    const handled = callFace(down ? "keydown" : "keyup", [e.key, e.code]);
    if (handled === false) e.preventDefault();
  }

  isKeyDown(key) {
    return this.keys.has(normalKey(String(key)));
  }
}

// Letters compare without regard to case, so "a" is held also with Shift.
function normalKey(key) {
  return key.length === 1 ? key.toLowerCase() : key;
}

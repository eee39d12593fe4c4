// Timers: every spirit with a timer interval runs its "ontimer" handler that
// often; game code runs its own functions after a delay or every frame.
import { spiritEvent } from "./events.js";

export class Timers {
  constructor(stage) {
    this.stage = stage;
    this.spiritTimers = new Map();  // spirit -> interval handle
    this.handles = new Map();        // handle -> how to cancel it
    this.next = 1;
  }

  // (Re)starts the spirit's timer from its interval; 0 stops it.
  startSpiritTimer(spirit) {
    const old = this.spiritTimers.get(spirit);
    if (old !== undefined) clearInterval(old);
    this.spiritTimers.delete(spirit);
    if (spirit._timer > 0)
      this.spiritTimers.set(spirit, setInterval(() => spiritEvent(spirit, "ontimer", []), spirit._timer));
  }

  report(fn) {
    return (...args) => {
      try {
        fn(...args);
      } catch (error) {
        console.error("quolvex: a timed function failed:", error);
      }
    };
  }

  after(ms, fn) {
    const handle = this.next++;
    const id = setTimeout(() => {
      this.handles.delete(handle);
      this.report(fn)();
    }, Math.max(0, Number(ms) || 0));
    this.handles.set(handle, () => clearTimeout(id));
    return handle;
  }

  everyFrame(fn) {
    const handle = this.next++;
    const run = this.report(fn);
    this.stage.frameHandlers.push(run);
    this.handles.set(handle, () => {
      const list = this.stage.frameHandlers;
      const i = list.indexOf(run);
      if (i >= 0) list.splice(i, 1);
    });
    return handle;
  }

  cancel(handle) {
    const stop = this.handles.get(handle);
    if (!stop) return false;
    stop();
    this.handles.delete(handle);
    return true;
  }
}

// Calls into the game's face object. Event rows name the object whose
// handler runs: the handler of spirit N for event "mousedown" is
// quolvex_face.mousedown_N; the project's own handlers carry no number
// (quolvex_face.keydown). The face is looked up at every call, so a game may
// replace it as a whole.
export const FACE = "quolvex_face";

// Runs one handler; a handler that throws is reported and the game goes on.
export function callFace(name, args) {
  const face = window[FACE];
  const handler = face && face[name];
  if (typeof handler !== "function") return undefined;
  try {
    return handler.apply(face, args);
  } catch (error) {
    console.error(`${FACE}.${name} failed:`, error);
    return undefined;
  }
}

// The spirit's event: the handler its event row names, with the spirit that
// received the event as the last argument.
export function spiritEvent(spirit, event, args) {
  const target = spirit._events[event];
  if (target === undefined || target === null || target === "") return;
  callFace(`${event}_${target}`, args.concat([spirit]));
}

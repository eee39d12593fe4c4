// Reads what the build wrote: the seven variables of the data script, the
// render file beside them, and the pictures and sounds they name.

// The render file: what the drawing needs beyond the seven JSON files (text
// alignment, wrapping, font, alpha, panel colour, relations). The page does
// without it when it is missing or unreadable.
export const RENDER_FILE = "output/quolvex_Render.json";

function list(name, key) {
  const value = window[name];
  return value && Array.isArray(value[key]) ? value[key] : [];
}

// The seven variables, each replaced by an empty value when the data script
// did not declare it (a project never built, or a page without the script).
export function readDataScript() {
  const project = window.quolvex_Project || {};
  return {
    project: project.Property || {},
    projectOptions: project.Option || {},
    layers: list("quolvex_Layer", "LayerList"),
    groups: list("quolvex_GroupList", "GroupList"),
    objects: list("quolvex_Object", "ObjectList"),
    images: list("quolvex_Image", "ImageFileList"),
    texts: list("quolvex_GameTxt", "GameTxtList"),
    voices: list("quolvex_Voice", "VoiceFileList"),
  };
}

// Resolves to the parsed render file, or null without it.
export function fetchRenderInfo(base) {
  if (!window.fetch) return Promise.resolve(null);
  return fetch(base + RENDER_FILE, { cache: "no-store" })
    .then((reply) => (reply.ok ? reply.json() : null))
    .catch(() => null);
}

// Resolves to the picture, or null when it cannot be loaded (the spirit then
// shows the placeholder, as in the designer).
export function loadPicture(url) {
  return new Promise((resolve) => {
    const picture = new Image();
    picture.onload = () => resolve(picture);
    picture.onerror = () => resolve(null);
    picture.src = url;
  });
}

// The folder of the page, which is the project folder: its "assets/" and
// "output/" are found relative to it.
export function pageBase() {
  const path = location.pathname;
  return path.slice(0, path.lastIndexOf("/") + 1);
}

// The program folder on the server: the folder above "quolvex/", from which
// this file is served.
export function programBase() {
  const own = document.currentScript || Array.from(document.scripts).find((s) => /quolvex\.min\.js/.test(s.src));
  const src = own ? own.src : "/quolvex/quolvex.min.js";
  return new URL("../", src).pathname;
}

// The quolvex preview runtime: plays the scene the designer shows. It starts
// when the page has loaded (so the game's scripts and the data script have
// run), draws every layer, group and spirit, and calls the game's handlers
// on the face object.
import { readDataScript, fetchRenderInfo, loadPicture, pageBase, programBase } from "./data.js";
import { Scene } from "./scene.js";
import { Stage } from "./stage.js";
import { warmUpText } from "./text.js";
import { Input } from "./input.js";
import { Timers } from "./timers.js";
import { Sounds } from "./sound.js";
import { callFace, FACE } from "./events.js";
import { watchBuildStamp } from "./reload.js";
import { api, bind } from "./api.js";

// Read while this script runs: later there is no current script.
const PROGRAM_BASE = programBase();
// Asked for at once, while the rest of the page loads.
const RENDER_INFO = fetchRenderInfo(pageBase());

// The game's scripts, loaded after this one, set their handlers on the face.
if (!window[FACE]) window[FACE] = {};
window.quolvex = api;

function loadFont(render) {
  if (!render.FontFile || !render.FontName || !window.FontFace) return Promise.resolve();
  const face = new FontFace(render.FontName, `url("${PROGRAM_BASE}System/${encodeURI(render.FontFile)}")`);
  return face.load().then((f) => document.fonts.add(f), () => undefined);
}

// Each picture of the image list, loaded once.
function loadPictures(images, base) {
  const pictures = new Map();
  const jobs = [];
  for (const image of images) {
    if (!image || !image.bmp || pictures.has(image)) continue;
    pictures.set(image, null);
    jobs.push(loadPicture(base + "assets/bmp/" + image.bmp).then((p) => pictures.set(image, p)));
  }
  return Promise.all(jobs).then(() => pictures);
}

// The pictures start loading as soon as the page's scripts have run (the
// data script names them), so that the page's load, on which the game
// starts, waits for them. The font and the browser's text drawing get ready
// meanwhile.
let picturesLoading = null;
let fontLoading = null;
document.addEventListener("DOMContentLoaded", () => {
  picturesLoading = loadPictures(readDataScript().images, pageBase());
  fontLoading = RENDER_INFO.then((render) => {
    warmUpText(render && render.FontName);
    return loadFont(render || {});
  });
});

async function start() {
  const started = performance.now();
  const phases = {};
  const mark = (name) => { phases[name] = Math.round((performance.now() - started) * 10) / 10; };
  const base = pageBase();
  const data = readDataScript();
  const render = (await RENDER_INFO) || {};
  const scene = new Scene(data, render);
  mark("scene");
  if (scene.title && !document.title) document.title = scene.title;
  const [pictures] = await Promise.all([picturesLoading || loadPictures(scene.images, base), fontLoading || loadFont(render)]);
  mark("pictures");
  const stage = new Stage(scene, pictures, render);
  const input = new Input(stage);
  const timers = new Timers(stage);
  const sounds = new Sounds(scene.voices, base);
  bind({ scene, stage, input, timers, sounds, started });
  for (const s of scene.spirits) if (s) timers.startSpiritTimer(s);
  callFace("onstart", []);
  mark("onstart");
  stage.draw();
  mark("firstFrame");
  // For the benchmarks: milliseconds from the start to each step and to the
  // first frame.
  document.documentElement.dataset.quolvexFirstFrame = String(phases.firstFrame);
  document.documentElement.dataset.quolvexStartPhases = JSON.stringify(phases);
  stage.start();
  watchBuildStamp(base);
}

window.addEventListener("load", () => {
  start().catch((error) => console.error("quolvex: the game could not start:", error));
});

// The stage: one canvas over the whole window that shows the scene scaled
// to the window, and the frame loop that draws it when something changed.
import { drawSpirit, prepareSpirit } from "./kinds.js";

// How the screen fits the window, by the project's fit mode: 0 stretches the
// screen over the window; 1 shows the whole screen as large as possible,
// keeping its proportions (the scene around it fills what is left); 2 does
// the same with the whole scene. Returns the canvas position of the screen's
// top-left corner and the scale on each axis.
export function fitScreen(scene, width, height) {
  const sw = scene.screenWidth, sh = scene.screenHeight;
  if (sw <= 0 || sh <= 0 || width <= 0 || height <= 0) return { x: 0, y: 0, sx: 1, sy: 1 };
  if (scene.fitMode === 0) return { x: 0, y: 0, sx: width / sw, sy: height / sh };
  const left = Math.trunc((scene.sceneWidth - sw) / 2), top = Math.trunc((scene.sceneHeight - sh) / 2);
  const whole = scene.fitMode === 2;
  const fw = whole ? scene.sceneWidth : sw, fh = whole ? scene.sceneHeight : sh;
  const s = Math.min(width / fw, height / fh);
  const x = Math.floor((width - fw * s) / 2) + (whole ? left * s : 0);
  const y = Math.floor((height - fh * s) / 2) + (whole ? top * s : 0);
  return { x, y, sx: s, sy: s };
}

export class Stage {
  constructor(scene, pictures, render) {
    this.scene = scene;
    this.pictures = pictures;
    this.fontName = render.FontName || "";
    this.panelColor = render.PanelColor || "#F0F0F0";
    this.canvas = document.createElement("canvas");
    this.canvas.style.cssText = "position:fixed;left:0;top:0;width:100%;height:100%;touch-action:none;outline:none";
    this.canvas.tabIndex = 0;
    this.ctx = this.canvas.getContext("2d");
    this.fit = { x: 0, y: 0, sx: 1, sy: 1 };
    this.dirty = true;
    this.frameHandlers = [];
    this.lastTime = 0;
    scene._onChange = () => { this.dirty = true; };
    document.body.appendChild(this.canvas);
    window.addEventListener("resize", () => this.resize());
    this.resize();
  }

  resize() {
    const ratio = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(window.innerWidth * ratio));
    const h = Math.max(1, Math.round(window.innerHeight * ratio));
    if (this.canvas.width !== w) this.canvas.width = w;
    if (this.canvas.height !== h) this.canvas.height = h;
    this.fit = fitScreen(this.scene, w, h);
    this.dirty = true;
  }

  // A window point (CSS pixels) in screen coordinates.
  toScreen(clientX, clientY) {
    const ratio = window.devicePixelRatio || 1;
    return { x: (clientX * ratio - this.fit.x) / this.fit.sx, y: (clientY * ratio - this.fit.y) / this.fit.sy };
  }

  draw() {
    const { ctx, scene, fit } = this;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.fillStyle = "#000";
    ctx.fillRect(0, 0, this.canvas.width, this.canvas.height);
    ctx.setTransform(fit.sx, 0, 0, fit.sy, fit.x, fit.y);
    ctx.imageSmoothingEnabled = false;
    // Nothing shows beyond the scene; the screen itself is white, as in the
    // designer.
    const left = Math.trunc((scene.sceneWidth - scene.screenWidth) / 2);
    const top = Math.trunc((scene.sceneHeight - scene.screenHeight) / 2);
    ctx.save();
    ctx.beginPath();
    ctx.rect(-left, -top, scene.sceneWidth, scene.sceneHeight);
    ctx.clip();
    ctx.fillStyle = "#FFF";
    ctx.fillRect(0, 0, scene.screenWidth, scene.screenHeight);
    // Every bitmap is composed before the first is drawn: writing to an
    // atlas page that the frame already drew from makes the browser copy
    // the whole page.
    const shown = scene.drawList().filter((s) => s._visible);
    for (const s of shown) prepareSpirit(s, this);
    for (const s of shown) drawSpirit(ctx, s, this);
    ctx.restore();
    this.dirty = false;
  }

  // Runs the frame handlers and draws when anything changed.
  frame(time) {
    const dt = this.lastTime ? time - this.lastTime : 0;
    this.lastTime = time;
    for (const h of this.frameHandlers.slice()) h(dt);
    if (this.dirty) this.draw();
  }

  start() {
    const loop = (time) => {
      this.frame(time);
      requestAnimationFrame(loop);
    };
    requestAnimationFrame(loop);
  }
}

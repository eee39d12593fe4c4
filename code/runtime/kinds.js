// Drawing per spirit kind, as the designer draws each kind into its bitmap
// and then stretches that bitmap into the spirit's rectangle. Kinds whose
// bitmap is a plain cell of a picture draw the cell directly; the others
// compose their bitmap's pixels once, keep them in the atlas, and compose
// them again when the spirit goes stale.
import { KIND } from "./scene.js";
import { Atlas } from "./atlas.js";
import { picturePixels, stretchCopy, scratchContext, PLACEHOLDER } from "./pixels.js";
import { drawTextBitmap } from "./text.js";

// The cell of frame `n` on a sheet, or null for the whole sheet (frame 0,
// a single frame, or values that describe no cell).
export function frameCell(image, n) {
  const perRow = image.w | 0, total = image.frame_all | 0;
  const fw = Math.trunc((image.w_all | 0) / Math.max(1, perRow));
  const fh = Math.trunc((image.h_all | 0) / Math.max(1, image.h | 0));
  if (n === 0 || total === 1 || total <= 0 || perRow <= 0 || fw <= 0 || fh <= 0) return null;
  const k = (((n - 1) % total) + total) % total;
  return { x: (k % perRow) * fw, y: Math.trunc(k / perRow) * fh, w: fw, h: fh };
}

// Frame numbers of the characters of `text`: the position in the picture's
// content when it has one, else 0-9, a-z, A-Z count from 1.
export function textFrames(text, content) {
  const frames = [];
  for (const c of text) {
    let n = 0;
    if (content) n = content.indexOf(c) + 1;
    else if (c >= "0" && c <= "9") n = c.charCodeAt(0) - 47;
    else if (c >= "a" && c <= "z") n = c.charCodeAt(0) - 86;
    else if (c >= "A" && c <= "Z") n = c.charCodeAt(0) - 28;
    if (n > 0) frames.push(n);
  }
  return frames;
}

function singleFrameSize(image) {
  return {
    w: Math.trunc((image.w_all | 0) / Math.max(1, image.w | 0)),
    h: Math.trunc((image.h_all | 0) / Math.max(1, image.h | 0)),
  };
}

// A row of frames side by side, or null when there is no frame to show (the
// whole sheet shows then).
function numberBitmap(s, picture) {
  const image = s._image;
  const frames = textFrames(s._frameText, image.content || "");
  const perRow = image.w | 0, total = image.frame_all | 0;
  const { w, h } = singleFrameSize(image);
  if (!frames.length || total <= 0 || perRow <= 0 || w <= 0 || h <= 0) return null;
  const src = picturePixels(picture);
  const out = new ImageData(w * frames.length, h);
  frames.forEach((n, i) => {
    const k = (((n - 1) % total) + total) % total;
    stretchCopy(out, { x: i * w, y: 0, w, h }, src, { x: (k % perRow) * w, y: Math.trunc(k / perRow) * h, w, h });
  });
  return out;
}

// The top-left cell cut by the four edges, with unscaled corners.
function nineGridBitmap(s, picture) {
  const [L, T, R, B] = s._edges;
  const W = s._w, H = s._h;
  const src = picturePixels(picture);
  const size = singleFrameSize(s._image);
  const fw = Math.min(size.w, src.width), fh = Math.min(size.h, src.height);
  const out = new ImageData(W, H);
  if (fw > 0 && fh > 0) {
    const pieces = [
      [0, 0, L, T, 0, 0, L, T], [0, fh - B, L, fh, 0, H - B, L, H],
      [fw - R, 0, fw, T, W - R, 0, W, T], [fw - R, fh - B, fw, fh, W - R, H - B, W, H],
      [0, T, L, fh - B, 0, T, L, H - B], [L, 0, fw - R, T, L, 0, W - R, T],
      [fw - R, T, fw, fh - B, W - R, T, W, H - B], [L, fh - B, fw - R, fh, L, H - B, W - R, H],
      [L, T, fw - R, fh - B, L, T, W - R, H - B],
    ];
    // Only the cell is read: pixels beyond it count as transparent.
    const cell = { width: fw, height: fh, data: cropPixels(src, fw, fh) };
    for (const [sl, st, sr, sb, tl, tt, tr, tb] of pieces) {
      if (sl >= sr || st >= sb || tl >= tr || tt >= tb) continue;
      stretchCopy(out, { x: tl, y: tt, w: tr - tl, h: tb - tt }, cell, { x: sl, y: st, w: sr - sl, h: sb - st });
    }
  }
  return out;
}

function cropPixels(src, w, h) {
  if (w === src.width && h === src.height) return src.data;
  const out = new Uint8ClampedArray(w * h * 4);
  for (let y = 0; y < h; y++) out.set(src.data.subarray(y * src.width * 4, (y * src.width + w) * 4), y * w * 4);
  return out;
}

// Panel body: its colour (or nothing) and a dashed border of two-pixel
// dashes, black then white, along every edge.
function panelBitmap(s, panelColor) {
  const W = s._w, H = s._h;
  const ctx = scratchContext(W, H);
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.clearRect(0, 0, W, H);
  if (!s._transparent) {
    ctx.fillStyle = panelColor;
    ctx.fillRect(0, 0, W, H);
  }
  const px = ctx.getImageData(0, 0, W, H);
  const put = (x, y, i) => {
    const o = (y * W + x) * 4, v = Math.trunc(i / 2) % 2 === 0 ? 0 : 255;
    px.data[o] = px.data[o + 1] = px.data[o + 2] = v;
    px.data[o + 3] = 255;
  };
  for (let x = 0; x < W; x++) { put(x, 0, x); put(x, H - 1, x); }
  for (let y = 0; y < H; y++) { put(0, y, y); put(W - 1, y, y); }
  return px;
}

// Bitmaps are shared between spirits that show the same thing (a scene
// often repeats a label, a panel, a nine-grid): by picture, then by a key of
// everything the drawing depends on. When the atlas is full, the stores and
// the atlas start again empty, and every spirit composes its bitmap again.
const atlas = new Atlas();
let plainStore = new Map();
let pictureStores = new WeakMap();

function storeOf(picture) {
  if (!picture) return plainStore;
  let store = pictureStores.get(picture);
  if (!store) pictureStores.set(picture, (store = new Map()));
  return store;
}

// What to draw for the spirit: its bitmap from the store, composed by
// `compose` (an ImageData, or null for `fallback`) when it is missing.
function cached(s, picture, key, compose, fallback = null) {
  if (s._stale || !s._bitmap || s._bitmapGeneration !== atlas.generation) {
    if (atlas.full()) {
      atlas.reset();
      plainStore = new Map();
      pictureStores = new WeakMap();
    }
    const store = storeOf(picture);
    const k = key();
    let bitmap = store.get(k);
    if (!bitmap) {
      const pixels = compose();
      bitmap = pixels ? atlas.place(pixels) : { source: fallback, cell: null };
      store.set(k, bitmap);
    }
    s._bitmap = bitmap;
    s._bitmapGeneration = atlas.generation;
    s._stale = false;
  }
  return s._bitmap;
}

function textKey(s, fontName) {
  const f = s._font, b = s._back, c = f.color;
  return ["t", s._w, s._h, s._text, s._style, fontName, f.size, f.bold, c.r, c.g, c.b, c.a, b.r, b.g, b.b, b.a,
          s._alignH, s._alignV, s._wrap, s._lineSpace, JSON.stringify(s._metrics)].join("|");
}

// What the spirit shows, and which part of it: { source, cell } or null for
// the placeholder. The cached bitmap is redrawn when the spirit went stale.
function bitmapOf(s, stage) {
  const k = s._kind;
  if (k === KIND.text || k === KIND.imageText)
    return cached(s, null, () => textKey(s, stage.fontName), () => drawTextBitmap(s, stage.fontName));
  if (k === KIND.panel)
    return cached(s, null, () => ["p", s._w, s._h, s._transparent, stage.panelColor].join("|"), () => panelBitmap(s, stage.panelColor));
  const picture = s._image ? stage.pictures.get(s._image) : null;
  if (!picture) return null;
  if (k === KIND.number)
    return cached(s, picture, () => "n|" + s._frameText, () => numberBitmap(s, picture), picture);
  const [L, T, R, B] = s._edges;
  if (k === KIND.nineGrid && (L || T || R || B))
    return cached(s, picture, () => ["g", s._w, s._h, L, T, R, B].join("|"), () => nineGridBitmap(s, picture));
  const frame = k === KIND.multiFrame ? s._frame : 1;
  return { source: picture, cell: frameCell(s._image, frame) };
}

// Composes the spirit's bitmap when it has none or it went stale.
export function prepareSpirit(s, stage) {
  if (s._w > 0 && s._h > 0) bitmapOf(s, stage);
}

// Draws one spirit into the stage context, whose transform maps screen
// pixels to the canvas.
export function drawSpirit(ctx, s, stage) {
  if (s._w <= 0 || s._h <= 0) return;
  const b = bitmapOf(s, stage);
  if (!b) {
    ctx.fillStyle = PLACEHOLDER;
    ctx.fillRect(s._x, s._y, s._w, s._h);
    return;
  }
  const src = b.source;
  const cell = b.cell || { x: 0, y: 0, w: src.naturalWidth || src.width, h: src.naturalHeight || src.height };
  if (cell.w > 0 && cell.h > 0) ctx.drawImage(src, cell.x, cell.y, cell.w, cell.h, s._x, s._y, s._w, s._h);
}

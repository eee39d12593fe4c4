// Pixel work shared by the kinds: pictures as pixel arrays, the designer's
// nearest-pixel stretch, and small canvases.

export const PLACEHOLDER = "#FF00FF";  // a picture that cannot be shown

export function makeCanvas(w, h) {
  const c = document.createElement("canvas");
  c.width = Math.max(1, w);
  c.height = Math.max(1, h);
  return c;
}

// The pixels of a loaded picture, read once per picture.
const pixelCache = new WeakMap();
export function picturePixels(picture) {
  let data = pixelCache.get(picture);
  if (!data) {
    const c = makeCanvas(picture.naturalWidth, picture.naturalHeight);
    const ctx = c.getContext("2d");
    ctx.drawImage(picture, 0, 0);
    data = ctx.getImageData(0, 0, c.width, c.height);
    pixelCache.set(picture, data);
  }
  return data;
}

// Copies the part `from` of `src` stretched onto the part `to` of `dst`
// (both ImageData), replacing what was there. Each target pixel takes the
// source pixel under its centre, computed in whole numbers exactly as the
// designer does, so a stretched piece matches it pixel for pixel. Source
// pixels outside the picture count as transparent.
export function stretchCopy(dst, to, src, from) {
  if (to.w <= 0 || to.h <= 0 || from.w <= 0 || from.h <= 0) return;
  const x0 = Math.max(0, to.x), y0 = Math.max(0, to.y);
  const x1 = Math.min(dst.width, to.x + to.w), y1 = Math.min(dst.height, to.y + to.h);
  if (x0 >= x1 || y0 >= y1) return;
  const columns = new Int32Array(x1 - x0);
  for (let x = x0; x < x1; x++) columns[x - x0] = from.x + Math.floor(((2 * (x - to.x) + 1) * from.w) / (2 * to.w));
  const d = dst.data, s = src.data, sw = src.width, sh = src.height;
  for (let y = y0; y < y1; y++) {
    const sy = from.y + Math.floor(((2 * (y - to.y) + 1) * from.h) / (2 * to.h));
    let o = (y * dst.width + x0) * 4;
    for (let i = 0; i < columns.length; i++, o += 4) {
      const sx = columns[i];
      if (sy < 0 || sy >= sh || sx < 0 || sx >= sw) {
        d[o] = d[o + 1] = d[o + 2] = d[o + 3] = 0;
      } else {
        const q = (sy * sw + sx) * 4;
        d[o] = s[q]; d[o + 1] = s[q + 1]; d[o + 2] = s[q + 2]; d[o + 3] = s[q + 3];
      }
    }
  }
}

// One scratch canvas, read back often, for measuring texts and for pixels
// that are easier painted than computed (glyphs, a panel's colour).
let scratch = null;
export function scratchContext(w, h) {
  if (!scratch) scratch = makeCanvas(1, 1);
  if (scratch.width < w || scratch.height < h) {
    scratch.width = Math.max(scratch.width, w);
    scratch.height = Math.max(scratch.height, h);
  }
  return scratch.getContext("2d", { willReadFrequently: true });
}

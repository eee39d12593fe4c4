// Composed bitmaps (texts, panels, nine-grids, number strips) side by side on
// a few shared canvases. A scene shows hundreds of them; each on a canvas of
// its own costs the browser a canvas and a context, which made the first
// frame of a large scene several times slower than its drawing. A bitmap
// larger than a page keeps a canvas of its own.
import { makeCanvas } from "./pixels.js";

const PAGE = 512;
// Bound on the pixels held: when it is reached, everything starts again
// empty (texts that change every frame would otherwise fill it for ever)
// and the spirits draw their bitmaps again.
const MAX_AREA = 32 * PAGE * PAGE;

export class Atlas {
  constructor() {
    this.generation = 0;
    this.reset();
  }

  reset() {
    this.pages = [];
    this.area = 0;
    this.generation++;
  }

  full() {
    return this.area >= MAX_AREA;
  }

  // Puts the pixels (an ImageData) on a page; returns what to draw from:
  // { source, cell } where the cell is null for the whole source.
  place(pixels) {
    const w = pixels.width, h = pixels.height;
    this.area += w * h;
    if (w > PAGE || h > PAGE) {
      const own = makeCanvas(w, h);
      own.getContext("2d").putImageData(pixels, 0, 0);
      return { source: own, cell: null };
    }
    let page = this.pages[this.pages.length - 1];
    let spot = page && spotOn(page, w, h);
    if (!spot) {
      const canvas = makeCanvas(PAGE, PAGE);
      page = { canvas, ctx: canvas.getContext("2d"), x: 0, y: 0, rowHeight: 0 };
      this.pages.push(page);
      spot = spotOn(page, w, h);
    }
    page.ctx.putImageData(pixels, spot.x, spot.y);
    return { source: page.canvas, cell: { x: spot.x, y: spot.y, w, h } };
  }
}

// The next free place for w x h on the page, filled row by row; null when
// the page has no room left.
function spotOn(page, w, h) {
  if (page.x + w > PAGE) {
    page.y += page.rowHeight;
    page.x = 0;
    page.rowHeight = 0;
  }
  if (page.y + h > PAGE) return null;
  const spot = { x: page.x, y: page.y };
  page.x += w;
  page.rowHeight = Math.max(page.rowHeight, h);
  return spot;
}

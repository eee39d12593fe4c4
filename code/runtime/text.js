// Texts as the designer lays them out: lines split at line breaks, masked for
// the password style, wrapped character by character when asked, aligned in
// the spirit's rectangle, drawn without smoothing over the background colour.
import { makeCanvas } from "./pixels.js";

// Line breaks are CR LF, LF or CR; a final break adds no line.
export function splitLines(text) {
  const lines = text.split(/\r\n|\n|\r/);
  if (lines.length && lines[lines.length - 1] === "") lines.pop();
  return lines;
}

// The lines as drawn: split, and masked with "*" for the password style.
export function textLines(text, style) {
  const lines = splitLines(text);
  return style === 2 ? lines.map((l) => "*".repeat(l.length)) : lines;
}

// Breaks each line that is not blank into pieces no wider than `width`;
// a piece holds at least one character.
export function wrapLines(lines, measure, width) {
  const out = [];
  for (const line of lines) {
    if (!line.trim()) {
      out.push(line);
      continue;
    }
    let piece = line[0];
    for (let i = 1; i < line.length; i++) {
      const longer = piece + line[i];
      if (measure(longer) > width) {
        out.push(piece);
        piece = line[i];
      } else {
        piece = longer;
      }
    }
    out.push(piece);
  }
  return out;
}

// Font sizes are points shown at 96 dots per inch.
export function fontPixels(points) {
  return Math.max(1, Math.round((points * 96) / 72));
}

export function cssFont(s, fontName) {
  const family = fontName ? `"${fontName.replace(/"/g, "")}", sans-serif` : "sans-serif";
  return `${s._font.bold ? "bold " : ""}${fontPixels(s._font.size)}px ${family}`;
}

// One scratch canvas for measuring and for the glyph masks.
let scratch = null;
function scratchContext(w, h) {
  if (!scratch) scratch = makeCanvas(1, 1);
  if (scratch.width < w || scratch.height < h) {
    scratch.width = Math.max(scratch.width, w);
    scratch.height = Math.max(scratch.height, h);
  }
  return scratch.getContext("2d", { willReadFrequently: true });
}

// The designer's metrics when the render file carries them, else the
// browser's for the same font.
function metricsOf(s, ctx) {
  if (s._metrics) return s._metrics;
  const m = ctx.measureText("Mg");
  const px = fontPixels(s._font.size);
  const ascent = Math.ceil(m.fontBoundingBoxAscent !== undefined ? m.fontBoundingBoxAscent : px * 0.93);
  const descent = Math.ceil(m.fontBoundingBoxDescent !== undefined ? m.fontBoundingBoxDescent : px * 0.24);
  const lineWidth = Math.max(1, Math.round(px / 14));
  return { ascent, lineHeight: ascent + descent, underline: lineWidth + 1, strikeOut: Math.round(ascent / 3), lineWidth };
}

function measurer(ctx) {
  return (text) => Math.round(ctx.measureText(text).width);
}

// The size the text takes without wrapping: widest line x lines, with the
// line spacing between lines.
export function measureText(s, fontName) {
  const lines = textLines(s._text, s._style);
  if (!lines.length) return { w: 0, h: 0 };
  const ctx = scratchContext(1, 1);
  ctx.font = cssFont(s, fontName);
  const measure = measurer(ctx);
  const m = metricsOf(s, ctx);
  const w = Math.max(...lines.map(measure));
  return { w, h: Math.max(0, lines.length * m.lineHeight + (lines.length - 1) * s._lineSpace) };
}

// The spirit's bitmap: background, then the lines in the font colour. Glyph
// pixels are either drawn or not (no smoothing), as in the designer.
export function drawTextBitmap(s, fontName) {
  const W = s._w, H = s._h;
  const out = makeCanvas(W, H);
  const ctx = out.getContext("2d");
  const back = s._back;
  ctx.fillStyle = `rgba(${back.r},${back.g},${back.b},${back.a / 255})`;
  ctx.fillRect(0, 0, W, H);
  let lines = textLines(s._text, s._style);
  if (!lines.length) return out;

  const mask = scratchContext(W, H);
  mask.setTransform(1, 0, 0, 1, 0, 0);
  mask.clearRect(0, 0, W, H);
  mask.font = cssFont(s, fontName);
  mask.textBaseline = "alphabetic";
  mask.fillStyle = "#000";
  const measure = measurer(mask);
  const m = metricsOf(s, mask);
  if (s._wrap) lines = wrapLines(lines, measure, W);
  const n = lines.length;
  const block = n * m.lineHeight + (n - 1) * s._lineSpace;
  const top = s._alignV === 1 ? Math.trunc((H - block) / 2) : s._alignV === 2 ? H - block : 0;
  lines.forEach((line, b) => {
    const lw = measure(line);
    const x = s._alignH === 1 ? Math.trunc((W - lw) / 2) : s._alignH === 2 ? W - lw : 0;
    const baseline = top + b * (m.lineHeight + s._lineSpace) + m.ascent;
    mask.fillText(line, x, baseline);
    // Styles 1, 2 and 4 (input boxes) underline, 3 (multi-line box) strikes out.
    if (s._style === 1 || s._style === 2 || s._style === 4) mask.fillRect(x, baseline + m.underline, lw, m.lineWidth);
    else if (s._style === 3) mask.fillRect(x, baseline - m.strikeOut, lw, m.lineWidth);
  });

  const glyphs = mask.getImageData(0, 0, W, H);
  const c = s._font.color, d = glyphs.data;
  for (let o = 0; o < d.length; o += 4) {
    if (d[o + 3] >= 128) {
      d[o] = c.r; d[o + 1] = c.g; d[o + 2] = c.b; d[o + 3] = c.a;
    } else {
      d[o] = d[o + 1] = d[o + 2] = d[o + 3] = 0;
    }
  }
  // Composited over the background like a pen of that alpha.
  mask.putImageData(glyphs, 0, 0);
  ctx.drawImage(mask.canvas, 0, 0, W, H, 0, 0, W, H);
  return out;
}

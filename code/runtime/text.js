// Texts as the designer lays them out: lines split at line breaks, masked for
// the password style, wrapped character by character when asked, aligned in
// the spirit's rectangle, drawn without smoothing over the background colour.
import { scratchContext } from "./pixels.js";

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

// The designer's metrics when the render file carries them, else the
// browser's for the same font (the context's current font), measured once
// per font.
const browserMetrics = new Map();
function metricsOf(s, ctx) {
  if (s._metrics) return s._metrics;
  let metrics = browserMetrics.get(ctx.font);
  if (!metrics) {
    const m = ctx.measureText("Mg");
    const px = fontPixels(s._font.size);
    const ascent = Math.ceil(m.fontBoundingBoxAscent !== undefined ? m.fontBoundingBoxAscent : px * 0.93);
    const descent = Math.ceil(m.fontBoundingBoxDescent !== undefined ? m.fontBoundingBoxDescent : px * 0.24);
    const lineWidth = Math.max(1, Math.round(px / 14));
    metrics = { ascent, lineHeight: ascent + descent, underline: lineWidth + 1, strikeOut: Math.round(ascent / 3), lineWidth };
    browserMetrics.set(ctx.font, metrics);
  }
  return metrics;
}

// The browser's first text costs it tens of milliseconds (finding and
// opening the font); paid while the page still loads, the first frame does
// not wait for it.
export function warmUpText(fontName) {
  const ctx = scratchContext(1, 1);
  ctx.font = cssFont({ _font: { size: 9, bold: false } }, fontName);
  ctx.measureText("Mg");
  ctx.fillText("Mg", 0, 0);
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

// One pixel of the glyph colour laid like a pen of that alpha over the
// background, as straight (not premultiplied) RGBA.
function inkOver(c, b) {
  const ca = c.a / 255, ba = (b.a / 255) * (1 - ca), a = ca + ba;
  if (a <= 0) return [0, 0, 0, 0];
  const mix = (x, y) => Math.round((x * ca + y * ba) / a);
  return [mix(c.r, b.r), mix(c.g, b.g), mix(c.b, b.b), Math.round(a * 255)];
}

// The spirit's bitmap as pixels: background, then the lines in the font
// colour. Glyph pixels are either drawn or not (no smoothing), as in the
// designer.
export function drawTextBitmap(s, fontName) {
  const W = s._w, H = s._h;
  const back = s._back;
  const mask = scratchContext(W, H);
  mask.setTransform(1, 0, 0, 1, 0, 0);
  mask.clearRect(0, 0, W, H);
  let lines = textLines(s._text, s._style);
  if (lines.length) {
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
  }

  const pixels = mask.getImageData(0, 0, W, H);
  const [ir, ig, ib, ia] = inkOver(s._font.color, back);
  const d = pixels.data;
  for (let o = 0; o < d.length; o += 4) {
    if (d[o + 3] >= 128) {
      d[o] = ir; d[o + 1] = ig; d[o + 2] = ib; d[o + 3] = ia;
    } else {
      d[o] = back.r; d[o + 1] = back.g; d[o + 2] = back.b; d[o + 3] = back.a;
    }
  }
  return pixels;
}

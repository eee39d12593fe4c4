// The scene model: layers, groups and spirits built from the data script,
// with the designer's geometry rules (reference points, positions and sizes
// relative to the screen or to another spirit) and the drawing order.

// Spirit kinds, as the designer numbers them.
export const KIND = { image: 0, text: 1, imageText: 2, multiFrame: 3, number: 4, nineGrid: 5, panel: 6 };
export const KIND_NAMES = ["image", "text", "imagetext", "multiframe", "number", "ninegrid", "panel"];

// The scene file's reference-point values (1 LeftTop, 2 RightTop,
// 3 RightBottom, 4 LeftBottom, 5 Center) as the designer's codes 0..8
// (column = code div 3, row = code mod 3).
const ORIGIN_CODES = { 1: 0, 2: 6, 3: 8, 4: 2, 5: 4 };

function int(value, fallback = 0) {
  const n = Number(value);
  return Number.isFinite(n) ? Math.trunc(n) : fallback;
}

// Halves away from zero, as the designer rounds relative sizes.
function roundHalfAway(v) {
  return v < 0 ? -Math.round(-v) : Math.round(v);
}

// The offset of a reference point along one side of length `size`.
function pointOffset(part, size) {
  return part === 0 ? 0 : part === 1 ? Math.trunc(size / 2) : size;
}

function rgba(r, g, b, a) {
  return { r: int(r) & 255, g: int(g) & 255, b: int(b) & 255, a: Math.min(255, Math.max(0, int(a, 255))) };
}

// The kind of a scene-file record when the render file does not say it.
function guessKind(p) {
  switch (int(p.ObjectType)) {
    case 3: return KIND.imageText;
    case 4: return KIND.text;
    case 6: return KIND.panel;
    default:
      if (int(p.FrameStyle) === 1) return KIND.number;
      if (int(p.L9) || int(p.T9) || int(p.R9) || int(p.B9)) return KIND.nineGrid;
      return int(p.FrameIndex) > 1 ? KIND.multiFrame : KIND.image;
  }
}

export class Spirit {
  constructor(scene, record, extra) {
    const p = record.Property || {};
    const options = record.Option || {};
    this._scene = scene;
    this._id = int(p.ObjectID);
    this._name = String(p.ObjectName || "");
    this._kind = extra && extra.Kind !== undefined ? int(extra.Kind) : guessKind(p);
    this._x = int(p.Left);
    this._y = int(p.Top);
    this._w = Math.max(0, int(p.Width));
    this._h = Math.max(0, int(p.Height));
    this._layer = int(p.BelongLayerID);
    this._group = int(p.GroupID);
    this._timer = Math.max(0, int(p.TimerInterval));
    this._data = String(p.Data || "");
    this._events = record.Event || {};
    this._options = Object.assign({}, options);
    // Panels carry neither option; they are always shown and never clicked.
    this._visible = options.visbale === undefined ? true : int(options.visbale) !== 0;
    this._canClick = this._kind !== KIND.panel && int(options.canclick, 1) !== 0;
    this._stale = true;  // the cached picture must be drawn again
    this._readKind(p, extra || {});
    this._readRelations(p, extra);
  }

  _readKind(p, extra) {
    const scene = this._scene;
    const k = this._kind;
    if (k === KIND.panel) {
      this._transparent = int(extra.Transparent) !== 0;
      return;
    }
    if (k === KIND.text || k === KIND.imageText) {
      let t = p;
      let font;
      if (k === KIND.imageText) {
        t = scene.texts[int(p.GameTxtID)] || {};
        font = { size: int(t.Size, 20), bold: int(t.Bold) !== 0, color: rgba(t.ColorR, t.ColorG, t.ColorB, t.ColorA) };
        this._back = rgba(t.BackColorR, t.BackColorG, t.BackColorB, t.BackColorA);
        this._text = String(t.Text || "");
      } else {
        font = { size: int(p.FontSize, 20), bold: int(p.FontBold) !== 0,
                 color: rgba(p.FontColorR, p.FontColorG, p.FontColorB, extra.FontColorA === undefined ? 255 : extra.FontColorA) };
        this._back = rgba(p.BackColorR, p.BackColorG, p.BackColorB, p.BackColorA);
        this._text = String(p.Text || "");
      }
      this._font = font;
      this._style = int(p.GameTxtStyle);
      this._lineSpace = int(extra.LineSpace !== undefined ? extra.LineSpace : p.LineSpace);
      this._alignH = int(extra.AlignHorz);
      this._alignV = int(extra.AlignVert);
      this._wrap = int(extra.WordWrap) !== 0;
      this._autoSize = int(extra.AutoSize) !== 0;
      // The designer's font metrics, so that lines sit where it puts them.
      this._metrics = extra.Ascent === undefined ? null : {
        ascent: int(extra.Ascent), lineHeight: int(extra.LineHeight),
        underline: int(extra.UnderlinePos), strikeOut: int(extra.StrikeOutPos), lineWidth: Math.max(1, int(extra.LineWidth, 1)),
      };
      return;
    }
    this._image = scene.images[int(p.ImageFileID)] || null;
    this._frame = Math.max(1, int(p.FrameIndex, 1));
    this._frameText = String(p.TextFrames || "");
    this._edges = [int(p.L9), int(p.T9), int(p.R9), int(p.B9)];
  }

  _readRelations(p, extra) {
    if (this._kind === KIND.panel) {
      this._coord = null;
      this._size = null;
      return;
    }
    if (extra && extra.CoordParentID !== undefined) {
      this._coord = { parent: int(extra.CoordParentID), parentPos: int(extra.CoordParentPos), selfPos: int(extra.CoordSelfPos),
                      relaX: int(extra.CoordRelaX), relaY: int(extra.CoordRelaY) };
    } else {
      this._coord = { parent: int(p.OriginID), parentPos: ORIGIN_CODES[int(p.OriginPos, 1)] || 0,
                      selfPos: ORIGIN_CODES[int(p.SelfPos, 1)] || 0, relaX: int(p.offX), relaY: int(p.offY) };
    }
    // 0 absolute, 1 relative (below), 2 the size of the picture.
    this._sizeCalcMode = extra ? int(extra.SizeCalcMode) : 0;
    this._size = this._sizeCalcMode === 1 ? {
      parent: int(extra.SizeParentID), widthMode: int(extra.WidthCalcMode), heightMode: int(extra.HeightCalcMode),
      relaWidth: int(extra.SizeRelaWidth), relaHeight: int(extra.SizeRelaHeight),
    } : null;
  }

  // --- reference points -------------------------------------------------

  _coordParent() {
    const id = this._coord ? this._coord.parent : 0;
    const parent = id > 0 ? this._scene.spirits[id] : null;
    return parent && parent !== this ? parent : null;
  }

  _sizeParent() {
    const id = this._size ? this._size.parent : 0;
    const parent = id > 0 ? this._scene.spirits[id] : null;
    return parent && parent !== this ? parent : null;
  }

  // Horizontal and vertical point of a code on this spirit.
  _pointX(code) { return this._x + pointOffset(Math.trunc(code / 3), this._w); }
  _pointY(code) { return this._y + pointOffset(code % 3, this._h); }

  _parentPointX(code) {
    const parent = this._coordParent();
    return parent ? parent._pointX(code) : pointOffset(Math.trunc(code / 3), this._scene.screenWidth);
  }
  _parentPointY(code) {
    const parent = this._coordParent();
    return parent ? parent._pointY(code) : pointOffset(code % 3, this._scene.screenHeight);
  }

  // --- geometry changes, keeping relations as the designer does ---------

  // Moves the spirit; its offset from its reference follows, and the spirits
  // placed relative to it move along.
  _moveTo(x, y) {
    this._x = x;
    this._y = y;
    this._recalcRela();
    this._scene._followCoord(this);
    this._scene.changed();
  }

  // Resizes the spirit. Its own reference point stays where it is (so a
  // spirit anchored at its centre grows around it); spirits sized and placed
  // relative to it follow.
  _resize(w, h) {
    w = Math.max(0, w);
    h = Math.max(0, h);
    if (w === this._w && h === this._h) return;
    this._w = w;
    this._h = h;
    this._stale = true;
    this._applyRela();
    this._recalcRelaSize();
    this._scene._followSize(this);
    this._scene._followCoord(this);
    this._scene.changed();
  }

  _recalcRela() {
    const c = this._coord;
    if (!c) return;
    c.relaX = this._pointX(c.selfPos) - this._parentPointX(c.parentPos);
    c.relaY = this._pointY(c.selfPos) - this._parentPointY(c.parentPos);
  }

  // Places the spirit from its stored offset.
  _applyRela() {
    const c = this._coord;
    if (!c) return;
    this._x = this._parentPointX(c.parentPos) + c.relaX - pointOffset(Math.trunc(c.selfPos / 3), this._w);
    this._y = this._parentPointY(c.parentPos) + c.relaY - pointOffset(c.selfPos % 3, this._h);
  }

  _refWidth() {
    const parent = this._sizeParent();
    return parent ? parent._w : this._scene.screenWidth;
  }
  _refHeight() {
    const parent = this._sizeParent();
    return parent ? parent._h : this._scene.screenHeight;
  }

  _recalcRelaSize() {
    const s = this._size;
    if (!s) return;
    const rw = this._refWidth(), rh = this._refHeight();
    if (s.widthMode !== 1) s.relaWidth = this._w;
    else if (rw !== 0) s.relaWidth = roundHalfAway((this._w * 10000) / rw);
    if (s.heightMode !== 1) s.relaHeight = this._h;
    else if (rh !== 0) s.relaHeight = roundHalfAway((this._h * 10000) / rh);
  }

  // The size from the stored relative values (a size parent changed).
  _applyRelaSize() {
    const s = this._size;
    if (!s) return false;
    const w = s.widthMode === 1 ? roundHalfAway((s.relaWidth * this._refWidth()) / 10000) : s.relaWidth;
    const h = s.heightMode === 1 ? roundHalfAway((s.relaHeight * this._refHeight()) / 10000) : s.relaHeight;
    if (w === this._w && h === this._h) return false;
    this._w = Math.max(0, w);
    this._h = Math.max(0, h);
    this._stale = true;
    this._applyRela();
    return true;
  }
}

export class Scene {
  constructor(data, render) {
    const p = data.project;
    this.screenWidth = Math.max(0, int(p.ScreenWidth));
    this.screenHeight = Math.max(0, int(p.ScreenHeight));
    this.sceneWidth = Math.max(this.screenWidth, int(p.GameSceneWidth));
    this.sceneHeight = Math.max(this.screenHeight, int(p.GameSceneHeight));
    // A screen of no size shows the whole scene.
    if (!this.screenWidth || !this.screenHeight) {
      this.screenWidth = this.sceneWidth;
      this.screenHeight = this.sceneHeight;
    }
    this.fitMode = int(p.ScreenFitMode);
    this.title = String(p.title || "");
    this.options = data.projectOptions;
    this.images = data.images;
    this.texts = data.texts;
    this.voices = data.voices;
    this.render = render || {};
    this.spirits = [];
    this.layers = [];
    this.groups = new Map();
    this._drawList = null;
    this._onChange = null;
    this._build(data);
  }

  _build(data) {
    const extras = new Map();
    for (const e of Array.isArray(this.render.Spirits) ? this.render.Spirits : []) extras.set(int(e.ID), e);
    data.objects.forEach((record, index) => {
      if (!record || !record.Property) return;
      const spirit = new Spirit(this, record, extras.get(int(record.Property.ObjectID, index)));
      if (spirit._id > 0) this.spirits[spirit._id] = spirit;
    });
    // Layers stack in ascending ID order, as the designer's layer buttons do;
    // the array index of the layer list is the layer ID.
    data.layers.forEach((record, id) => {
      if (!record || !record.Property) return;
      const layer = { id, name: String(record.Property.LayerName || ""), spirits: [] };
      for (const sid of record.ObjectList || []) {
        const spirit = this.spirits[int(sid)];
        if (spirit && spirit._layer === id && !layer.spirits.includes(spirit)) layer.spirits.push(spirit);
      }
      this.layers.push(layer);
    });
    for (const g of data.groups) {
      const id = int(g.GroupID);
      const spirits = (g.ObjectList || []).map((sid) => this.spirits[int(sid)]).filter(Boolean);
      this.groups.set(id, { id, name: String(g.GroupName || ""), spirits });
    }
    // Who follows whom; the relations are fixed while the game runs.
    this._coordChildren = new Map();
    this._sizeChildren = new Map();
    const add = (map, id, s) => {
      if (id > 0 && this.spirits[id] && id !== s._id) map.set(id, (map.get(id) || []).concat([s]));
    };
    for (const s of this.spirits) {
      if (!s) continue;
      if (s._coord) add(this._coordChildren, s._coord.parent, s);
      if (s._size) add(this._sizeChildren, s._size.parent, s);
    }
  }

  // Someone changed what is shown: the stage draws the next frame.
  changed() {
    if (this._onChange) this._onChange();
  }

  orderChanged() {
    this._drawList = null;
    this.changed();
  }

  // Every spirit of every layer, lowest first.
  drawList() {
    if (!this._drawList) this._drawList = this.layers.flatMap((layer) => layer.spirits);
    return this._drawList;
  }

  layerOf(spirit) {
    return this.layers.find((layer) => layer.id === spirit._layer) || null;
  }

  // The topmost shown spirit that takes clicks at a screen point.
  spiritAt(x, y) {
    const list = this.drawList();
    for (let i = list.length - 1; i >= 0; i--) {
      const s = list[i];
      if (s._visible && s._canClick && x >= s._x && y >= s._y && x < s._x + s._w && y < s._y + s._h) return s;
    }
    return null;
  }

  // Spirits placed relative to `parent` take their stored offsets again,
  // and so on down the chain. `seen` guards against a cycle in a damaged
  // render file.
  _followCoord(parent, seen = new Set([parent])) {
    for (const s of this._coordChildren.get(parent._id) || []) {
      if (seen.has(s)) continue;
      seen.add(s);
      s._applyRela();
      this._followCoord(s, seen);
    }
  }

  _followSize(parent, seen = new Set([parent])) {
    for (const s of this._sizeChildren.get(parent._id) || []) {
      if (seen.has(s)) continue;
      seen.add(s);
      if (s._applyRelaSize()) {
        this._followSize(s, seen);
        this._followCoord(s, new Set([s]));
      }
    }
  }
}

/*
 * Draws a project's scene into an image without a window. FitScreen works out the scale and offset
 * that place the screen inside the output. RenderScene opens every layer so its spirits get
 * bitmaps, sorts the canvas bitmaps by ZOrder, and paints each visible one through that transform
 * into a black image with a white screen. An empty text spirit is drawn by DrawEmptyText as its
 * background fill instead of its bitmap.
 */
#include "model/uKelSceneRender.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "model/uKelBitmap.h"
#include "model/uKelDraw.h"
#include "model/uKelLayer.h"
#include "model/uKelProject.h"
#include "model/uKelSpiritKinds.h"

namespace {

// The game shows an empty text as its background only: the designer's
// magenta mark says "nothing here" to the author, not to the player.
bool DrawEmptyText(QPainter& painter, const TKelBitmap& layer, const QRectF& target) {
  const auto* text = qobject_cast<const TKelSpiritText*>(layer.Spirit());
  // False for anything but a text spirit without text, so the caller paints that bitmap as usual.
  if (!text || !text->Text().isEmpty()) return false;
  painter.fillRect(target, KelDraw::KelColor(static_cast<quint32>(text->BackColor()), text->BackColorA()));
  return true;
}

}  // namespace

TKelScreenFit FitScreen(int fitMode, QSize screen, QSize scene, QSize output) {
  TKelScreenFit fit;
  const int sw = screen.width(), sh = screen.height();
  // A zero screen or an empty output keeps the identity fit: scale 1, offset 0.
  if (sw <= 0 || sh <= 0 || output.isEmpty()) return fit;
  // Mode 0 scales each axis on its own and adds no offset: a screen of 800x600 in an output of
  // 1600x900 gives ScaleX 2 and ScaleY 1.5.
  if (fitMode == 0) {
    fit.ScaleX = double(output.width()) / sw;
    fit.ScaleY = double(output.height()) / sh;
    return fit;
  }
  const bool whole = fitMode == 2;
  // Mode 2 fits the whole scene instead of the screen; the extra term then moves the screen's
  // corner inward by half the scene's margin, scaled. The margin is halved in integers first.
  const int fw = whole ? scene.width() : sw, fh = whole ? scene.height() : sh;
  const double s = std::min(double(output.width()) / fw, double(output.height()) / fh);
  fit.ScaleX = fit.ScaleY = s;
  // Example, mode 1, screen 800x600, output 1000x1000: s = min(1.25, 1.667) = 1.25, X =
  // floor((1000 - 1000) / 2) = 0, Y = floor((1000 - 750) / 2) = 125.
  fit.X = std::floor((output.width() - fw * s) / 2) + (whole ? ((scene.width() - sw) / 2) * s : 0);
  fit.Y = std::floor((output.height() - fh * s) / 2) + (whole ? ((scene.height() - sh) / 2) * s : 0);
  return fit;
}

QImage RenderScene(TKelProject& project, QSize size) {
  const QSize screen(project.ScreenWidth(), project.ScreenHeight());
  // The scene is never smaller than the screen on either axis, so the margins used below are never
  // negative.
  const QSize scene(std::max(project.SceneWidth(), screen.width()), std::max(project.SceneHeight(), screen.height()));
  if (size.isEmpty()) size = screen.isEmpty() ? scene : screen;
  // expandedTo keeps the image at least 1x1 even when screen and scene are both empty.
  QImage out(size.expandedTo(QSize(1, 1)), KelDraw::kFormat);
  out.fill(Qt::black);
  for (TKelLayer* layer : project.LayerTable())
    if (layer) layer->SetLayerOpen(true);

  // Drawn as the canvas stacks them: by drawing order, then in the order
  // the bitmaps were made.
  QList<TKelBitmap*> layers = project.CanvasLayers().Layers();
  std::stable_sort(layers.begin(), layers.end(),
                   [](const TKelBitmap* a, const TKelBitmap* b) { return a->ZOrder() < b->ZOrder(); });

  const TKelScreenFit fit = FitScreen(project.ScreenFitMode(), screen, scene, size);
  QPainter painter(&out);
  painter.setTransform(QTransform(fit.ScaleX, 0, 0, fit.ScaleY, fit.X, fit.Y));
  const int left = (scene.width() - screen.width()) / 2, top = (scene.height() - screen.height()) / 2;
  // In painter coordinates the screen's corner is at 0,0 and the scene reaches half its margin
  // beyond it on the left and top; nothing outside the scene is drawn.
  painter.setClipRect(QRectF(-left, -top, scene.width(), scene.height()));
  painter.fillRect(QRect(QPoint(0, 0), screen), Qt::white);
  const QPointF origin(project.ScreenLeft(), project.ScreenTop());
  for (const TKelBitmap* layer : layers) {
    if (!layer->Visible()) continue;
    // Bitmap locations are canvas coordinates, shifted by ScreenLeft/ScreenTop; subtracting that
    // origin puts them in screen coordinates for the fit transform.
    const QRectF target = layer->Location().translated(-origin);
    if (!DrawEmptyText(painter, *layer, target)) KelDraw::PaintLayer(painter, target, layer->Bitmap());
  }
  return out;
}

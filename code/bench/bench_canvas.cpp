// Times what opening a big scene costs the canvas: drawing 9,999 spirit
// pictures (texts, frames of a sheet, nine-grids) and mirroring 9,999 layers
// in the view, then moving them all and painting once.
//   QT_QPA_PLATFORM=offscreen bench_canvas [count]
#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

#include "model/uKelBitmap.h"
#include "model/uKelDraw.h"
#include "model/ui/uKelImgView.h"

namespace {

// Wall time depends on the machine's load; the processor time beside it
// shows what the work itself costs.
std::clock_t cpuStart = 0;

// Stores the process clock in the shared cpuStart and starts the wall timer. Report reads both, so
// every Start must come before its own Report, and timed steps cannot nest.
void Start(QElapsedTimer& t) {
  cpuStart = std::clock();
  t.start();
}

// The per-item cost is processor milliseconds divided by count, with count held at 1 or more. For
// example, 9,999 items taking 500 ms of processor time give 500 × 1000 / 9999 ≈ 50.01 us each.
void Report(const char* what, int count, const QElapsedTimer& t) {
  const double wall = t.nsecsElapsed() / 1e6;
  const double cpu = double(std::clock() - cpuStart) * 1000.0 / CLOCKS_PER_SEC;
  std::printf("%-32s %6d  wall %8.1f ms  cpu %8.1f ms  %7.2f us each (cpu)\n", what, count,
              wall, cpu, cpu * 1000.0 / std::max(1, count));
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // atoi returns 0 for text that is not a number, so such an argument, like 0 or a negative value,
  // becomes 1.
  const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 9999;

  QImage sheet(128, 128, KelDraw::kFormat);
  sheet.fill(0xFF336699);
  QElapsedTimer t;

  KelDraw::TKelTextStyle style;
  style.FontSize = 20;
  style.AlignHorz = 1;
  style.AlignVert = 1;
  Start(t);
  for (int i = 0; i < count; ++i) {
    const QString text = QStringLiteral("Text%1").arg(i);
    // A new empty image is made on every pass, so each timing includes growing it in ResizeImage.
    QImage image;
    const QSize size = KelDraw::MeasureText(text, style);
    KelDraw::ResizeImage(image, size.width(), size.height());
    KelDraw::DrawText(image, text, style);
  }
  Report("measure and draw text", count, t);

  Start(t);
  for (int i = 0; i < count; ++i) {
    QImage image;
    KelDraw::DrawFrame(image, sheet, i % 16 + 1, 4, 32, 32, 16);
  }
  Report("frame of a sheet", count, t);

  Start(t);
  for (int i = 0; i < count; ++i) {
    QImage image;
    KelDraw::DrawNineGrid(image, sheet, 32, 32, 200, 100, 8, 8, 8, 8);
  }
  Report("nine-grid 200 x 100", count, t);

  TKelImgView view;
  view.resize(1280, 800);
  view.SetContentSize(QSizeF(4000, 4000));
  view.show();
  // The layers are kept alive in the vector so that the move, paint and destroy steps all work on
  // the same count. Reserving space first keeps the vector from reallocating inside the timed
  // loop.
  std::vector<std::unique_ptr<TKelBitmap>> layers;
  layers.reserve(count);
  Start(t);
  for (int i = 0; i < count; ++i) {
    auto layer = std::make_unique<TKelBitmap>(view.Layers());
    layer->SetSourceImage(sheet);
    layer->DrawFrame(1, 4, 32, 32, 16);
    // This lays the layers out in rows of 100 at a 40-pixel pitch. For example, i = 250 goes to
    // (2000, 80). The default 9,999 layers reach y = 3960, which is inside the 4000 × 4000
    // content.
    layer->SetLocation(QRectF((i % 100) * 40, (i / 100) * 40, 32, 32));
    layer->SetZOrder(2 * i);
    layers.push_back(std::move(layer));
  }
  Report("create, draw and place layers", count, t);

  Start(t);
  for (auto& layer : layers) layer->SetLocation(layer->Location().translated(3, 2));
  Report("move every layer", count, t);

  Start(t);
  // There is a single render of the viewport-sized image, so it is reported with a count of 1.
  QImage shot(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
  view.viewport()->render(&shot);
  Report("paint the viewport", 1, t);

  Start(t);
  // Clearing the vector destroys each TKelBitmap through its unique_ptr.
  layers.clear();
  Report("destroy layers", count, t);
  return 0;
}

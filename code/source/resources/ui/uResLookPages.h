#pragma once
// The two pages of the image and text resource windows: the list page with
// the canvas of cells, and the full-size page that shows the anchor item
// alone, centred. Double-click or Escape on the full-size page returns to the
// list; Left and Right step the anchor.
#include <QObject>
#include <functional>

class QTabWidget;
class QVBoxLayout;
class QWidget;
class TKelImgView;
class TKelRes;
class TKelResItem;
class TResCanvas;

class TResLookPages : public QObject {
  Q_OBJECT
 public:
  // Moves `canvasHost` out of `column` onto the list page and puts the two
  // pages in its place. The page widgets are named `listName` and `bigName`.
  TResLookPages(QWidget* window, QVBoxLayout* column, QWidget* canvasHost, TResCanvas* canvas,
                TKelRes& res, TKelResItem& preview, const QString& listName,
                const QString& bigName);

  QTabWidget* Pages() const { return FPages; }
  TKelImgView* BigView() const { return FBigView; }
  bool BigPageShown() const;

  void Look();      // the full-size page, when there is an anchor item
  void ShowList();  // the list page
  void Place();     // centres the preview in the full-size view

  // Draws the anchor item into the preview (and places it).
  std::function<void()> ShowAnchor;
  // Before the full-size page (1) or the list page (0) shows.
  std::function<void(int page)> OnPageChanged;
  // After Left or Right moved the anchor on the full-size page.
  std::function<void()> OnStepped;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TKelRes& FRes;
  TKelResItem& FPreview;
  QTabWidget* FPages;
  TKelImgView* FBigView;
};

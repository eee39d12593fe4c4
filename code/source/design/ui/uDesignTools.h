#pragma once
// The design window's copy and paste, duplicate, find, free-ID and snapping
// commands in one place. The canvas keys, the layer view's actions and the
// spirit tool all run these actions, so every road to a paste follows the
// same rules (TSpiritCopy). Created with the design window (Tools()).
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <memory>

#include "design/uSnapper.h"

class QAction;
class TfrmFind;
class TfrmUIDesign;
class TKelSpirit;
class TSnapOverlay;
class TSpiritCopy;

class TDesignTools : public QObject {
  Q_OBJECT
 public:
  explicit TDesignTools(TfrmUIDesign& design);
  ~TDesignTools() override;

  QAction* actSpirit_Copy;       // Ctrl+C
  QAction* actSpirit_Paste;      // Ctrl+V
  QAction* actSpirit_PasteX;     // Ctrl+B: paste eight times
  QAction* actSpirit_Duplicate;  // Ctrl+D
  QAction* actSpirit_Find;       // Ctrl+F
  QAction* actSpirit_NullID;

  // Enables the actions for the current selection and clipboard.
  void UpdateActions();

  // ---- snapping (the spirit tool edits the settings)
  const TSnapSettings& Snap() const { return FSnap; }
  void SetSnap(const TSnapSettings& settings);
  // Where a dragged or resized spirit goes: `canvasRect` snapped to the grid
  // and the work layer's other spirits, with the guide lines shown until
  // the button is released. Alt held leaves the drag unsnapped.
  QRectF SnapDrag(TKelSpirit* spirit, const QRectF& canvasRect);
  void EndDrag();

  // The clipboard block of ours on the system clipboard (our own type, or
  // plain text that names the block's root); empty when it holds none.
  static QByteArray ClipboardBlock();

  // The find window (one at most) and the free-ID dialog.
  void OpenFind();
  void CloseFind();
  void ShowFreeIDs();

  TSpiritCopy& Copier() { return *FCopy; }

 signals:
  void SnapChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void DoCopy();
  void DoPaste(int times);
  void DoDuplicate();
  void LayerViewCommand(const QString& command);

  TfrmUIDesign& FDesign;
  std::unique_ptr<TSpiritCopy> FCopy;
  TSnapSettings FSnap;
  TSnapOverlay* FOverlay;
  QPointer<TfrmFind> FFind;
};

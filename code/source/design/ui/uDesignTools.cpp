/*
 * Builds the design window's spirit commands as QActions owned by this object and routes each one
 * to the shared copier (a TSpiritCopy over the window's document and the copy buffer), the find
 * window or the free-ID dialog. UpdateActions sets which actions are enabled from the project
 * state, the selection and the clipboard. Copy and layer-view commands call it first, so a
 * disabled action does nothing. Snapping keeps one settings value that drives a grid and guide
 * overlay placed in the canvas scene. SnapDrag sets the guides during a drag, and any mouse
 * release on the canvas viewport clears them.
 */
#include "design/ui/uDesignTools.h"

#include <QAction>
#include <QClipboard>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>

#include "design/ui/uDlgLookNullID.h"
#include "design/ui/uFind.h"
#include "design/ui/uSnapOverlay.h"
#include "design/ui/uUIDesign.h"
#include "model/uCopyCmm.h"
#include "model/uKelLayer.h"
#include "model/uKelProject.h"
#include "model/uKelSpirit.h"
#include "model/uSceneDocument.h"
#include "model/uSpiritBlock.h"
#include "model/uSpiritCopy.h"
#include "model/ui/uKelImgView.h"
#include "shell/uAppContext.h"

namespace {

// The program-wide copy buffer; a buffer of its own where the program has
// none (tests and tools that make a design window alone).
TCopyCmm& CopyBuffer() {
  // The fallback is built on the first call and lives until the program exits, so the reference
  // returned stays valid whichever branch is taken.
  static TCopyCmm own;
  return App().CopyCmm ? *App().CopyCmm : own;
}

// psNew and psOpened are the only states in which these commands enable or act.
bool ProjectOpen() { return ProjectState() == psNew || ProjectState() == psOpened; }

}  // namespace

// The design window is the QObject parent, so this object is deleted with it. FCopy is created
// once here from the window's document and the copy buffer.
TDesignTools::TDesignTools(TfrmUIDesign& design)
    : QObject(&design),
      FDesign(design),
      FCopy(std::make_unique<TSpiritCopy>(*design.Document(), CopyBuffer())) {
  setObjectName(QStringLiteral("DesignTools"));
  // Makes each action a child of this object, gives it the object name passed in, and connects its
  // triggered signal to the handler lambda.
  auto make = [this](const char* name, const QString& caption, auto handler) {
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, handler);
    return action;
  };
  actSpirit_Copy = make("actSpirit_Copy", QStringLiteral("复制  Ctrl+C"), [this] { DoCopy(); });
  // Paste and PasteX differ only in the count passed to DoPaste: 1 against 8.
  actSpirit_Paste = make("actSpirit_Paste", QStringLiteral("粘贴  Ctrl+V"), [this] { DoPaste(1); });
  actSpirit_PasteX = make("actSpirit_PasteX", QStringLiteral("粘贴8次  Ctrl+B"), [this] { DoPaste(8); });
  actSpirit_Duplicate = make("actSpirit_Duplicate", QStringLiteral("复制一份  Ctrl+D"), [this] { DoDuplicate(); });
  actSpirit_Find = make("actSpirit_Find", QStringLiteral("查找  Ctrl+F"), [this] { OpenFind(); });
  actSpirit_NullID = make("actSpirit_NullID", QStringLiteral("查看空闲ID"), [this] { ShowFreeIDs(); });

  // The overlay has no parent item; it is added to the canvas scene here and removed and deleted
  // by the destructor.
  FOverlay = new TSnapOverlay;
  design.Canvas()->scene()->addItem(FOverlay);
  // Watching the viewport lets a mouse release anywhere on the canvas end a drag and clear its
  // guides (see eventFilter).
  design.Canvas()->viewport()->installEventFilter(this);
  // The canvas keys of the layer view's commands, until the layer view
  // takes them over.
  connect(&design, &TfrmUIDesign::LayerViewCommand, this, &TDesignTools::LayerViewCommand);
  // A reset, or any change that includes the project, reapplies the current settings, so the grid
  // is redrawn over the project's current screen rectangle.
  connect(design.Document(), &TSceneDocument::Changed, this, [this](const TSceneChange& change) {
    if (change.Kind == TSceneChange::Reset || change.Contains(FDesign.Project())) SetSnap(FSnap);
  });
  // Applies the default-constructed settings once, so the overlay has a grid before any change
  // arrives.
  SetSnap(FSnap);
}

TDesignTools::~TDesignTools() {
  // Deletes the find window if it still exists.
  CloseFind();
  // The overlay is taken out of the scene only when the canvas and its scene are still present,
  // and it is deleted in either case.
  if (FDesign.Canvas() && FDesign.Canvas()->scene()) FDesign.Canvas()->scene()->removeItem(FOverlay);
  delete FOverlay;
}

void TDesignTools::UpdateActions() {
  const bool open = ProjectOpen();
  const QList<TKelUI*> selected = FDesign.SelectedAsSelected();
  bool spirit = false;
  // Copy needs at least one spirit in the selection; if only other kinds of object are selected,
  // it stays disabled.
  for (TKelUI* object : selected) spirit = spirit || qobject_cast<TKelSpirit*>(object);
  actSpirit_Copy->setEnabled(open && spirit);
  // Duplicate also needs a current layer.
  actSpirit_Duplicate->setEnabled(open && spirit && FDesign.CurrLayer());
  // Only the clipboard's formats are asked here, on every update; the
  // block is read when pasting.
  bool clipboardMayHold = false;
  // The system clipboard is consulted only when the copy buffer holds no spirits. Having the
  // block's mime type or any text counts as "may hold" a block.
  if (!CopyBuffer().HasSpirits())
    if (const QMimeData* data = QGuiApplication::clipboard()->mimeData())
      clipboardMayHold = data->hasFormat(SpiritClipMimeType()) || data->hasText();
  const bool canPaste = open && FCopy->CanPaste(clipboardMayHold);
  actSpirit_Paste->setEnabled(canPaste);
  actSpirit_PasteX->setEnabled(canPaste);
  actSpirit_Find->setEnabled(open);
  actSpirit_NullID->setEnabled(open);
}

// The block's own mime type wins over plain text. Text is returned only when LooksLikeSpiritClip
// accepts it, so any other clipboard text gives an empty array.
QByteArray TDesignTools::ClipboardBlock() {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
  if (!data) return QByteArray();
  if (data->hasFormat(SpiritClipMimeType())) return data->data(SpiritClipMimeType());
  const QByteArray text = data->text().toUtf8();
  return LooksLikeSpiritClip(text) ? text : QByteArray();
}

void TDesignTools::DoCopy() {
  // Re-evaluates enabling first, so a shortcut pressed after the selection or project state
  // changed cannot copy when Copy would be disabled.
  UpdateActions();
  if (!actSpirit_Copy->isEnabled()) return;
  const QByteArray block = FCopy->Copy(FDesign.SelectedByLayerOrder(), ProjectDir());
  // An empty block from the copier leaves the system clipboard as it was.
  if (block.isEmpty()) return;
  auto* data = new QMimeData;
  data->setData(SpiritClipMimeType(), block);
  // The block is stored both under its own mime type and as UTF-8 text, so ClipboardBlock can read
  // it back either way. The clipboard takes ownership of the QMimeData.
  data->setText(QString::fromUtf8(block));
  QGuiApplication::clipboard()->setMimeData(data);
}

void TDesignTools::DoPaste(int times) {
  if (!ProjectOpen()) return;
  // The clipboard block is read only now, at paste time, and handed to the copier together with
  // the paste count and the project directory.
  FCopy->Paste(times, ClipboardBlock(), ProjectDir());
  FDesign.Canvas()->setFocus();
}

void TDesignTools::DoDuplicate() {
  if (!ProjectOpen()) return;
  FCopy->Duplicate(FDesign.SelectedByLayerOrder());
}

void TDesignTools::LayerViewCommand(const QString& command) {
  UpdateActions();  // as the key's action would be enabled now
  // Each command triggers the matching action, which runs its handler only if the action is
  // enabled. A command string not listed here is ignored.
  if (command == QLatin1String("copy"))
    actSpirit_Copy->trigger();
  else if (command == QLatin1String("paste"))
    actSpirit_Paste->trigger();
  else if (command == QLatin1String("pasteX"))
    actSpirit_PasteX->trigger();
  else if (command == QLatin1String("find"))
    actSpirit_Find->trigger();
}

// ---------------------------------------------------------------- snapping

void TDesignTools::SetSnap(const TSnapSettings& settings) {
  FSnap = settings;
  // The grid size is clamped to at least 2; for example, 0 or 1 becomes 2.
  FSnap.GridSize = std::max(2, FSnap.GridSize);
  FOverlay->SetGrid(FSnap.GridOn, FSnap.GridSize, QRectF(FDesign.Project()->ScreenRect()));
  emit SnapChanged();
}

QRectF TDesignTools::SnapDrag(TKelSpirit* spirit, const QRectF& canvasRect) {
  // With no spirit, or with Alt held, the guides are cleared and the rectangle is returned
  // unchanged.
  if (!spirit || (QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier)) {
    FOverlay->SetGuides({});
    return canvasRect;
  }
  QList<QRectF> others;
  // Snap targets are the rectangles of the other spirits in the control's layer that are not
  // selected and are shown on the canvas. A spirit that is not a TKelControl, or has no layer, or
  // spirit snapping turned off, leaves the list empty.
  if (auto* control = qobject_cast<TKelControl*>(spirit); control && control->Layer() && FSnap.ToSpirits)
    for (TKelControl* other : control->Layer()->Spirits())
      if (!other->Selected() && other != spirit && other->ShownOnCanvas()) others.append(QRectF(other->CanvasRect()));
  const TKelProject* project = FDesign.Project();
  // The snapper receives the settings, the project's screen top-left as a point, and the target
  // rectangles.
  const TSnapper snapper(FSnap, QPointF(project->ScreenLeft(), project->ScreenTop()), others);
  // Both the proposed rectangle and the spirit's current canvas rectangle go to Snap. The result's
  // guides are shown and its rectangle is returned.
  const TSnapResult result = snapper.Snap(canvasRect, QRectF(spirit->CanvasRect()));
  FOverlay->SetGuides(result.Guides);
  return result.Rect;
}

void TDesignTools::EndDrag() { FOverlay->SetGuides({}); }

bool TDesignTools::eventFilter(QObject* watched, QEvent* event) {
  // The event is never consumed here; the base filter's answer is passed through.
  if (event->type() == QEvent::MouseButtonRelease) EndDrag();
  return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------- find and free IDs

void TDesignTools::OpenFind() {
  // At most one find window exists: an existing one is raised and activated instead of creating
  // another.
  if (FFind) {
    FFind->raise();
    FFind->activateWindow();
    return;
  }
  // Created without a parent. FFind is a QPointer, so it becomes null if the window is deleted,
  // and the next OpenFind then creates a new one.
  FFind = new TfrmFind(*FDesign.Document());
  FFind->show();
  // Over the top-left of the scene canvas.
  FFind->move(FDesign.Canvas()->mapToGlobal(QPoint(8, 34)));
}

void TDesignTools::CloseFind() {
  if (FFind) delete FFind.data();
}

void TDesignTools::ShowFreeIDs() {
  if (!ProjectOpen()) return;
  // Execute shows the dialog modally, under the main form.
  TdlgLookNullID::Execute(*FDesign.Project());
}

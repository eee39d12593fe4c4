/*
 * Builds the image resource window and its property window. The window adds Replace, Refresh and
 * Full size commands to the shared file commands, and it hands its list page and full-size page to
 * a TResLookPages. It also gives the property window its hooks: which items take part in an edit,
 * the refusal lines for frame counts, and the spirits that use an item. The property window's
 * frame test panel works on FPreview, the window's own preview item, which it gets through
 * SetPreview. ShowAnchor rebuilds that preview from the anchor item, and page changes reset the
 * test through ResetTest.
 */
#include "resources/ui/uFrmResImage.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "model/uKelDraw.h"
#include "model/ui/uKelImgView.h"
#include "resources/ui/uDlgResFolders.h"
#include "resources/ui/uResCanvas.h"
#include "resources/ui/uResLookPages.h"
#include "shell/uBusyHooks.h"
#include "shell/uMessages.h"

// ---------------------------------------------------------------- property window

TfrmResImgProp::TfrmResImgProp(TKelImgRes& res, QWidget* owner)
    : TfrmResProp(res, true, owner), FImgRes(res) {
  setObjectName("frmResImgProp");
  pnlTest = new QWidget(this);
  pnlTest->setObjectName("pnlTest");
  auto* grid = new QFormLayout(pnlTest);
  spedtFrameIdx = new QSpinBox(pnlTest);
  spedtFrameIdx->setObjectName("spedtFrameIdx");
  // The range is not tied to the anchor's frame count. FrameChanged lets ShowFrame report the
  // frame it actually showed.
  spedtFrameIdx->setRange(0, 100000000);
  spedtPlayFrep = new QSpinBox(pnlTest);
  spedtPlayFrep->setObjectName("spedtPlayFrep");
  spedtPlayFrep->setRange(0, 100000000);
  // 100 ms is the default interval. DoProjectNew restores it for each new project.
  spedtPlayFrep->setValue(100);
  btnPlay = new QPushButton(tr("Play"), pnlTest);
  btnPlay->setObjectName("btnPlay");
  btnStop = new QPushButton(tr("Stop"), pnlTest);
  btnStop->setObjectName("btnStop");
  edtMutliFrame = new QLineEdit(pnlTest);
  edtMutliFrame->setObjectName("edtMutliFrame");
  timerPlay = new QTimer(this);
  timerPlay->setObjectName("timerPlay");
  // Each field says what it holds, not only in its hint.
  auto labelled = [this, grid](const char* name, const QString& caption, QWidget* field) {
    auto* label = new QLabel(caption, pnlTest);
    label->setObjectName(QLatin1String(name));
    label->setBuddy(field);
    grid->addRow(label, field);
  };
  labelled("lblFrameIdx", tr("Frame"), spedtFrameIdx);
  labelled("lblPlayFrep", tr("Interval (ms)"), spedtPlayFrep);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnPlay);
  buttons->addWidget(btnStop);
  grid->addRow(buttons);
  labelled("lblMutliFrame", tr("Compose"), edtMutliFrame);
  PropPageLayout()->addWidget(pnlTest);
  // The panel stays hidden until ResetTest(true) runs, which happens while the full-size page is
  // shown.
  pnlTest->setVisible(false);

  // Typing shows the frame as typed; the arrows and the timer show it and
  // write back the frame actually shown (so counting wraps).
  connect(spedtFrameIdx->findChild<QLineEdit*>(), &QLineEdit::textEdited, this,
          [this] { FrameChanged(spedtFrameIdx->value(), true); });
  // valueChanged fires for arrow steps, timer steps and setValue calls made from code alike. The
  // FSetting guard in FrameChanged stops its own write-back from running the handler a second
  // time.
  connect(spedtFrameIdx, qOverload<int>(&QSpinBox::valueChanged), this,
          [this](int value) { FrameChanged(value, false); });
  connect(btnPlay, &QPushButton::clicked, this, [this] {
    // The interval is read when Play is clicked, so an interval typed before that click takes
    // effect.
    timerPlay->setInterval(spedtPlayFrep->value());
    timerPlay->start();
  });
  connect(btnStop, &QPushButton::clicked, timerPlay, &QTimer::stop);
  connect(timerPlay, &QTimer::timeout, this, [this] {
    // stepUp raises the index by one and goes through valueChanged to FrameChanged. If ShowFrame
    // shows a different frame, the box is set to that frame, so the next tick counts on from the
    // frame that was shown.
    spedtFrameIdx->stepUp();
    // The interval is read again on every tick, so an edit made during playback applies from the
    // next tick.
    timerPlay->setInterval(spedtPlayFrep->value());
  });
  connect(edtMutliFrame, &QLineEdit::textChanged, this, [this](const QString& text) {
    // FHandlers is true only for an anchor with more than one frame. FSetting is set while
    // ResetTest clears this field, so that clearing draws nothing.
    if (!FHandlers || FSetting || !FPreview) return;
    FPreview->ShowText(text);
    if (FPlace) FPlace();
  });
  FinishCreate();
}

void TfrmResImgProp::SetPreview(TKelImgResItem* preview, std::function<void()> place) {
  FPreview = preview;
  // FPlace runs after every change to the preview so that the host can lay out the resized preview
  // again.
  FPlace = std::move(place);
}

// Typed values are not written back, so the text being typed is not replaced under the cursor.
// Arrow and timer values are replaced by the frame that was actually shown.
void TfrmResImgProp::FrameChanged(int value, bool typed) {
  if (!FHandlers || FSetting || !FPreview) return;
  const int shown = FPreview->ShowFrame(value);
  if (!typed && shown != value) {
    // setValue emits valueChanged again. FSetting makes that nested call return at once.
    FSetting = true;
    spedtFrameIdx->setValue(shown);
    FSetting = false;
  }
  if (FPlace) FPlace();
}

// FSetting stays set while the fields are cleared, so their handlers do not redraw. A single-frame
// anchor, or no anchor at all, disables all five controls.
void TfrmResImgProp::ResetTest(bool pageShown) {
  timerPlay->stop();
  FSetting = true;
  spedtFrameIdx->setValue(0);
  edtMutliFrame->clear();
  FSetting = false;
  pnlTest->setVisible(pageShown);
  auto* anchor = static_cast<TKelImgResItem*>(FImgRes.AnchorItem);
  FHandlers = anchor && anchor->TotalFrameCount() > 1;
  for (QWidget* w : std::initializer_list<QWidget*>{spedtFrameIdx, spedtPlayFrep, btnPlay, btnStop,
                                                     edtMutliFrame})
    w->setEnabled(FHandlers);
}

// The base call rebuilds the grid. The test panel is then hidden because the list page shows
// first.
void TfrmResImgProp::DoProjectNew() {
  TfrmResProp::DoProjectNew();
  spedtPlayFrep->setValue(100);
  ResetTest(false);
}

// ---------------------------------------------------------------- window

TfrmResImage::TfrmResImage(QWidget* owner) : TfrmResFileBase(new TKelImgRes, "actResImg_", owner) {
  setObjectName("frmResImage");
  AddAction("Replace", tr("Replace"));
  AddAction("Refresh", tr("Refresh"));
  AddAction("Look", tr("Full size"));
  connect(Action("Replace"), &QAction::triggered, this, [this] { Replace(); });
  connect(Action("Refresh"), &QAction::triggered, this, [this] { Refresh(); });
  connect(Action("Look"), &QAction::triggered, this, [this] { Look(); });

  // The list page holds the canvas, the second page the full-size view.
  FLook = new TResLookPages(this, MainColumn(), CanvasHost(), Canvas(), Res(), FPreview,
                            "tabListImg", "tabBigImg");
  FLook->ShowAnchor = [this] { ShowAnchor(); };
  // Page 1 is the full-size page, so on any other page the test panel is hidden and reset.
  FLook->OnPageChanged = [this](int page) { ImgProp()->ResetTest(page == 1); };
  FLook->OnStepped = [this] { ImgProp()->ResetTest(true); };

  BuildDropDowns();
  ToolBar()->addAction(Action("Replace"));
  ToolBar()->addAction(Action("Import"));
  ToolBar()->addAction(Action("Export"));
  ToolBar()->addAction(Action("Refresh"));
  AddMoveMenus();
  ToolBar()->addAction(Action("Look"));
  for (const char* name : {"Add", "Replace", "Del", "Import", "Export", "SelectAll", "Refresh"})
    PopupMenu()->addAction(Action(name));
  PopupMenu()->addAction(Action("Look"));
  PopupMenu()->addAction(Action("ShowProp"));
  PopupMenu()->addAction(Action("HideProp"));

  auto* prop = new TfrmResImgProp(ImgRes(), this);
  // Empty items take part only in ID edits. An edit of a frame count on a mixed selection
  // therefore skips the empty items.
  prop->TakesPart = [](TKelResItem* item, const QString& name) {
    return !item->Empty() || name == QLatin1String("ID");
  };
  // The result is one generic line, with " ID:n" added when several items are selected. Frame
  // count properties get two more lines, for example the InvRes_HorzFrame1 and InvRes_HorzFrame2
  // messages after a HorzFrameCount refusal.
  prop->RefusalLines = [](const QString& name, int id, bool multi) {
    QStringList lines{ResMsg("Invalid_PropValue") + (multi ? " ID:" + QString::number(id) : QString())};
    const QString stem = name == QLatin1String("HorzFrameCount")   ? "InvRes_HorzFrame"
                         : name == QLatin1String("VertFrameCount")  ? "InvRes_VertFrame"
                         : name == QLatin1String("TotalFrameCount") ? "InvRes_TotalFrame"
                                                                    : QString();
    if (!stem.isEmpty()) lines << ResMsg(stem + "1") << ResMsg(stem + "2");
    return lines;
  };
  prop->UsersOf = [](TKelResItem* item) {
    return static_cast<TKelImgResItem*>(item)->SpiritImageList();
  };
  prop->SetPreview(&FPreview, [this] { PlacePreview(); });
  // The ID is skipped because moving an item to another ID does not change its picture.
  connect(prop, &TfrmResProp::ValueApplied, this, [this](const QString& name) {
    // The preview follows the edit of a filled anchor.
    if (FLook->BigPageShown() && !FPreview.Empty() && name != QLatin1String("ID")) ShowAnchor();
  });
  CreatePropWindow(prop);
  FinishCreate();
}

// The last entry, All, lists every extension of the other entries so that a single filter covers
// them all.
QString TfrmResImage::FileFilter() const {
  return "Png File (*.png);;JPEG Image File (*.jpg *.jpeg);;Bitmaps (*.bmp);;Icons (*.ico);;"
         "Enhanced Metafiles (*.emf);;Metafiles (*.wmf);;GIF Image (*.gif);;TeeChart (*.tee);;"
         "All (*.png *.jpg *.jpeg *.bmp *.ico *.emf *.wmf *.gif *.tee)";
}

TdlgImportRes* TfrmResImage::NewImportDialog() { return new TdlgImportResImg(this); }
TdlgExportRes* TfrmResImage::NewExportDialog() { return new TdlgExportResImg(this); }

// Only the first file is checked against the project's own folder. The count must match the
// selection exactly; for example, 2 files for 3 selected items are refused. The first file's
// folder is remembered for the next dialog.
void TfrmResImage::Replace() {
  const QStringList files = AskFiles(true, ResMsg("Dlg_Replace" + Res().Kind().WaitStem));
  if (files.isEmpty() || RefuseOwnFolder(files.first())) return;
  if (files.size() != Res().Selection().size()) {
    ShowError({ResMsg("Cant_ReplaceImgRes")});
    return;
  }
  FDialogFolder = QFileInfo(files.first()).absolutePath();
  ReplaceFiles(files);
}

// The i-th file goes to the i-th selected item, in selection order. The loop stops at the shorter
// of the two lists.
void TfrmResImage::ReplaceFiles(const QStringList& files) {
  const QList<TKelResItem*> selection = Res().Selection();
  {
    // Windows stay disabled until the end of this block, which also closes the wait display, and
    // AfterChange runs after it.
    TWindowsDisabled disabled;
    const QString wait = Wait("Replace");
    ShowProgress(wait, files.size());
    for (int i = 0; i < files.size() && i < selection.size(); ++i) {
      auto* item = static_cast<TKelImgResItem*>(selection[i]);
      StepProgress(wait + " ID:" + QString::number(item->ID()), 1);
      // The old emptiness, size and frame counts are taken before AssignImage so they can be
      // compared with the new picture.
      const bool wasEmpty = item->Empty();
      const int ow = item->ImageWidth(), oh = item->ImageHeight();
      const int oHorz = item->HorzFrameCount(), oVert = item->VertFrameCount(),
                oTotal = item->TotalFrameCount();
      item->AssignImage(files[i], ImgRes().ResFolder());
      const int nw = item->ImageWidth(), nh = item->ImageHeight();
      // A sheet of several frames replaced by a picture of another size in
      // both directions keeps its frames when they still divide the size.
      if (!wasEmpty && (oHorz > 1 || oVert > 1) && nw != ow && nh != oh) {
        const QStringList lines = item->SizeChangeLines(nw, nh, ow, oh, oHorz, oVert, oTotal, [&] {
          if (oHorz > 0 && oVert > 0 && nw % oHorz == 0 && nh % oVert == 0) {
            try {
              item->SetHorzFrameCount(oHorz);
              item->SetVertFrameCount(oVert);
              item->SetTotalFrameCount(oTotal);
            } catch (const InvalidValueError&) {
            }
          }
        });
        // The lines are shown for each item that meets the condition, inside the loop.
        ShowMsg(lines);
      }
    }
    CloseWait();
  }
  AfterChange(true);
}

void TfrmResImage::Refresh() {
  ImgRes().RefreshSelected();
  AfterChange(false);
}

// A single selected item used by a spirit refuses the whole destruction before the base class
// runs.
void TfrmResImage::Destroy() {
  for (TKelResItem* item : Res().Selection())
    if (!static_cast<TKelImgResItem*>(item)->SpiritImageList().isEmpty()) {
      ShowError({ResMsg("Cant_DestroyRes")});
      return;
    }
  TfrmResBase::Destroy();
}

QTabWidget* TfrmResImage::Pages() const { return FLook->Pages(); }

void TfrmResImage::Look() { FLook->Look(); }

void TfrmResImage::ShowList() { FLook->ShowList(); }

// The timer stops first, so no tick steps the frame of a preview that is being rebuilt. With no
// anchor, the preview becomes 0×0. An empty anchor gets a placeholder one pixel wider and taller
// than its picture area; for example, a 64×48 area gives 65×49.
void TfrmResImage::ShowAnchor() {
  ImgProp()->PlayTimer()->stop();
  auto* anchor = static_cast<TKelImgResItem*>(Res().AnchorItem);
  FPreview.Clear();
  if (!anchor) {
    FPreview.ResizeBitmap(0, 0);
  } else if (anchor->Empty()) {
    const QRect area = anchor->PictureArea(Res().CellWidth, Res().CellHeight);
    FPreview.ResizeBitmap(area.width() + 1, area.height() + 1);
    KelDraw::FillPlaceholder(FPreview.MutableBitmap());
    FPreview.Changed();
  } else {
    // The picture is loaded into a temporary item that is sized like the anchor. The frame counts
    // and content are set after the copy, and the preview then starts at frame 0.
    TKelImgResItem source;
    source.LoadFromFile(anchor->CurFile);
    source.SetImageWidth(anchor->ImageWidth());
    source.SetImageHeight(anchor->ImageHeight());
    FPreview.CopyPreviewFrom(source);
    FPreview.SetHorzFrameCount(anchor->HorzFrameCount());
    FPreview.SetVertFrameCount(anchor->VertFrameCount());
    FPreview.SetTotalFrameCount(anchor->TotalFrameCount());
    FPreview.SetImageContent(anchor->ImageContent());
    FPreview.ShowFrame(0);
  }
  FLook->Place();
}

void TfrmResImage::PlacePreview() { FLook->Place(); }

// ShowList runs before the base class and always runs. OpenProject below switches pages only when
// the open succeeded.
bool TfrmResImage::NewProject() {
  ShowList();
  return TfrmResFileBase::NewProject();
}

bool TfrmResImage::OpenProject(const QString& folder) {
  if (!TfrmResFileBase::OpenProject(folder)) return false;
  ShowList();
  return true;
}

// Replace and Refresh need an active window and a selection. Full size needs only an anchor item.
void TfrmResImage::UpdateActions() {
  TfrmResFileBase::UpdateActions();
  const bool active = IsActive();
  const bool selected = active && !Res().Selection().isEmpty();
  Action("Replace")->setEnabled(selected);
  Action("Refresh")->setEnabled(selected);
  Action("Look")->setEnabled(active && Res().AnchorItem);
}

/*
 * Builds the voice resource window on the shared file-resource base, adding Replace, Play and
 * Stop, placing them on the toolbar and popup menu, and giving the property window a test that
 * rejects empty items. Playback runs through one QMediaPlayer made on the first Play, whose state
 * changes call UpdateActions so that the Play and Stop buttons follow the player. Play, Stop,
 * Replace and the canvas double-click all act on the collection's anchor item. StopPlayer halts
 * the player without touching the actions, and runs when the part closes, when the window is
 * destroyed and after a player error.
 */
#include "resources/ui/uFrmResVoice.h"

#include <QAction>
#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QMenu>
#include <QToolBar>
#include <QUrl>

#include "resources/ui/uDlgResFolders.h"
#include "resources/ui/uFrmResProp.h"
#include "resources/ui/uResCanvas.h"
#include "shell/uMessages.h"
#include "shell/uSettingLanguage.h"

TfrmResVoiProp::TfrmResVoiProp(TKelRes& res, QWidget* owner) : TfrmResProp(res, false, owner) {
  setObjectName("frmResVoiProp");
  FinishCreate();
}

TfrmResVoice::TfrmResVoice(QWidget* owner) : TfrmResFileBase(new TKelVoiRes, "actResVoi_", owner) {
  setObjectName("frmResVoice");
  AddAction("Replace", tr("Replace"));
  AddAction("Play", tr("Play"));
  AddAction("Stop", tr("Stop"));
  connect(Action("Replace"), &QAction::triggered, this, [this] { Replace(); });
  connect(Action("Play"), &QAction::triggered, this, [this] { Play(); });
  connect(Action("Stop"), &QAction::triggered, this, [this] { Stop(); });
  // A double-click plays the anchor from the start.
  connect(Canvas(), &TResCanvas::DoubleClicked, this, [this] {
    // A sound already playing is stopped first, so that Play starts it again from position zero.
    // Otherwise Play runs only when CanPlay allows it: the window is visible, exactly one item is
    // selected and the anchor is not empty.
    if (CanStop()) {
      Stop();
      Play();
    } else if (CanPlay()) {
      Play();
    }
  });

  BuildDropDowns();
  ToolBar()->addAction(Action("Replace"));
  ToolBar()->addAction(Action("Import"));
  ToolBar()->addAction(Action("Export"));
  AddMoveMenus();
  ToolBar()->addAction(Action("Play"));
  ToolBar()->addAction(Action("Stop"));
  for (const char* name : {"Add", "Replace", "Del", "Import", "Export", "SelectAll", "Play", "Stop",
                           "ShowProp", "HideProp"})
    PopupMenu()->addAction(Action(name));

  auto* prop = new TfrmResVoiProp(Res(), this);
  // The property window gets a TakesPart test that turns down every empty item; the string
  // argument is ignored.
  prop->TakesPart = [](TKelResItem* item, const QString&) { return !item->Empty(); };
  CreatePropWindow(prop);
  // Closing the part halts any sound without going through Stop, so the actions are not updated on
  // the way out.
  Part().OnClosing = [this] { StopPlayer(); };
  FinishCreate();
}

TfrmResVoice::~TfrmResVoice() { StopPlayer(); }

QString TfrmResVoice::FileFilter() const {
  return "All (*.mp3 *.wav);;mp3 File (*.mp3);;wav File (*.wav)";
}

TdlgImportRes* TfrmResVoice::NewImportDialog() { return new TdlgImportResVoi(this); }
TdlgExportRes* TfrmResVoice::NewExportDialog() { return new TdlgExportResVoi(this); }

void TfrmResVoice::Replace() {
  const QStringList files = AskFiles(false, ResMsg("Dlg_Replace" + Res().Kind().WaitStem));
  // Nothing happens on an empty answer, or when RefuseOwnFolder turns the file down. Only the
  // first chosen file is used, and its folder is kept in FDialogFolder.
  if (files.isEmpty() || RefuseOwnFolder(files.first())) return;
  FDialogFolder = QFileInfo(files.first()).absolutePath();
  ReplaceFile(files.first());
}

void TfrmResVoice::ReplaceFile(const QString& file) {
  auto* anchor = static_cast<TKelVoiResItem*>(Res().AnchorItem);
  // Without an anchor there is nothing to replace. After AssignVoice, AfterChange(true) reports
  // the change.
  if (!anchor) return;
  anchor->AssignVoice(file, VoiRes().ResFolder());
  AfterChange(true);
}

bool TfrmResVoice::IsPlaying() const {
  return FPlayer && FPlayer->playbackState() == QMediaPlayer::PlayingState;
}

bool TfrmResVoice::CanPlay() const {
  // CanPlay and CanStop share every condition except IsPlaying, so at most one of them is true at
  // any moment.
  return isVisible() && Res().Selection().size() == 1 && Res().AnchorItem &&
         !Res().AnchorItem->Empty() && !IsPlaying();
}

bool TfrmResVoice::CanStop() const {
  return isVisible() && Res().Selection().size() == 1 && Res().AnchorItem &&
         !Res().AnchorItem->Empty() && IsPlaying();
}

void TfrmResVoice::Play() {
  auto* anchor = static_cast<TKelVoiResItem*>(Res().AnchorItem);
  if (!anchor || anchor->Empty()) return;
  if (!FPlayer) {
    FPlayer = new QMediaPlayer(this);
    FAudio = new QAudioOutput(this);
    FPlayer->setAudioOutput(FAudio);
    // Each change of playback state, including the player stopping by itself, recomputes the
    // actions so that Play and Stop match the player.
    connect(FPlayer, &QMediaPlayer::playbackStateChanged, this, [this] { UpdateActions(); });
    // A sound the machine cannot play (no decoder, no sound device) is said,
    // and the commands return to their idle state.
    connect(FPlayer, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString& text) {
              StopPlayer();
              UpdateActions();
              ShowError({GetMsg(QStringLiteral("Err_PlayVoice")), text});
            });
  }
  // A running sound is cut before the new source is set. Position zero then makes every Play start
  // from the beginning.
  if (IsPlaying()) FPlayer->stop();
  FPlayer->setSource(QUrl::fromLocalFile(anchor->CurFile));
  FPlayer->setPosition(0);
  FPlayer->play();
  UpdateActions();
}

void TfrmResVoice::Stop() {
  if (!FPlayer) return;
  FPlayer->stop();
  // Clearing the source leaves the player with no media. Play always sets the source again, so
  // nothing is lost.
  FPlayer->setSource(QUrl());
  UpdateActions();
}

void TfrmResVoice::StopPlayer() {
  // Errors of the player do not stop the close.
  if (!FPlayer) return;
  FPlayer->stop();
  FPlayer->setSource(QUrl());
}

void TfrmResVoice::UpdateActions() {
  TfrmResFileBase::UpdateActions();
  // Replace needs an active window and exactly one selected item. Play and Stop are recomputed
  // from the player's current state.
  Action("Replace")->setEnabled(IsActive() && Res().Selection().size() == 1);
  Action("Play")->setEnabled(CanPlay());
  Action("Stop")->setEnabled(CanStop());
}


#pragma once
// A modal folder chooser: a caption saying what to choose, a folder tree,
// OK and Cancel. OK is enabled only while the selected node is a folder the
// dialog accepts. The tree shows one folder (captioned as the dialog wants)
// or the whole file system; either way it can start at a given folder and
// remember, under a name, the folder chosen last, where it starts next time.
#include <QString>
#include <functional>

#include "shell/ui/uBaseDialog.h"

class QFileSystemModel;
class QHBoxLayout;
class QLabel;
class QModelIndex;
class QTreeView;
class TFolderTreeProxy;

class TfrmBaseSelectDir : public TfrmBaseDialog {
  Q_OBJECT
 public:
  enum { mrOK = 1, mrCancelled = 2 };
  explicit TfrmBaseSelectDir(QWidget* parent = nullptr);

  // The selected folder (no trailing "/"), empty when none.
  QString SelectedFolder() const;
  // Selects `folder` in the tree (when the tree shows it), opening the
  // folders above it and scrolling it into view.
  void SelectFolder(const QString& folder);
  QPushButton* OkButton() const { return FBtnOK; }
  QTreeView* Tree() const { return FTree; }

  // The tree's row of a folder, and the folder of a row.
  QModelIndex IndexOf(const QString& folder) const;
  QString FolderOf(const QModelIndex& index) const;

  // Whether OK may choose `folder`; the base accepts every existing folder.
  virtual bool Accepts(const QString& folder) const;

 protected:
  // The window title shows `caption` before the application title; the line
  // above the tree shows `instruction`, or the caption when there is none.
  void SetCaption(const QString& caption, const QString& instruction = QString());
  // The tree shows `root` alone at its top, captioned `caption` when given.
  void SetTreeRoot(const QString& root, const QString& caption = QString());
  // The tree shows the whole file system.
  void ShowFileSystem();
  // Starts at the folder chosen last under `name`, or at `firstTime` when
  // none was; OK remembers the choice under that name.
  void StartAt(const QString& name, const QString& firstTime);
  // Folders for which `marker` gives a text are shown in bold with the
  // program's icon and that text as their hint.
  void SetMarker(std::function<QString(const QString& folder)> marker);
  // The row of buttons, for a dialog's own buttons left of OK.
  QHBoxLayout* ButtonRow() const { return FButtonRow; }
  void UpdateOk();

 private:
  void Accept();

  QFileSystemModel* FModel;
  TFolderTreeProxy* FProxy;
  QLabel* lblCaption;
  QTreeView* FTree;
  QHBoxLayout* FButtonRow;
  QPushButton* FBtnOK;
  QPushButton* FBtnCancel;
  QString FRememberAs;
};

// Where a folder chooser starts: the last folder chosen under `name` while
// the program runs, or `firstTime`.
QString DialogStartFolder(const QString& name, const QString& firstTime);
void RememberDialogFolder(const QString& name, const QString& folder);

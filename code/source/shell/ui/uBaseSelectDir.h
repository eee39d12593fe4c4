#pragma once
// A modal folder chooser: a folder tree with OK and Cancel. OK is enabled
// while the selected node is an existing folder the dialog accepts.
#include <QString>

#include "shell/ui/uBaseDialog.h"

class QFileSystemModel;
class QModelIndex;
class QTreeView;

class TfrmBaseSelectDir : public TfrmBaseDialog {
  Q_OBJECT
 public:
  enum { mrOK = 1, mrCancelled = 2 };
  explicit TfrmBaseSelectDir(QWidget* parent = nullptr);

  // The selected folder (no trailing "/"), empty when none.
  QString SelectedFolder() const;
  // Selects `folder` in the tree (when the tree shows it).
  void SelectFolder(const QString& folder);
  QPushButton* OkButton() const { return FBtnOK; }
  QTreeView* Tree() const { return FTree; }

  // Whether OK may choose `folder`; the base accepts every existing folder.
  virtual bool Accepts(const QString& folder) const;

 protected:
  // Shows the folders below `rootParent`, starting at `root`.
  void SetTreeRoot(const QString& root);
  void UpdateOk();
  QFileSystemModel* Model() const { return FModel; }

 private:
  QFileSystemModel* FModel;
  QTreeView* FTree;
  QPushButton* FBtnOK;
  QPushButton* FBtnCancel;
};

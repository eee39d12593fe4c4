#pragma once
// The open-project dialogs. The first shows the projects folder, captioned
// "Projects"; the second, reached by its "Open any folder" button, the
// whole file system for projects kept elsewhere. Both mark the folders that
// hold a project and enable OK only on them.
#include <QRect>

#include "shell/ui/uBaseSelectDir.h"

// The hint of a folder in the open dialogs: what kind of project it holds,
// empty when none.
QString ProjectFolderHint(const QString& folder);

class TdlgOpenPrj : public TfrmBaseSelectDir {
  Q_OBJECT
 public:
  explicit TdlgOpenPrj(const QString& projectsDir, QWidget* parent = nullptr);

  // Shows the dialog below `openButton` (when given) and returns the chosen
  // folder with a trailing "/", or an empty text.
  static QString Execute(const QWidget* openButton = nullptr);

  // Project folders below the projects folder.
  bool Accepts(const QString& folder) const override;
  QString Root() const { return FRoot; }
  // The folder chosen (here or in the any-folder dialog), no trailing "/".
  QString Chosen() const { return FChosen.isEmpty() ? SelectedFolder() : FChosen; }
  QPushButton* OpenAnyButton() const { return btnOpenAny; }

  // Top-left corner just below the Open button (30 pixels of air).
  static QPoint PlaceBelow(const QRect& buttonOnScreen);

 private:
  void OpenAnyFolder();

  QString FRoot;  // no trailing "/"
  QString FChosen;
  QPushButton* btnOpenAny;
};

class TdlgOpenAnyPrj : public TfrmBaseSelectDir {
  Q_OBJECT
 public:
  explicit TdlgOpenAnyPrj(QWidget* parent = nullptr);
  // The chosen project folder (no trailing "/"), or an empty text.
  static QString Execute();
  bool Accepts(const QString& folder) const override;
};

#pragma once
// The version notes: every note file listed in "VersionList.txt", newest
// first.
#include <QStringList>

#include "shell/ui/uBaseDialog.h"

class QCheckBox;
class QPlainTextEdit;
class QLabel;

class TdlgVersion : public TfrmBaseDialog {
  Q_OBJECT
 public:
  TdlgVersion(bool openedByUser, QWidget* parent = nullptr);

  // Shows the notes; when the user did not open it, a tick in the check box
  // stops the automatic display at later starts.
  static void Execute(bool openedByUser);

  // The notes' lines from the version folder `versionDir` (ending with "/"):
  // the list's lines from last to first, each existing note file's lines,
  // each but the newest preceded by an empty line. *listFound tells whether
  // "VersionList.txt" could be read. A note written for the interface
  // language, `versionDir` + language name + "/" + version + ".txt", is taken
  // in place of the plain one when it exists.
  static QStringList NotesLines(const QString& versionDir, bool* listFound = nullptr,
                                const QString& languageName = QString());

  // Whether the start-up should show the notes: automatic display is on and
  // the note of the current version exists.
  static bool ShouldShowAtStart();

  QCheckBox* StopCheck() const { return FChkNoShow; }
  QString NotesText() const;
  // Writes the check box into the version settings (on closing).
  void StoreChoice();

 private:
  bool FOpenedByUser;
  QLabel* FLblVersion;
  QPlainTextEdit* FMemo;
  QCheckBox* FChkNoShow;
};

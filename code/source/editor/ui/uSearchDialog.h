#pragma once
// The search dialog of the code editor with its three pages: Find and
// Replace in the current document, Find (and Replace) in Files. It stays on
// top, turns translucent while another window is active, and closing only
// hides it. Check states and recent texts live in the editor's settings.
#include <QDialog>
#include <memory>

#include "editor/uFindInFiles.h"
#include "editor/uMRUList.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabBar;
class TfrmMain_edit;

class TSearchDialog : public QDialog {
  Q_OBJECT
 public:
  enum TPage { spFind = 0, spReplace = 1, spFindInFiles = 2 };

  explicit TSearchDialog(TfrmMain_edit& window);
  ~TSearchDialog() override;  // writes the check states back

  void ApplyLanguage();
  // Shows a page; Find and Replace take the find text from the current
  // document when the dialog was hidden.
  void ShowPage(TPage page);
  TPage Page() const { return static_cast<TPage>(FPageIndex); }

  // Find Next without the dialog: a selection on one line becomes the
  // find text first.
  bool FindNextFromEditor();
  // The commands of the buttons.
  bool FindNext();
  bool ReplaceNext(bool all);
  void FindInFiles();
  void ReplaceInFiles();

  TFindScope Scope() const;
  // The files the scope covers.
  QStringList ScopeFiles() const;
  TSearchOptions EngineOptions(bool inFiles) const;

  // The settings were replaced on disk: the recent texts follow.
  void ReloadLists();

  QComboBox* FindCombo() const { return FFind; }
  QComboBox* ReplaceCombo() const { return FReplace; }
  QComboBox* DirCombo() const { return FDir; }
  QCheckBox* Check(const QString& name) const;
  QRadioButton* Radio(const QString& name) const;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void BuildControls();
  void LoadStates();
  void SaveStates() const;
  void FillCombos();
  void RememberFind();
  void RememberReplace();
  void UpdatePageControls();
  bool PrepareEngine(class TTextSearch& engine, bool inFiles) const;
  QList<trSearchFound> SearchScope(const TTextSearch& engine) const;
  void NotFound() const;

  TfrmMain_edit& FWindow;
  TMRUList FFindTexts;
  TMRUList FReplaceTexts;
  TMRUList FDirs;
  QTabBar* FTabs;
  int FPageIndex = 0;
  QLabel* FLblFind;
  QLabel* FLblReplace;
  QLabel* FLblDir;
  QComboBox* FFind;
  QComboBox* FReplace;
  QComboBox* FDir;
  QPushButton* FBtnDir;
  QCheckBox* FSubDir;
  QGroupBox* FOptions;
  QGroupBox* FDirection;
  QGroupBox* FScope;
  QList<QCheckBox*> FChecks;
  QList<QRadioButton*> FRadios;
  QPushButton* FBtnFind;
  QPushButton* FBtnReplace;
  QPushButton* FBtnReplaceAll;
  QPushButton* FBtnFindInFiles;
  QPushButton* FBtnReplaceInFiles;
  QPushButton* FBtnClose;
};

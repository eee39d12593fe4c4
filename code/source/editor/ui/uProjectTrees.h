#pragma once
// The code trees of the editor window: the project's script files
// (TfrmProject), the outline of the current document (TfrmScript) and the
// engine function list (TfrmEngine). Each row that leads somewhere opens its
// file and moves there when activated.
#include <functional>

#include "editor/analysis/uScriptQuery.h"
#include "editor/ui/uFrmTree.h"

class QAction;
class TProject;
class TScriptAnalysis;
class TfrmMain_edit;
class TCodeAssist;

// Rows carry their target in these roles.
enum TCodeTreeRole { crPath = Qt::UserRole, crIsFile, crFullName, crNamePos };

// A tree with a Refresh button beside Fold and Unfold.
class TfrmCodeTree : public TfrmTree {
  Q_OBJECT
 public:
  explicit TfrmCodeTree(QWidget* parent = nullptr);
  void SetRefreshText(const QString& text);
  virtual void Rebuild() = 0;
  // The Refresh button.
  virtual void Refresh() { Rebuild(); }

 protected:
  // Adds the outline below `parent`, with the kinds' images.
  void AddOutline(class QTreeWidgetItem* parent, const std::vector<TOutlineNode>& nodes);

 private:
  QAction* FRefresh;
};

class TfrmProject : public TfrmCodeTree {
  Q_OBJECT
 public:
  TfrmProject(TfrmMain_edit& window, TProject& project, QWidget* parent = nullptr);
  // Runs before a rebuild by the Refresh button: the project scans its folder again.
  void SetRescan(std::function<void()> rescan) { FRescan = std::move(rescan); }
  void Rebuild() override;
  void Refresh() override;
  bool IsNavigable(QTreeWidgetItem* item) const override;
  void ActivateNode(QTreeWidgetItem* item) override;

 private:
  void AddFolder(QTreeWidgetItem* parent, const QString& folder);
  bool IsShownFile(const QString& name) const;
  TfrmMain_edit& FWindow;
  TProject& FProject;
  std::function<void()> FRescan;
};

class TfrmScript : public TfrmCodeTree {
  Q_OBJECT
 public:
  TfrmScript(TfrmMain_edit& window, TScriptAnalysis& analysis, TCodeAssist& assist, QWidget* parent = nullptr);
  void Rebuild() override;
  bool IsNavigable(QTreeWidgetItem* item) const override;
  void ActivateNode(QTreeWidgetItem* item) override;

 private:
  TfrmMain_edit& FWindow;
  TScriptAnalysis& FAnalysis;
  TCodeAssist& FAssist;
};

class TfrmEngine : public TfrmCodeTree {
  Q_OBJECT
 public:
  TfrmEngine(TfrmMain_edit& window, TScriptAnalysis& analysis, QWidget* parent = nullptr);
  void Rebuild() override;
  bool IsNavigable(QTreeWidgetItem* item) const override;
  void ActivateNode(QTreeWidgetItem* item) override;

 private:
  TfrmMain_edit& FWindow;
  TScriptAnalysis& FAnalysis;
};

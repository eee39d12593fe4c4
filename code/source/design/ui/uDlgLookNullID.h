#pragma once
// The free-ID dialog: the spirit, layer and group IDs that are not in use,
// one page each, runs of free IDs shown as "first ~ last".
#include "shell/ui/uBaseDialog.h"

class QTabWidget;
class QTreeWidget;
class TKelProject;

class TdlgLookNullID : public TfrmBaseDialog {
  Q_OBJECT
 public:
  explicit TdlgLookNullID(const TKelProject& project, QWidget* parent = nullptr);
  // Shows the dialog modally and frees it afterwards.
  static void Execute(const TKelProject& project);

  QTabWidget* pageLayerSpirit;
  QTreeWidget* treeSpirit;
  QTreeWidget* treeLayer;
  QTreeWidget* treeGroup;
};

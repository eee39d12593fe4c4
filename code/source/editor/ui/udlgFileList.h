#pragma once
// The script order dialog: the project's scripts in loading order, one row
// each (file name, folder), reordered by dragging. Save hands the new order
// back; Cancel changes nothing.
#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;
class TEditorLanguage;

class TdlgFileList : public QDialog {
  Q_OBJECT
 public:
  explicit TdlgFileList(QWidget* parent = nullptr);
  void ApplyLanguage(const TEditorLanguage& language);

  void SetOrder(const QStringList& paths);
  // The rows' paths in their present order.
  QStringList Order() const;
  QTreeWidget* List() const { return FList; }

  // Shows the dialog for the order; true with *order set when the user saved.
  bool Execute(QStringList* order);

 private:
  QLabel* FHint;
  QTreeWidget* FList;
  QPushButton* FSave;
  QPushButton* FCancel;
};

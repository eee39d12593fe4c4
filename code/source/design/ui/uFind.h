#pragma once
// The find window: finds the next spirit of the layer tree by ID, name,
// description or the ID of its position or size parent, and selects it (the
// layer view follows the selection). It stays open across finds; each find
// goes on after the spirit found last.
#include "design/uSpiritFind.h"
#include "shell/ui/uBaseDialog.h"

class QLineEdit;
class QPushButton;
class QRadioButton;
class TSceneDocument;

class TfrmFind : public TfrmBaseShow {
  Q_OBJECT
 public:
  explicit TfrmFind(TSceneDocument& doc, QWidget* parent = nullptr);

  // Runs one find with the criterion and text of the window; false when
  // nothing matched (the selection stays).
  bool FindNext();
  TFindBy Criterion() const;

  QRadioButton* radbtnSpiritID;
  QRadioButton* radbtnSpiritName;
  QRadioButton* radbtnSpiritMemo;
  QRadioButton* radbtnCoordParentID;
  QRadioButton* radbtnSizeParentID;
  QLineEdit* edtFindText;
  QPushButton* btnFind;

 private:
  TSceneDocument& FDoc;
};

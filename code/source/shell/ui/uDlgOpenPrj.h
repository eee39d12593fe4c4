#pragma once
// The open-project dialog: the folders below the projects folder.
#include <QRect>

#include "shell/ui/uBaseSelectDir.h"

class TdlgOpenPrj : public TfrmBaseSelectDir {
  Q_OBJECT
 public:
  explicit TdlgOpenPrj(const QString& projectsDir, QWidget* parent = nullptr);

  // Shows the dialog below `openButton` (when given) and returns the chosen
  // folder with a trailing "/", or an empty text.
  static QString Execute(const QWidget* openButton = nullptr);

  // Only folders below the projects folder (not the folder itself).
  bool Accepts(const QString& folder) const override;
  QString Root() const { return FRoot; }

  // Top-left corner just below the Open button (30 pixels of air).
  static QPoint PlaceBelow(const QRect& buttonOnScreen);

 private:
  QString FRoot;  // no trailing "/"
};

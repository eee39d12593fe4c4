#pragma once
// Picks resource items of a collection to place on the scene: a list of the
// filled items with a small picture, their ID and name; several may be
// chosen. The result is the chosen IDs in list order, empty when cancelled.
#include <QImage>
#include <QList>
#include <functional>

#include "shell/ui/uBaseDialog.h"

class QListWidget;
class TKelRes;
class TKelResItem;

class TdlgPickRes : public TfrmBaseDialog {
  Q_OBJECT
 public:
  using TThumbnail = std::function<QImage(const TKelResItem&)>;

  TdlgPickRes(const TKelRes& res, const TThumbnail& thumbnail, QWidget* parent = nullptr);
  static QList<int> Execute(const TKelRes& res, const TThumbnail& thumbnail);

  QListWidget* List() const { return lstItems; }
  QList<int> ChosenIDs() const;

 private:
  QListWidget* lstItems;
};

#pragma once
// Gives spirits, layers or groups other IDs as one step: one object typed a
// new ID into, or many renumbered at once (IDs may be swapped among them).
// Default names follow the ID, a spirit's event values follow it, and so do
// the parent IDs of the spirits placed or sized relative to it; the layer
// file of a renumbered layer is renamed at the next save. Refused as a
// whole when an ID is out of range, given twice or held by an object not
// in the list. Views that change a spirit's ID hear IdChanged (with the old
// IDs) and pass it on to the script project.
#include "model/commands/uSceneCommand.h"

class TChangeIDCmd : public TRecordedCmd {
 public:
  TChangeIDCmd(TSceneDocument& doc, TKelUI* object, int id);
  TChangeIDCmd(TSceneDocument& doc, const QList<QPair<TKelUI*, int>>& ids);

 protected:
  void Perform(TKelProject& project) override;

 private:
  QList<QPair<TKelUI*, int>> FIds;
};

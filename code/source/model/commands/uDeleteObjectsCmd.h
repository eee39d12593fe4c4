#pragma once
// Deletes spirits and layers (a layer with all its spirits) as one step.
// Spirits placed or sized relative to a deleted spirit keep their place and
// size and take the screen as parent; groups left without spirits go;
// panels left behind re-dock. Undo brings back the very same objects: IDs,
// names, values, options, events, relations in both directions, layer and
// group membership, drawing order, and the groups with their name,
// description, Visible, options and events.
#include "model/commands/uSceneCommand.h"

class TDeleteObjectsCmd : public TRecordedCmd {
 public:
  // The project in the list is ignored; so are groups (a group goes when its
  // last spirit does).
  TDeleteObjectsCmd(TSceneDocument& doc, const QList<TKelUI*>& objects);

 protected:
  void Perform(TKelProject& project) override;

 private:
  QList<TKelUI*> FObjects;
};

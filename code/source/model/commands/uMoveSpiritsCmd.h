#pragma once
// Where spirits stand: in which layer, in which group, and in which drawing
// order inside their layer. Each is one step however many spirits move.
// Layers and groups mark what their files must write again; a group comes
// into being when the first spirit joins its ID and leaves with the last
// one (undo brings it back as it was).
#include "model/commands/uSceneCommand.h"

class TKelControl;
class TKelLayer;

// Moves spirits into a layer, in the given order: appended at its end, or
// inserted from `index` (0-based, drawing order) on.
class TMoveToLayerCmd : public TRecordedCmd {
 public:
  TMoveToLayerCmd(TSceneDocument& doc, const QList<TKelControl*>& spirits, TKelLayer* layer,
                  int index = -1);

 protected:
  void Perform(TKelProject& project) override;

 private:
  QList<TKelControl*> FSpirits;
  TKelLayer* FLayer;
  int FIndex;
};

// Puts spirits into the group of an ID (0: no group).
class TMoveToGroupCmd : public TRecordedCmd {
 public:
  TMoveToGroupCmd(TSceneDocument& doc, const QList<TKelControl*>& spirits, int groupId);

 protected:
  void Perform(TKelProject& project) override;

 private:
  QList<TKelControl*> FSpirits;
  int FGroupID;
};

// Changes the drawing order inside a layer: the spirits (all of one layer)
// stand together from `index` (0-based) on, in the given order. Index 0 is
// drawn lowest; ToFront and ToBack name the two ends.
class TReorderCmd : public TRecordedCmd {
 public:
  TReorderCmd(TSceneDocument& doc, const QList<TKelControl*>& spirits, int index);
  static constexpr int ToBack = 0;
  static constexpr int ToFront = -1;  // the end of the layer

 protected:
  void Perform(TKelProject& project) override;

 private:
  QList<TKelControl*> FSpirits;
  int FIndex;
};

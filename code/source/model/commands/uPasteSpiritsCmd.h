#pragma once
// Pastes spirits into a layer: new spirits of the blocks' kinds, with new
// free IDs and default names, taking the values their classes copy, placed
// the cascade offset right of and below their sources (panels are placed
// by their layer). Several generations are one step: each copies the one
// before it, so pasting eight times cascades.
//
// Relations among the spirits pasted together (a position or size relative
// to another of them) point at the new copies. A relation to a spirit that
// was not pasted along is kept when that spirit is in this scene and the
// blocks come from this project; otherwise the spirit takes the screen as
// its parent.
#include <QHash>

#include "model/commands/uSceneCommand.h"
#include "model/uSpiritBlock.h"

class TKelLayer;
class TKelSpirit;

class TPasteSpiritsCmd : public TRecordedCmd {
 public:
  static constexpr int CascadeOffset = 16;

  TPasteSpiritsCmd(TSceneDocument& doc, const QList<TSpiritBlock>& blocks, TKelLayer* layer,
                   int generations, bool sameProject, const QString& text = QString());

  // The new spirits of every generation, in order, and of the last one.
  const QList<TKelSpirit*>& Pasted() const { return FPasted; }
  const QList<TKelSpirit*>& LastGeneration() const { return FLast; }

 protected:
  void Perform(TKelProject& project) override;

 private:
  QList<TKelSpirit*> PasteGeneration(TKelProject& project, const QList<TSpiritBlock>& blocks,
                                     bool sameProject);
  void Assign(TKelProject& project, TKelSpirit& spirit, const TSpiritBlock& block,
              const QHash<int, TKelSpirit*>& made, bool sameProject);
  void Write(TKelSpirit& spirit, const QString& name, const QString& value);

  QList<TSpiritBlock> FBlocks;
  TKelLayer* FLayer;
  int FGenerations;
  bool FSameProject;
  QList<TKelSpirit*> FPasted, FLast;
};

// Free spirit IDs a paste can take: those from the project's start ID up to
// the highest ID.
int FreeSpiritIDCount(const TKelProject& project);

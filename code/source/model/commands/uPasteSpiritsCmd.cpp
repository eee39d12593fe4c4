#include "model/commands/uPasteSpiritsCmd.h"

#include <functional>

#include "model/uKelProject.h"
#include "model/uKelSpirit.h"
#include "model/uSettingSpirit.h"
#include "shell/uFileHelpers.h"

namespace {

const QString kCoordParentID = QStringLiteral("CoordParentID");
const QString kSizeParentID = QStringLiteral("SizeParentID");
const QString kSizeCalcMode = QStringLiteral("SizeCalcMode");
constexpr int kResourceSizeMode = 2;  // SizeParentID then holds an image resource ID

// The blocks' indices with every spirit after the spirits it is placed or
// sized relative to: a parent set later would move a dependant already placed.
QList<int> ParentsFirst(const QList<TSpiritBlock>& blocks) {
  QHash<int, int> indexOfSource;
  for (int i = 0; i < blocks.size(); ++i) indexOfSource.insert(blocks[i].SourceID, i);
  QList<int> depth(blocks.size(), -1);
  std::function<int(int, int)> depthOf = [&](int i, int guard) -> int {
    if (depth[i] >= 0) return depth[i];
    if (guard > blocks.size()) return 0;  // a cycle cannot be stored; stop anyway
    int d = 0;
    const TSpiritBlock& b = blocks[i];
    for (const QString& name : {kCoordParentID, kSizeParentID}) {
      if (name == kSizeParentID && b.IntValue(kSizeCalcMode) == kResourceSizeMode) continue;
      const int parent = b.IntValue(name);
      if (parent > 0 && parent != b.SourceID && indexOfSource.contains(parent))
        d = std::max(d, depthOf(indexOfSource.value(parent), guard + 1) + 1);
    }
    return depth[i] = d;
  };
  QList<int> order;
  for (int i = 0; i < blocks.size(); ++i) order.append(i);
  for (int i = 0; i < blocks.size(); ++i) depthOf(i, 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return depth[a] < depth[b]; });
  return order;
}

}  // namespace

int FreeSpiritIDCount(const TKelProject& project) {
  const QList<TKelSpirit*>& table = project.SpiritTable();
  int free = 0;
  for (int id = std::max(1, project.SpiritStartID()); id <= KelMaxID; ++id)
    if (id > table.size() || !table[id - 1]) ++free;
  return free;
}

TPasteSpiritsCmd::TPasteSpiritsCmd(TSceneDocument& doc, const QList<TSpiritBlock>& blocks,
                                   TKelLayer* layer, int generations, bool sameProject,
                                   const QString& text)
    : TRecordedCmd(doc, text.isEmpty() ? SceneCommandText(QStringLiteral("Undo_Paste")) : text),
      FBlocks(blocks),
      FLayer(layer),
      FGenerations(generations),
      FSameProject(sameProject) {}

void TPasteSpiritsCmd::Perform(TKelProject& project) {
  QList<TSpiritBlock> blocks = FBlocks;
  bool sameProject = FSameProject;
  for (int g = 0; g < FGenerations && !blocks.isEmpty(); ++g) {
    FLast = PasteGeneration(project, blocks, sameProject);
    FPasted += FLast;
    // The next generation copies this one, as it is now.
    blocks.clear();
    for (const TKelSpirit* spirit : FLast) blocks.append(CopyBlockOf(*spirit));
    sameProject = true;
  }
}

QList<TKelSpirit*> TPasteSpiritsCmd::PasteGeneration(TKelProject& project,
                                                     const QList<TSpiritBlock>& blocks,
                                                     bool sameProject) {
  // Every spirit first, so that relations among them can point at the copies.
  QList<TKelSpirit*> spirits;
  QHash<int, TKelSpirit*> made;
  for (const TSpiritBlock& block : blocks) {
    TKelSpirit* spirit = project.NewSpirit(block.SpiritType, FLayer);
    if (!spirit) throw InvalidValueError(QStringLiteral("unknown spirit type"));
    // Drawn once when its values are in, not again for each value.
    spirit->SetCanvasItems(false);
    spirits.append(spirit);
    made.insert(block.SourceID, spirit);
  }
  const QList<int> order = ParentsFirst(blocks);
  for (int i : order) Assign(project, *spirits[i], blocks[i], made, sameProject);
  // After the copied values, so a copied X or Y is overridden.
  for (int i : order) {
    TKelSpirit* spirit = spirits[i];
    if (spirit->SpiritType() == stPanel) continue;  // laid out by its layer
    spirit->SetX(blocks[i].IntValue(QStringLiteral("X"), spirit->X()) + CascadeOffset);
    spirit->SetY(blocks[i].IntValue(QStringLiteral("Y"), spirit->Y()) + CascadeOffset);
  }
  for (TKelSpirit* spirit : spirits)
    if (auto* control = qobject_cast<TKelControl*>(spirit)) control->SyncCanvas();
  return spirits;
}

void TPasteSpiritsCmd::Assign(TKelProject& project, TKelSpirit& spirit, const TSpiritBlock& block,
                              const QHash<int, TKelSpirit*>& made, bool sameProject) {
  const TSettSpir_Class* desc = spirit.ClassDesc();
  if (!desc) return;
  const bool resourceSize = block.IntValue(kSizeCalcMode) == kResourceSizeMode;
  for (const QString& name : desc->Copy.PropList) {
    bool found = false;
    QString value = block.Value(name, &found);
    if (!found) continue;
    if (name == kCoordParentID || (name == kSizeParentID && !resourceSize)) {
      int parent = 0;
      if (TryStrToInt(value, &parent) && parent > 0) {
        if (TKelSpirit* copy = made.value(parent))
          parent = copy->ID();
        else if (!sameProject || !project.ControlByID(parent))
          parent = 0;
        value = QString::number(parent);
      }
    }
    Write(spirit, name, value);
  }
  for (const QString& name : desc->Copy.OptiList)
    for (const QString& entry : block.OptionValues)
      if (entry.section(QLatin1Char('='), 0, 0) == name)
        spirit.SetOptionValue(name, entry.section(QLatin1Char('='), 1));
  for (const QString& name : desc->Copy.EventList)
    for (const QString& entry : block.EventValues)
      if (entry.section(QLatin1Char('='), 0, 0).compare(name, Qt::CaseInsensitive) == 0)
        spirit.SetEventValue(name, entry.section(QLatin1Char('='), 1));
}

void TPasteSpiritsCmd::Write(TKelSpirit& spirit, const QString& name, const QString& value) {
  // A value the new spirit already has is not written again: an image
  // spirit without a picture holds resource ID 0, which no setter takes.
  if (GetPublishedPropertyText(&spirit, name) == value) return;
  try {
    if (WritePublishedProperty(&spirit, name, value) == TSetPropResult::BadValue)
      NoteRefusal({KelMsgText(QStringLiteral("Invalid_PropValue")) + QStringLiteral(" (%1 = %2)").arg(name, value)});
  } catch (const TKelRefusal& e) {
    // A resource this project lacks was listed before the paste; the spirit
    // keeps its default and the paste goes on.
    if (e.Key != QLatin1String("InvSpirit_ResIDNotExist")) NoteRefusal(e.Lines());
  } catch (const InvalidValueError&) {
    NoteRefusal({KelMsgText(QStringLiteral("Invalid_PropValue")) + QStringLiteral(" (%1 = %2)").arg(name, value)});
  }
}

/*
 * Carries out and reverses a change of one resource item's ID. Execute makes the first change and
 * records the item count, what the overwritten item held, and whether the change happened. redo
 * and undo then call Apply, which either runs ChangeID again or exchanges the two items back and
 * takes off the empty items past the old count. Each path runs between the document's BeginCommand
 * and EndCommand and ends by announcing the spirits that use either item.
 */
#include "resources/commands/uResIDChangeCmd.h"

#include <QFile>
#include <QFileInfo>

#include "model/uKelSpirit.h"
#include "resources/uKelFileRes.h"
#include "resources/uKelResPart.h"

TResIDChangeCmd::TResIDChangeCmd(TSceneDocument& doc, TKelResPart& part, TKelResItem* item, int id,
                                 TKelResItem::TIDChange how)
    : TSceneCommand(doc, SceneCommandText(QStringLiteral("Undo_ChangeResID"))),
      FPart(part), FFrom(item ? item->ID() : 0), FTo(id), FHow(how) {}

TSceneOutcome TResIDChangeCmd::Execute() {
  TSceneOutcome outcome;
  TKelRes& res = FPart.Res();
  TKelResItem* item = res.ItemByID(FFrom);
  // If the item is missing or the ID is unchanged, the outcome stays empty and FDone stays false.
  if (!item || FTo == FFrom) return outcome;
  try {
    FCountBefore = res.Count();
    FDoc.BeginCommand();
    if (FHow == TKelResItem::icOverwrite) {
      // Only a target that holds something is saved, because an empty one has nothing to bring
      // back.
      if (TKelResItem* other = res.ItemByID(FTo); other && !other->Empty()) SaveOverwritten(other);
    }
    item->ChangeID(FTo, FHow);
    FDone = true;
    FDoc.EndCommand();
  } catch (const TKelRefusal& e) {
    FDoc.EndCommand();
    outcome.Refusal = e.Lines();
    return outcome;
  } catch (const InvalidValueError&) {
    FDoc.EndCommand();
    outcome.InvalidValue = true;
    return outcome;
  }
  Announce({res.ItemByID(FTo), res.ItemByID(FFrom)});
  outcome.Changed = true;
  return outcome;
}

void TResIDChangeCmd::redo() {
  // Guarded by FDone, so a redo right after a successful Execute does nothing.
  if (!FDone) Apply(true);
}

void TResIDChangeCmd::undo() {
  if (FDone) Apply(false);
}

void TResIDChangeCmd::Apply(bool forward) {
  TKelRes& res = FPart.Res();
  FDoc.BeginCommand();
  if (forward) {
    // The empty items taken off by undo go back first, as the same objects, so the target ID
    // exists again before ChangeID runs.
    for (auto& item : FTail) res.AddItem(item.release());
    FTail.clear();
    res.UpdateScrollHeight();
    if (TKelResItem* item = res.ItemByID(FFrom)) item->ChangeID(FTo, FHow);
  } else {
    TKelResItem* item = res.ItemByID(FTo);
    TKelResItem* other = res.ItemByID(FFrom);
    if (item && other) {
      // Undo exchanges the two items back instead of calling ChangeID again. When a backup exists,
      // the saved file and values go into the item found at the old ID.
      res.ExchangeItems(item, other);
      if (FBackup) RestoreOverwritten(other);
    }
    // Items past the count recorded before the change are taken off and owned by the command in
    // FTail while it stays undone.
    for (TKelResItem* taken : res.TakeEmptyTail(FCountBefore)) FTail.emplace_back(taken);
  }
  FDone = forward;
  FDoc.EndCommand();
  Announce({res.ItemByID(FTo), res.ItemByID(FFrom)});
}

void TResIDChangeCmd::SaveOverwritten(TKelResItem* item) {
  // ID is left out because the exchange decides the item's ID, not its stored values.
  FValues.clear();
  for (const QString& name : item->PropNames())
    if (name != QLatin1String("ID")) FValues.append({name, item->PropText(name)});
  auto* file = dynamic_cast<TKelFileResItem*>(item);
  FBackup = std::make_unique<QTemporaryDir>();
  // The temporary folder is made even when there is no file, which marks the backup that undo
  // restores. The file is copied only when the item has a real file and the folder was created.
  if (file && QFileInfo(file->CurFile).isFile() && FBackup->isValid()) {
    // The copy keeps the current file's suffix; for example, 12.png is copied as content.png.
    FBackupFile = FBackup->filePath(QStringLiteral("content.") + QFileInfo(file->CurFile).suffix());
    QFile::copy(file->CurFile, FBackupFile);
  }
}

void TResIDChangeCmd::RestoreOverwritten(TKelResItem* item) {
  auto* fileRes = dynamic_cast<TKelFileRes*>(&FPart.Res());
  auto* file = dynamic_cast<TKelFileResItem*>(item);
  if (fileRes && file && !FBackupFile.isEmpty())
    fileRes->AssignFile(file, FBackupFile, fileRes->ResFolder());
  for (const auto& [name, value] : FValues) {
    try {
      item->SetProp(name, value);
    } catch (const InvalidValueError&) {
      // Values that cannot be written (read-only ones) follow the content.
    }
  }
}

void TResIDChangeCmd::Announce(const QList<TKelResItem*>& items) {
  TSceneChange change{TSceneChange::Property};
  // Each spirit that uses either item is listed once. With no spirits, the part is still marked
  // edited and told the items moved, but nothing is announced.
  change.Names = {QStringLiteral("ImgResID"), QStringLiteral("TxtResID")};
  for (TKelResItem* item : items)
    if (item)
      for (TKelSpirit* spirit : item->Users())
        if (!change.Objects.contains(spirit)) change.Objects.append(spirit);
  FPart.SetEdited(true);
  FPart.Res().ItemsMoved();
  if (!change.Objects.isEmpty()) FDoc.Announce({change});
}

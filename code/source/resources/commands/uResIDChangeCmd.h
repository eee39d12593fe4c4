#pragma once
// Gives a resource item another ID as one undo step of the scene: it
// exchanges places with the item at that ID, or overwrites (empties) it, as
// the user chose when the view asked. The spirits that show either item
// follow it; they are marked edited so their layer files take the new IDs,
// and the views hear a change of their "ImgResID" or "TxtResID". Undo
// exchanges back, brings an overwritten item's content back and gives back
// the empty items the change had to append.
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "model/commands/uSceneCommand.h"
#include "resources/uKelRes.h"

class TKelResPart;

class TResIDChangeCmd : public TSceneCommand {
 public:
  TResIDChangeCmd(TSceneDocument& doc, TKelResPart& part, TKelResItem* item, int id,
                  TKelResItem::TIDChange how);

  TSceneOutcome Execute() override;
  void redo() override;
  void undo() override;

 private:
  void Apply(bool forward);
  void SaveOverwritten(TKelResItem* item);
  void RestoreOverwritten(TKelResItem* item);
  void Announce(const QList<TKelResItem*>& items);

  TKelResPart& FPart;
  int FFrom, FTo;
  TKelResItem::TIDChange FHow;
  int FCountBefore = 0;
  bool FDone = false;
  // What an overwritten item held: its values and a copy of its file.
  QList<QPair<QString, QString>> FValues;
  std::unique_ptr<QTemporaryDir> FBackup;
  QString FBackupFile;
  // The empty items the change appended, kept while it is undone so that
  // redo puts the same items back (spirits may show them).
  std::vector<std::unique_ptr<TKelResItem>> FTail;
};

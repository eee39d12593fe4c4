#pragma once
// Copy, paste, paste eight times and duplicate of spirits in the scene
// designer, as one rule set the canvas keys, the layer view and the tools
// share. Widget-free: the caller moves the clipboard block to and from the
// system clipboard, and every message goes through the message interface.
//
// A copy remembers the spirits' IDs (TCopyCmm) and also returns a block of
// their full state for the clipboard. Pasting in the project the copy came
// from goes by ID and reads the sources' latest state; a block from
// another program window or project is pasted from its own values. Either
// way a paste is one undo step, goes into the current layer, takes new free
// IDs, and ends with the pasted spirits selected.
#include <QByteArray>
#include <QList>
#include <QString>

class TCopyCmm;
class TKelSpirit;
class TKelUI;
class TSceneDocument;
struct TSpiritBlock;

class TSpiritCopy {
 public:
  TSpiritCopy(TSceneDocument& doc, TCopyCmm& buffer) : FDoc(doc), FBuffer(buffer) {}

  // Remembers the spirits among `objects` (given in layer order; layers,
  // groups and the project are left out) and returns their clipboard block,
  // empty when there was no spirit. `projectDir` names the project in it.
  QByteArray Copy(const QList<TKelUI*>& objects, const QString& projectDir);
  // Whether a paste has something to paste: this program's copy, or a block
  // on the clipboard; and there is a current layer.
  bool CanPaste(bool clipboardHasBlock) const;
  // Pastes `times` generations (1: Ctrl+V; 8: Ctrl+B) as one undo step.
  // `clip` is the block the system clipboard holds (empty when none);
  // `projectDir` is this project's folder. Returns the spirits pasted.
  QList<TKelSpirit*> Paste(int times, const QByteArray& clip, const QString& projectDir);
  // Copies of the selected spirits beside them, selected; the copy buffer
  // and the clipboard stay as they are.
  QList<TKelSpirit*> Duplicate(const QList<TKelUI*>& objects);

 private:
  QList<TKelSpirit*> PasteByID(int times);
  QList<TKelSpirit*> PasteBlocks(const QList<TSpiritBlock>& blocks, int times, bool sameProject,
                                 const QString& token);
  QList<TKelSpirit*> Run(const QList<TSpiritBlock>& blocks, int times, bool sameProject);
  bool EnoughFreeIDs(int needed) const;

  TSceneDocument& FDoc;
  TCopyCmm& FBuffer;
};

// The resource IDs the blocks show that this program's resources lack, as
// the lines of one message (empty when none is missing).
QStringList MissingResourceLines(const QList<TSpiritBlock>& blocks);

/*
 * Carries out TSpiritCopy's rules. Copy fills the shared TCopyCmm buffer with spirit IDs and a
 * fresh token and returns the clipboard block. Paste pastes by ID from the live sources when the
 * clipboard block carries this buffer's token, and from the block's own values otherwise. Both
 * paths, and Duplicate, end in Run, which checks free IDs, pushes one TPasteSpiritsCmd and selects
 * what it made. After a paste the buffer holds the newest generation's IDs, so repeated pastes
 * cascade.
 */
#include "model/uSpiritCopy.h"

#include <QDir>
#include <QUuid>

#include "model/commands/uPasteSpiritsCmd.h"
#include "model/uCopyCmm.h"
#include "model/uKelProject.h"
#include "model/uKelResRef.h"
#include "model/uKelSpirit.h"
#include "model/uSceneDocument.h"
#include "model/uSpiritBlock.h"

namespace {

QList<TKelUI*> AsObjects(const QList<TKelSpirit*>& spirits) {
  QList<TKelUI*> objects;
  objects.reserve(spirits.size());
  for (TKelSpirit* spirit : spirits) objects.append(spirit);
  return objects;
}

// qobject_cast drops layers, groups and the project and keeps the spirits in their given order.
QList<TKelSpirit*> SpiritsAmong(const QList<TKelUI*>& objects) {
  QList<TKelSpirit*> spirits;
  for (TKelUI* object : objects)
    if (auto* spirit = qobject_cast<TKelSpirit*>(object)) spirits.append(spirit);
  return spirits;
}

bool SameFolder(const QString& a, const QString& b) {
  // An empty folder never counts as the same project; cleanPath makes "/p/x/" equal "/p/x", and
  // the comparison keeps letter case.
  return !a.isEmpty() && QDir::cleanPath(a) == QDir::cleanPath(b);
}

// Sorted and without duplicates: {7, 3, 7} gives "3, 7".
QString IdList(QList<int> ids) {
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  QStringList texts;
  for (int id : ids) texts.append(QString::number(id));
  return texts.join(QStringLiteral(", "));
}

}  // namespace

QStringList MissingResourceLines(const QList<TSpiritBlock>& blocks) {
  // Without a lookup every positive ID counts as missing.
  const TKelResLookup* lookup = ResLookup();
  QList<int> images, texts;
  for (const TSpiritBlock& block : blocks) {
    const int image = block.IntValue(QStringLiteral("ImgResID"));
    if (image > 0 && !(lookup && lookup->ImageItemByID(image))) images.append(image);
    // SizeParentID names an image resource only in SizeCalcMode 2; IDs of 0 or less, including
    // absent ones, mean no resource.
    const int sizeRes = block.IntValue(QStringLiteral("SizeCalcMode")) == 2
                            ? block.IntValue(QStringLiteral("SizeParentID")) : 0;
    if (sizeRes > 0 && !(lookup && lookup->ImageItemByID(sizeRes))) images.append(sizeRes);
    const int text = block.IntValue(QStringLiteral("TxtResID"));
    if (text > 0 && !(lookup && lookup->TextItemByID(text))) texts.append(text);
  }
  if (images.isEmpty() && texts.isEmpty()) return {};
  // A heading line, then one line per kind, with {ids} replaced by the list.
  QStringList lines{KelMsgText(QStringLiteral("Msg_PasteResMissing"))};
  if (!images.isEmpty())
    lines.append(KelMsgText(QStringLiteral("Msg_PasteResImages")).replace(QStringLiteral("{ids}"), IdList(images)));
  if (!texts.isEmpty())
    lines.append(KelMsgText(QStringLiteral("Msg_PasteResTexts")).replace(QStringLiteral("{ids}"), IdList(texts)));
  return lines;
}

QByteArray TSpiritCopy::Copy(const QList<TKelUI*>& objects, const QString& projectDir) {
  // Cleared first, so a copy without spirits leaves an empty buffer and returns an empty block.
  FBuffer.Clear();
  const QList<TKelSpirit*> spirits = SpiritsAmong(objects);
  if (spirits.isEmpty()) return QByteArray();
  FBuffer.CopyKind = TCopyCmm::ckSpirits;
  QList<const TKelSpirit*> written;
  for (TKelSpirit* spirit : spirits) {
    FBuffer.CopyIDs.append(spirit->ID());
    written.append(spirit);
  }
  // A new token for each copy lets Paste recognise its own clipboard block and ignore older ones.
  FBuffer.Token = QUuid::createUuid().toString();
  return WriteSpiritClip(written, FBuffer.Token, projectDir);
}

bool TSpiritCopy::CanPaste(bool clipboardHasBlock) const {
  return FDoc.CurrentLayer() && (FBuffer.HasSpirits() || clipboardHasBlock);
}

QList<TKelSpirit*> TSpiritCopy::Paste(int times, const QByteArray& clip, const QString& projectDir) {
  if (times <= 0 || !FDoc.CurrentLayer()) return {};
  if (!clip.isEmpty()) {
    TSpiritClip parsed;
    QString error;
    // A malformed block aborts the paste; it does not fall back to the buffer.
    if (!ReadSpiritClip(clip, parsed, error)) {
      ShowError({KelMsgText(QStringLiteral("Err_PasteClipBlock")), error});
      return {};
    }
    // With a matching token the block is this buffer's copy and falls through to paste by ID; any
    // other block is pasted from its values, counted as the same project only when its folder
    // matches.
    if (!(FBuffer.HasSpirits() && parsed.Token == FBuffer.Token))
      return PasteBlocks(parsed.Spirits, times, SameFolder(parsed.ProjectDir, projectDir), parsed.Token);
  }
  if (!FBuffer.HasSpirits()) return {};
  return PasteByID(times);
}

QList<TKelSpirit*> TSpiritCopy::PasteByID(int times) {
  const TKelProject& project = *FDoc.Project();
  QList<TSpiritBlock> blocks;
  int skipped = 0;
  // Sources deleted since the copy are counted and skipped; only when all are gone does the paste
  // fail.
  for (int id : FBuffer.CopyIDs) {
    if (const TKelSpirit* source = project.SpiritByID(id))
      blocks.append(CopyBlockOf(*source));
    else
      ++skipped;  // deleted since the copy
  }
  if (blocks.isEmpty()) {
    ShowError({KelMsgText(QStringLiteral("Cant_PasteSourcesGone"))});
    return {};
  }
  const QList<TKelSpirit*> pasted = Run(blocks, times, true);
  if (pasted.isEmpty()) return pasted;
  const int perGeneration = blocks.size();
  FBuffer.CopyIDs.clear();
  // The last perGeneration entries become the new copy: 3 blocks pasted 8 times give 24 spirits,
  // and indices 21 to 23 are kept.
  for (int i = pasted.size() - perGeneration; i < pasted.size(); ++i) FBuffer.CopyIDs.append(pasted[i]->ID());
  if (skipped > 0)
    ShowMsg({KelMsgText(QStringLiteral("Msg_PasteSkipped")).replace(QStringLiteral("{count}"), QString::number(skipped))});
  return pasted;
}

QList<TKelSpirit*> TSpiritCopy::PasteBlocks(const QList<TSpiritBlock>& blocks, int times,
                                            bool sameProject, const QString& token) {
  // Worked out from the block values before the paste but shown only after it succeeds.
  const QStringList missing = MissingResourceLines(blocks);
  const QList<TKelSpirit*> pasted = Run(blocks, times, sameProject);
  if (pasted.isEmpty()) return pasted;
  // From now on this block is this project's copy: the next paste cascades
  // from the spirits just made.
  FBuffer.Clear();
  FBuffer.CopyKind = TCopyCmm::ckSpirits;
  for (int i = pasted.size() - blocks.size(); i < pasted.size(); ++i) FBuffer.CopyIDs.append(pasted[i]->ID());
  // Keeping the token makes the same clipboard block match next time, so a repeat paste goes by ID
  // from the spirits just made.
  FBuffer.Token = token;
  if (!missing.isEmpty()) ShowMsg(missing);
  return pasted;
}

// One generation, treated as the same project; the buffer and clipboard are not touched.
QList<TKelSpirit*> TSpiritCopy::Duplicate(const QList<TKelUI*>& objects) {
  QList<TSpiritBlock> blocks;
  for (const TKelSpirit* spirit : SpiritsAmong(objects)) blocks.append(CopyBlockOf(*spirit));
  if (blocks.isEmpty() || !FDoc.CurrentLayer()) return {};
  return Run(blocks, 1, true);
}

bool TSpiritCopy::EnoughFreeIDs(int needed) const {
  // On shortage the message names both counts, for example need 24 and free 10.
  const int free = FreeSpiritIDCount(*FDoc.Project());
  if (free >= needed) return true;
  ShowError({KelMsgText(QStringLiteral("Cant_PasteNoFreeID"))
                 .replace(QStringLiteral("{need}"), QString::number(needed))
                 .replace(QStringLiteral("{free}"), QString::number(free))});
  return false;
}

QList<TKelSpirit*> TSpiritCopy::Run(const QList<TSpiritBlock>& blocks, int times, bool sameProject) {
  // Checked before anything is made: a paste is whole or does not happen.
  if (!EnoughFreeIDs(int(blocks.size()) * times)) return {};
  auto* command = new TPasteSpiritsCmd(FDoc, blocks, FDoc.CurrentLayer(), times, sameProject);
  const TSceneOutcome outcome = FDoc.Push(command);
  // A failure message does not by itself end the paste; the next check decides from Changed and
  // InEdit.
  if (outcome.Failed()) ShowError(outcome.Message());
  if (!outcome.Changed && !FDoc.InEdit()) return {};  // the command was dropped
  const QList<TKelSpirit*> pasted = command->Pasted();
  // The pasted spirits replace the current selection.
  FDoc.Select(AsObjects(pasted));
  return pasted;
}

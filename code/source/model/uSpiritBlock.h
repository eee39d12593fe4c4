#pragma once
// The state of one spirit as Name/Value texts: what a paste makes a new
// spirit from. Taken from a live spirit (the values its class copies) or
// read from a clipboard block (the values its scene file would hold); a
// paste picks the names its class copies from either.
//
// The clipboard block is the scene files' own object block, one per spirit,
// under a root of its own:
//
//   <SpiritClip Token="{...}" Project="/path/of/the/project/">
//     <SpiritList><Spirit><PropertyList>...</PropertyList>
//       <OptionList>...</OptionList><EventList>...</EventList></Spirit>...
//
// The token names one copy, so that a paste in the program that made it can
// tell its own copy from a foreign one; the project says where it came from.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class TKelSpirit;

struct TSpiritBlock {
  int SpiritType = -1;
  int SourceID = 0;  // the ID of the spirit it was taken from
  QList<QPair<QString, QString>> Properties;
  QStringList OptionValues;  // Name=Value
  QStringList EventValues;   // Name=Value

  // The value of a property; `found` tells whether the block holds it.
  QString Value(const QString& name, bool* found = nullptr) const;
  int IntValue(const QString& name, int fallback = 0) const;
};

// The values a spirit's class copies (its class description's Copy lists),
// read now.
TSpiritBlock CopyBlockOf(const TKelSpirit& spirit);

struct TSpiritClip {
  QString Token;
  QString ProjectDir;
  QList<TSpiritBlock> Spirits;
};

// The type the block travels under on the system clipboard (it also goes as
// plain text).
QString SpiritClipMimeType();
// The clipboard block of spirits: their full state as the scene files hold it.
QByteArray WriteSpiritClip(const QList<const TKelSpirit*>& spirits, const QString& token,
                           const QString& projectDir);
// Whether a text is meant as a clipboard block (it names the block's root),
// whether or not it is whole.
bool LooksLikeSpiritClip(const QByteArray& bytes);
// Reads a clipboard block; false with `error` naming the fault when it is not
// well-formed or a spirit in it has no valid kind or ID. Nothing is read
// partly: a block is taken whole or not at all.
bool ReadSpiritClip(const QByteArray& bytes, TSpiritClip& clip, QString& error);

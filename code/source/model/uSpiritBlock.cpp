/*
 * Converts spirits to and from Name/Value blocks. CopyBlockOf reads a live spirit through its
 * class description's Copy lists, and WriteSpiritClip writes each spirit's scene-file object block
 * under a SpiritClip root that carries a token and a project folder. ReadSpiritClip parses that
 * text back with pugixml into TSpiritBlock records and checks each spirit's kind and ID. Value and
 * IntValue search a block's property pairs; the reader and the paste code both use them.
 */
#include "model/uSpiritBlock.h"

#include <pugixml.hpp>

#include "model/uKelSceneFile.h"
#include "model/uKelSpirit.h"
#include "model/uKelXmlWriter.h"
#include "model/uSettingSpirit.h"
#include "shell/uFileHelpers.h"

// Linear search in order, so when a block holds a name twice the first pair wins; `found` tells an
// absent property from one whose value is empty.
QString TSpiritBlock::Value(const QString& name, bool* found) const {
  for (const auto& [key, value] : Properties)
    if (key == name) {
      if (found) *found = true;
      return value;
    }
  if (found) *found = false;
  return QString();
}

// Absence and unparsable text both give `fallback`: "12" gives 12, while "abc" or a missing name
// gives the fallback.
int TSpiritBlock::IntValue(const QString& name, int fallback) const {
  bool found = false;
  const QString text = Value(name, &found);
  int value = fallback;
  if (!found || !TryStrToInt(text, &value)) return fallback;
  return value;
}

TSpiritBlock CopyBlockOf(const TKelSpirit& spirit) {
  TSpiritBlock block;
  // Kind and ID are set before the description check, so a spirit without a description still
  // yields a block with empty lists.
  block.SpiritType = spirit.SpiritType();
  block.SourceID = spirit.ID();
  const TSettSpir_Class* desc = spirit.ClassDesc();
  if (!desc) return block;
  // A property named in Copy but not published by the object is skipped; options and events are
  // always written as Name=Value.
  for (const QString& name : desc->Copy.PropList)
    if (HasPublishedProperty(&spirit, name))
      block.Properties.append({name, GetPublishedPropertyText(&spirit, name)});
  for (const QString& name : desc->Copy.OptiList)
    block.OptionValues.append(name + QLatin1Char('=') + spirit.OptionValue(name));
  for (const QString& name : desc->Copy.EventList)
    block.EventValues.append(name + QLatin1Char('=') + spirit.EventValue(name));
  return block;
}

QString SpiritClipMimeType() { return QStringLiteral("application/x-quolvex-spirits"); }

QByteArray WriteSpiritClip(const QList<const TKelSpirit*>& spirits, const QString& token,
                           const QString& projectDir) {
  TKelXmlWriter w;
  w.StartElement(QLatin1StringView("SpiritClip"));
  w.Attribute(QLatin1StringView("Token"), token);
  w.Attribute(QLatin1StringView("Project"), projectDir);
  w.StartElement(QLatin1StringView("SpiritList"));
  for (const TKelSpirit* spirit : spirits) {
    w.StartElement(QLatin1StringView("Spirit"));
    WriteSceneObjectBlock(w, *spirit);
    w.EndElement();
  }
  return w.Finish();
}

// Only a substring test with no parse, so a truncated or malformed block still counts and is
// rejected later by ReadSpiritClip.
bool LooksLikeSpiritClip(const QByteArray& bytes) { return bytes.contains("<SpiritClip"); }

namespace {

QString Utf8(const char* text) { return QString::fromUtf8(text); }

// The Name=Value entries of one list element.
QStringList NamedEntries(pugi::xml_node list, const char* tag) {
  QStringList entries;
  for (pugi::xml_node child = list.child(tag); child; child = child.next_sibling(tag))
    entries.append(Utf8(child.attribute("Name").value()) + QLatin1Char('=') +
                   Utf8(child.attribute("Value").value()));
  return entries;
}

}  // namespace

bool ReadSpiritClip(const QByteArray& bytes, TSpiritClip& clip, QString& error) {
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(bytes.constData(), size_t(bytes.size()));
  if (!parsed) {
    // The parser's own description and byte offset become the error text.
    error = QStringLiteral("%1 (offset %2)").arg(QString::fromLatin1(parsed.description())).arg(parsed.offset);
    return false;
  }
  const pugi::xml_node root = doc.document_element();
  if (std::string_view(root.name()) != "SpiritClip" || !root.child("SpiritList")) {
    error = QStringLiteral("no SpiritClip with a SpiritList");
    return false;
  }
  TSpiritClip result;
  result.Token = Utf8(root.attribute("Token").value());
  result.ProjectDir = Utf8(root.attribute("Project").value());
  // One-based position, used only to name the bad spirit in the error.
  int index = 0;
  for (pugi::xml_node e = root.child("SpiritList").child("Spirit"); e; e = e.next_sibling("Spirit")) {
    ++index;
    TSpiritBlock block;
    const pugi::xml_node props = e.child("PropertyList");
    for (pugi::xml_node p = props.child("Property"); p; p = p.next_sibling("Property")) {
      // as_string(nullptr) returns null for a missing Name, so unnamed properties are dropped; a
      // missing Value becomes empty text.
      const char* name = p.attribute("Name").as_string(nullptr);
      if (name) block.Properties.append({Utf8(name), Utf8(p.attribute("Value").value())});
    }
    block.SpiritType = block.IntValue(QStringLiteral("SpiritType"), -1);
    block.SourceID = block.IntValue(QStringLiteral("ID"), 0);
    // One spirit outside stImage..stPanel or with ID ≤ 0 rejects the whole clip; a missing
    // SpiritType reads as -1 and a missing ID as 0.
    if (block.SpiritType < stImage || block.SpiritType > stPanel || block.SourceID <= 0) {
      error = QStringLiteral("spirit %1 has no valid SpiritType or ID").arg(index);
      return false;
    }
    block.OptionValues = NamedEntries(e.child("OptionList"), "Option");
    block.EventValues = NamedEntries(e.child("EventList"), "Event");
    result.Spirits.append(block);
  }
  if (result.Spirits.isEmpty()) {
    error = QStringLiteral("no spirits");
    return false;
  }
  // `clip` is assigned only here, so on every failure the caller's clip stays as it was.
  clip = result;
  return true;
}

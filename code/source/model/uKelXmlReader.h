#pragma once
// Reads the program's XML files (scene and resource files) with pugixml,
// parsed in place: element names and attribute values point into the file's
// own bytes, with no copy of the document in between.
//
// Values are left raw by the parser and decoded on request, so that an
// undefined entity is caught as it is by any XML reader; the predefined
// entities and character references are decoded, and blanks in attribute
// values are normalized as XML requires.
#include <QByteArray>
#include <QString>
#include <pugixml.hpp>
#include <stdexcept>

// A file that cannot be read or is not well-formed XML; the text names the
// file (and line).
class TKelXmlError : public std::runtime_error {
 public:
  explicit TKelXmlError(const QString& what) : std::runtime_error(what.toStdString()) {}
};

class TKelXmlFile {
 public:
  // `shownName` is how messages name the file ("save/Layer00001.xml").
  // Raises TKelXmlError.
  TKelXmlFile(const QString& path, const QString& shownName);
  TKelXmlFile(const TKelXmlFile&) = delete;
  TKelXmlFile& operator=(const TKelXmlFile&) = delete;

  pugi::xml_node Root() const { return FDoc.document_element(); }
  const QString& ShownName() const { return FShown; }
  // "save/Layer00001.xml:12" for a place in the file.
  QString Where(const char* place) const;

  // An attribute value as text (raises TKelXmlError for an undefined entity).
  QString Text(const char* raw) const;
  // Text between elements is never used, but must still be well-formed.
  void CheckText(pugi::xml_node node) const;

 private:
  int LineAt(qsizetype offset) const;

  QString FShown;
  QByteArray FBytes;
  pugi::xml_document FDoc;
};

// Decodes a raw attribute value; false for an undefined entity or a
// character reference XML does not allow.
bool DecodeXmlText(const char* raw, QByteArray& out);

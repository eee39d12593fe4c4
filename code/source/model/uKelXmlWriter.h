#pragma once
// Writes the program's XML files (scene and resource files) in one pass into
// a byte buffer: the declaration with version "1.0" and encoding "UTF-8",
// UTF-8 text, each element on its own line indented by two blanks per level,
// elements without children closed with "/>", and attribute values escaped
// as &amp; &lt; &gt; &quot; &#9; &#10; &#13;. That is the form the files have
// always had, byte for byte; it is written here directly because a general
// stream writer spends most of a large save on its own bookkeeping.
//
// Characters XML cannot hold at all (controls other than tab, line feed and
// carriage return, U+FFFE, U+FFFF and unpaired surrogates) are left out, so
// that no value can make a file unreadable.
#include <QByteArray>
#include <QLatin1StringView>
#include <QStringView>
#include <vector>

class TKelXmlWriter {
 public:
  TKelXmlWriter();

  // Element and attribute names are ASCII and must stay alive until the
  // element is ended (the names used are literals or the class
  // descriptions' own strings).
  void StartElement(QLatin1StringView name);
  void Attribute(QLatin1StringView name, QStringView value);
  void Attribute(QLatin1StringView name, int value);
  void EndElement();
  // Ends every open element and returns the document.
  QByteArray Finish();

  // Appends the value as UTF-8 attribute text.
  static void AppendEscaped(QByteArray& out, QStringView value);

 private:
  struct TOpen {
    QLatin1StringView Name;
    bool HasChildren = false;
  };
  void CloseStartTag();
  void NewLine(qsizetype depth);

  QByteArray FOut;
  std::vector<TOpen> FOpen;
  bool FTagOpen = false;  // the last start tag still takes attributes
};

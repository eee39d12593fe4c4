/*
 * Loads an XML file into a byte buffer that pugixml parses in place, checks that the file has one
 * root element and no stray text, and decodes raw values into QString on request. Errors are
 * raised as TKelXmlError, naming the file and, when a position is known, the line, which is found
 * by counting line feeds up to a byte offset.
 */
#include "model/uKelXmlReader.h"

#include <QFile>
#include <algorithm>
#include <cstring>

namespace {

// No entity decoding by the parser (see DecodeXmlText); line ends and blanks
// in attribute values as XML prescribes.
constexpr unsigned kParseOptions = pugi::parse_cdata | pugi::parse_wconv_attribute | pugi::parse_eol;

}  // namespace

// Copies the text up to each '&', then decodes the entity that ends at the next ';' and resumes
// after it. Example: "a&lt;b" gives "a<b". An '&' with no ';' after it fails.
bool DecodeXmlText(const char* raw, QByteArray& out) {
  out.clear();
  for (const char* p = raw; *p; ++p) {
    const char* amp = std::strchr(p, '&');
    if (!amp) {
      out += p;
      break;
    }
    out.append(p, amp - p);
    const char* end = std::strchr(amp, ';');
    if (!end) return false;
    const QByteArray entity(amp + 1, end - amp - 1);
    if (entity == "lt") out += '<';
    else if (entity == "gt") out += '>';
    else if (entity == "amp") out += '&';
    else if (entity == "quot") out += '"';
    else if (entity == "apos") out += '\'';
    else if (entity.startsWith('#')) {
      bool ok = false;
      const uint code = entity.startsWith("#x") ? entity.mid(2).toUInt(&ok, 16) : entity.mid(1).toUInt(&ok, 10);
      // Zero, values past the Unicode range and surrogate halves are not characters XML allows.
      if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
      const char32_t ucs4 = code;
      out += QString::fromUcs4(&ucs4, 1).toUtf8();
    } else {
      return false;
    }
    p = end;
  }
  return true;
}

TKelXmlFile::TKelXmlFile(const QString& path, const QString& shownName) : FShown(shownName) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw TKelXmlError(shownName + QStringLiteral(": cannot be read"));
  FBytes = file.readAll();
  const pugi::xml_parse_result result =
      FDoc.load_buffer_inplace(FBytes.data(), size_t(FBytes.size()), kParseOptions);
  if (!result)
    throw TKelXmlError(QStringLiteral("%1:%2: %3")
                           .arg(shownName)
                           .arg(LineAt(qsizetype(result.offset)))
                           .arg(QString::fromUtf8(result.description())));
  // Whitespace-only text is not kept under these parse options, so only real text or a second
  // element at the top level fails.
  int roots = 0;
  for (pugi::xml_node n = FDoc.first_child(); n; n = n.next_sibling()) {
    if (n.type() == pugi::node_element) ++roots;
    if (n.type() == pugi::node_pcdata || roots > 1)
      throw TKelXmlError(shownName + QStringLiteral(": content outside the root element"));
  }
  // Only the root's direct text children are checked here.
  CheckText(Root());
}

int TKelXmlFile::LineAt(qsizetype offset) const {
  offset = std::clamp(offset, qsizetype(0), FBytes.size());
  return 1 + int(std::count(FBytes.constBegin(), FBytes.constBegin() + offset, '\n'));
}

QString TKelXmlFile::Where(const char* place) const {
  // Valid only for pointers into FBytes, as in-place parsing gives; any other pointer is named by
  // the file alone.
  const qsizetype offset = place - FBytes.constData();
  if (offset < 0 || offset > FBytes.size()) return FShown;
  return FShown + QLatin1Char(':') + QString::number(LineAt(offset));
}

QString TKelXmlFile::Text(const char* raw) const {
  // Without an '&' there is nothing to decode, and the bytes are read as UTF-8 directly.
  if (!std::strchr(raw, '&')) return QString::fromUtf8(raw);
  QByteArray decoded;
  if (!DecodeXmlText(raw, decoded)) throw TKelXmlError(Where(raw) + QStringLiteral(": undefined entity"));
  return QString::fromUtf8(decoded);
}

void TKelXmlFile::CheckText(pugi::xml_node node) const {
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_pcdata) Text(child.value());
}

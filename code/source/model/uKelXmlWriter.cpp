/*
 * Builds the XML text straight into FOut. StartElement writes "<name" and leaves the start tag
 * open, so Attribute calls can append to it until the next StartElement or EndElement closes it.
 * FOpen is a stack of the open elements, each recording whether a child was started. That flag
 * decides between "/>" and a closing tag on its own line. Finish ends whatever is still open and
 * moves the buffer out.
 */
#include "model/uKelXmlWriter.h"

TKelXmlWriter::TKelXmlWriter() {
  FOut.reserve(4096);
  FOut += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
}

void TKelXmlWriter::NewLine(qsizetype depth) {
  FOut += '\n';
  FOut.append(depth * 2, ' ');
}

void TKelXmlWriter::CloseStartTag() {
  if (!FTagOpen) return;
  FOut += '>';
  FTagOpen = false;
}

void TKelXmlWriter::StartElement(QLatin1StringView name) {
  CloseStartTag();
  // Marking the parent is what makes its EndElement write a separate closing tag instead of "/>".
  if (!FOpen.empty()) FOpen.back().HasChildren = true;
  NewLine(qsizetype(FOpen.size()));
  FOut += '<';
  FOut.append(name.data(), name.size());
  FOpen.push_back({name, false});
  FTagOpen = true;
}

void TKelXmlWriter::Attribute(QLatin1StringView name, QStringView value) {
  FOut += ' ';
  FOut.append(name.data(), name.size());
  FOut += "=\"";
  AppendEscaped(FOut, value);
  FOut += '"';
}

void TKelXmlWriter::Attribute(QLatin1StringView name, int value) {
  FOut += ' ';
  FOut.append(name.data(), name.size());
  FOut += "=\"";
  char digits[16];
  char* end = digits + sizeof digits;
  char* p = end;
  // Taking the magnitude in unsigned arithmetic keeps the lowest int exact, since 0u minus it is
  // representable. Digits fill the buffer from its end, so -42 writes '2', '4', then '-', and the
  // result appends as "-42".
  unsigned magnitude = value < 0 ? 0u - unsigned(value) : unsigned(value);
  do {
    *--p = char('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude);
  if (value < 0) *--p = '-';
  FOut.append(p, end - p);
  FOut += '"';
}

void TKelXmlWriter::EndElement() {
  if (FOpen.empty()) return;
  const TOpen element = FOpen.back();
  FOpen.pop_back();
  if (!element.HasChildren) {
    FOut += "/>";
    // The childless element's own start tag is the one still open; "/>" closes it, so no '>' is
    // written.
    FTagOpen = false;
    return;
  }
  CloseStartTag();
  NewLine(qsizetype(FOpen.size()));
  FOut += "</";
  FOut.append(element.Name.data(), element.Name.size());
  FOut += '>';
}

QByteArray TKelXmlWriter::Finish() {
  while (!FOpen.empty()) EndElement();
  FOut += '\n';
  return std::move(FOut);
}

void TKelXmlWriter::AppendEscaped(QByteArray& out, QStringView value) {
  const qsizetype n = value.size();
  const QChar* s = value.data();
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = s[i].unicode();
    if (c < 0x80) {
      switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        case '\t': out += "&#9;"; break;
        case '\n': out += "&#10;"; break;
        case '\r': out += "&#13;"; break;
        default:
          // Other controls below 0x20 are dropped.
          if (c >= 0x20) out += char(c);
          break;
      }
    } else if (c < 0x800) {
      // Two-byte UTF-8, e.g. U+00E9 gives 0xC3 0xA9.
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else if (QChar::isHighSurrogate(c)) {
      // A high surrogate with no low surrogate after it writes nothing.
      if (i + 1 < n && s[i + 1].isLowSurrogate()) {
        // Example: D83D DE00 combines to U+1F600, written as F0 9F 98 80.
        const char32_t u = QChar::surrogateToUcs4(c, s[i + 1].unicode());
        ++i;
        out += char(0xF0 | (u >> 18));
        out += char(0x80 | ((u >> 12) & 0x3F));
        out += char(0x80 | ((u >> 6) & 0x3F));
        out += char(0x80 | (u & 0x3F));
      }
    } else if (QChar::isLowSurrogate(c) || c == 0xFFFE || c == 0xFFFF) {
      // not a character XML can hold
    } else {
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
}

/*
 * A base analyzer whose four analysis operations do nothing or return none, while its keyword and
 * template lists are loaded from files and offered by prefix. Each load reads the file through
 * ReadScriptText, splits it into lines, and replaces its list wholesale. An unreadable file
 * therefore leaves that list empty and returns false.
 */
#include "editor/analysis/uSyntaxCustom.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include "shell/uFileHelpers.h"

const trSynObject* TSyntaxCustom::FindScope(int, const TSynTree&) const { return nullptr; }

const trSynObject* TSyntaxCustom::ResolveChain(TQueryKind, const QString&, const TSynTree&,
                                               const trSynObject*) const {
  return nullptr;
}

void TSyntaxCustom::Parse(QStringView, TSynTree& tree, const QString&) const { tree.Clear(); }

void TSyntaxCustom::Query(TQueryKind, const QString&, TSynResults&, const TSynTree&, const trSynObject*) const {}

// Keywords come before templates in the results. An empty prefix matches every name.
void TSyntaxCustom::AddKeywordsAndTemplates(TSynResults& results, const QString& prefix) const {
  for (const auto* list : {&FKeywords, &FTemplates})
    for (const trSynObject& item : *list)
      if (item.Name.startsWith(prefix, Qt::CaseInsensitive)) results.push_back(item.Copy());
}

bool TSyntaxCustom::LoadKeywords(const QString& path) {
  bool ok = false;
  const QString text = ReadScriptText(path, &ok);
  FKeywords.clear();
  for (const QString& line : SplitTextLines(text)) {
    const QString word = line.trimmed();
    if (word.isEmpty()) continue;
    trSynObject keyword;
    keyword.Kind = okKeyword;
    keyword.Name = word;
    FKeywords.push_back(std::move(keyword));
  }
  return ok;
}

bool TSyntaxCustom::LoadAutoComplete(const QString& path) {
  bool ok = false;
  const QString text = ReadScriptText(path, &ok);
  LoadAutoCompleteText(text);
  return ok;
}

// The format is chosen by the first line alone. Each template is stored when the next header or
// token line arrives, and the last one after the loop. An empty token drops its body, for example
// "=" lines before any token line.
void TSyntaxCustom::LoadAutoCompleteText(const QString& text) {
  FTemplates.clear();
  const QStringList lines = SplitTextLines(text);
  auto add = [this](const QString& token, const QStringList& body) {
    if (token.isEmpty()) return;
    trSynObject item;
    item.Kind = okTemplate;
    item.Name = token;
    // The lines are joined with CRLF, and Value and Description get the same text.
    item.Value = item.Description = body.join(QStringLiteral("\r\n"));
    FTemplates.push_back(std::move(item));
  };
  QString token;
  QStringList body;
  const bool bracketed = !lines.isEmpty() && lines.first().startsWith(u'[');
  for (const QString& line : lines) {
    if (bracketed) {
      if (line.startsWith(u'[')) {
        add(token, body);
        body.clear();
        const QString header = line.mid(1);
        // The token ends at the first whitespace, "]" or "|": "[for | loop]" gives "for", and
        // "[if]" gives "if".
        const qsizetype blank = header.indexOf(QRegularExpression(QStringLiteral("[\\s\\]|]")));
        token = blank < 0 ? header : header.left(blank);
      } else {
        // In the bracketed form, body lines are kept verbatim, empty ones included.
        body << line;
      }
    } else if (line.startsWith(u'=')) {
      body << line.mid(1);
    } else if (!line.isEmpty()) {
      add(token, body);
      body.clear();
      token = line;
    }
  }
  add(token, body);
}

QString ReadScriptText(const QString& path, bool* ok) {
  QFile file(path);
  const bool opened = file.open(QIODevice::ReadOnly);
  if (ok) *ok = opened;
  if (!opened) return QString();
  const QByteArray bytes = file.readAll();
  // Only a UTF-16 byte-order mark is handled here, and its two bytes are dropped before decoding,
  // so FF FE 41 00 gives "A". Everything else, a UTF-8 mark included, goes to DecodeText8.
  if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
    QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                           QStringConverter::Flag::Default);
    return decoder.decode(bytes.mid(2));
  }
  return DecodeText8(bytes);
}

/*
 * Parses a desktop entry file into a key map and turns its Exec line into a command for a given
 * address. The constructor reads the lines through ReadTextLines, keeps only keys inside the
 * "[Desktop Entry]" group and stores each value after Unescape. CommandFor starts from ExecArgs,
 * which is SplitExec applied to the stored Exec value, and expands field codes argument by
 * argument. The escape pass leaves unknown backslash pairs in place, so SplitExec can still apply
 * its own quoting to Exec.
 */
#include "shell/uDesktopEntry.h"

#include "shell/uFileHelpers.h"

namespace {

QString Unescape(const QString& value) {
  QString out;
  out.reserve(value.size());
  for (qsizetype i = 0; i < value.size(); ++i) {
    const QChar c = value.at(i);
    // A backslash as the last character has no partner and is copied as is, so "a\" stays "a\".
    if (c != QLatin1Char('\\') || i + 1 >= value.size()) {
      out += c;
      continue;
    }
    const QChar next = value.at(++i);
    switch (next.unicode()) {
      case 's': out += QLatin1Char(' '); break;
      case 'n': out += QLatin1Char('\n'); break;
      case 't': out += QLatin1Char('\t'); break;
      case 'r': out += QLatin1Char('\r'); break;
      case '\\': out += QLatin1Char('\\'); break;
      default:  // not a string escape: kept for the Exec quoting rules
        out += c;
        out += next;
    }
  }
  return out;
}

}  // namespace

TDesktopEntry::TDesktopEntry(const QString& file) : FFile(file) {
  bool inEntry = false;
  for (const QString& line : ReadTextLines(file)) {
    const QString t = line.trimmed();
    if (t.startsWith(QLatin1Char('['))) {
      // Any other group header ends the entry group; a later "[Desktop Entry]" header opens it
      // again.
      inEntry = t == QLatin1String("[Desktop Entry]");
      continue;
    }
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    // Skipped: every line outside the group, lines without "=", lines whose key would be empty
    // ("=x" gives eq 0), and comment lines.
    if (!inEntry || eq <= 0 || t.startsWith(QLatin1Char('#'))) continue;
    const QString key = t.left(eq).trimmed();
    // The first occurrence of a key wins; localized keys such as Name[fr] are stored under their
    // full text, brackets included.
    if (!FValues.contains(key)) FValues.insert(key, Unescape(t.mid(eq + 1).trimmed()));
  }
}

bool TDesktopEntry::IsDesktopFile(const QString& path) {
  return path.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive);
}

bool TDesktopEntry::IsVisibleApplication() const {
  const QString type = Value(QStringLiteral("Type"));
  if (!type.isEmpty() && type != QLatin1String("Application")) return false;
  return Value(QStringLiteral("Hidden")).compare(QLatin1String("true"), Qt::CaseInsensitive) != 0;
}

bool TDesktopEntry::ListContains(const QString& key, const QString& item) const {
  for (const QString& part : Value(key).split(QLatin1Char(';'), Qt::SkipEmptyParts))
    if (part.trimmed().compare(item, Qt::CaseInsensitive) == 0) return true;
  return false;
}

QStringList TDesktopEntry::SplitExec(const QString& exec) {
  QStringList args;
  QString current;
  bool inQuotes = false, hasArg = false;
  for (qsizetype i = 0; i < exec.size(); ++i) {
    const QChar c = exec.at(i);
    if (inQuotes) {
      // Inside quotes a backslash in last position has no next character and is kept as an
      // ordinary character.
      if (c == QLatin1Char('\\') && i + 1 < exec.size()) {
        current += exec.at(++i);
      } else if (c == QLatin1Char('"')) {
        inQuotes = false;
      } else {
        current += c;
      }
    } else if (c == QLatin1Char('"')) {
      // hasArg is set at the opening quote, so an empty pair "" still yields an empty argument.
      inQuotes = hasArg = true;
    } else if (c.isSpace()) {
      // Runs of blanks give no empty arguments, because hasArg is already false after the first
      // blank.
      if (hasArg) args.append(current);
      current.clear();
      hasArg = false;
    } else {
      current += c;
      hasArg = true;
    }
  }
  // An unclosed quote still ends the last argument here, with everything after the quote in it.
  if (hasArg) args.append(current);
  return args;
}

bool TDesktopEntry::IsFieldCode(const QString& arg) {
  return arg.size() == 2 && arg.at(0) == QLatin1Char('%');
}

QStringList TDesktopEntry::CommandFor(const QString& url) const {
  const QStringList args = ExecArgs();
  if (args.isEmpty()) return {};
  QStringList command;
  bool urlGiven = false;
  for (const QString& arg : args) {
    // %i is recognised only as a whole argument and adds two arguments, or none when there is no
    // Icon key.
    if (arg == QLatin1String("%i")) {
      const QString icon = Value(QStringLiteral("Icon"));
      if (!icon.isEmpty()) command << QStringLiteral("--icon") << icon;
      continue;
    }
    QString out;
    for (qsizetype i = 0; i < arg.size(); ++i) {
      // A lone "%" at the end of an argument is copied as it stands.
      if (arg.at(i) != QLatin1Char('%') || i + 1 >= arg.size()) {
        out += arg.at(i);
        continue;
      }
      const QChar code = arg.at(++i);
      switch (code.unicode()) {
        case '%': out += QLatin1Char('%'); break;
        case 'u': case 'U': case 'f': case 'F':
          // One address only, also where the line names several codes.
          if (!urlGiven) out += url;
          // Set even when the code sits inside a longer argument such as "--url=%u", so the
          // address is not appended again at the end.
          urlGiven = true;
          break;
        case 'c': out += Value(QStringLiteral("Name")); break;
        case 'k': out += FFile; break;
        default: break;  // %d %D %n %N %v %m and unknown codes expand to nothing
      }
    }
    // An argument that was only a code expanding to nothing disappears.
    if (out.isEmpty() && IsFieldCode(arg)) continue;
    command << out;
  }
  // Example: Exec=prog %U %F gives "prog" and the address once; the %F argument expands to nothing
  // and is dropped. Exec=prog --new gives "prog", "--new" and the address.
  if (!urlGiven) command << url;
  return command;
}

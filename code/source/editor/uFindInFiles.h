#pragma once
// Find in Files: which files a scope covers, and every occurrence of the
// search text in them, line by line. Files open in the editor are searched
// in their current (unsaved) text.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "editor/uTextSearch.h"

struct trSearchFound {
  QString FileName;
  QString LineText;  // the whole line, without its line break
  int Col = 0;       // 1-based character position of the hit in the line
  int Line = 0;      // 1-based line number
};

enum TFindScope { fsCurrentFile = 0, fsOpenFiles = 1, fsProjectFiles = 2, fsFolder = 3 };

class TFindInFiles {
 public:
  // The text of a file open in the editor; false when it is not open.
  using TOpenText = std::function<bool(const QString& path, QString* text)>;

  // Files below `folder` whose extension equals `extension` (with its dot,
  // letter case ignored), in name order, a subfolder's files where the
  // subfolder comes; below subfolders only when `recursive`. Empty for an
  // empty or missing folder.
  static QStringList FilesInFolder(const QString& folder, const QString& extension, bool recursive);

  // Every occurrence in every file, in file order. A file that is not open
  // is read with encoding detection, `fallbackEncoding` for plain ASCII.
  // `openText` is asked on the calling thread; the files are read and
  // searched on worker threads.
  static QList<trSearchFound> Search(const QStringList& files, const TTextSearch& engine,
                                     const TOpenText& openText, int fallbackEncoding);
  // The occurrences in one text.
  static void SearchText(const QString& file, QStringView text, const TTextSearch& engine,
                         QList<trSearchFound>* hits);
};

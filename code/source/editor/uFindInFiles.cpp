/*
 * Gathers candidate files by walking a folder tree and runs a TTextSearch engine over a list of
 * files, reporting each hit with its file, line text, column and line number. Search takes the
 * texts of open documents on the calling thread first. The caller and pool threads then pull file
 * indexes from one shared atomic counter, each writing only its own slot of perFile. The slots are
 * joined in file order at the end, so the result order does not depend on thread timing.
 */
#include "editor/uFindInFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <QThreadPool>
#include <atomic>

#include "editor/uTextEncoding.h"

namespace {
void CollectFiles(const QString& folder, const QString& extension, bool recursive, QStringList* files) {
  const QFileInfoList entries =
      QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
  for (const QFileInfo& entry : entries) {
    if (entry.isDir()) {
      if (recursive) CollectFiles(entry.absoluteFilePath(), extension, recursive, files);
    } else if (entry.fileName().endsWith(extension, Qt::CaseInsensitive) &&
               entry.fileName().size() > extension.size()) {
      files->append(entry.absoluteFilePath());
    }
  }
}

bool IsLineBreak(QChar c) { return c == QLatin1Char('\n') || c == QLatin1Char('\r'); }
}  // namespace

QStringList TFindInFiles::FilesInFolder(const QString& folder, const QString& extension, bool recursive) {
  QStringList files;
  if (folder.isEmpty() || extension.isEmpty() || !QFileInfo(folder).isDir()) return files;
  CollectFiles(QDir(folder).absolutePath(), extension, recursive, &files);
  return files;
}

void TFindInFiles::SearchText(const QString& file, QStringView text, const TTextSearch& engine,
                              QList<trSearchFound>* hits) {
  // Line numbers are counted on the way, from one hit to the next.
  qsizetype counted = 0;   // line breaks are counted up to here
  int line = 1;
  qsizetype lineStart = 0;
  qsizetype pos = 0;
  while (true) {
    const TTextMatch m = engine.FindForward(text, pos);
    if (!m.IsValid()) break;
    // Only the stretch since the previous hit is scanned, so counting stays linear over the text.
    // A "\r\n" pair counts once, at its '\n', and a lone '\r' counts as a break.
    for (qsizetype i = counted; i < m.Start; ++i) {
      const QChar c = text[i];
      if (c == QLatin1Char('\n') || (c == QLatin1Char('\r') && (i + 1 >= text.size() || text[i + 1] != QLatin1Char('\n')))) {
        ++line;
        lineStart = i + 1;
      }
    }
    counted = m.Start;
    qsizetype lineEnd = m.Start;
    while (lineEnd < text.size() && !IsLineBreak(text[lineEnd])) ++lineEnd;
    hits->append({file, text.mid(lineStart, lineEnd - lineStart).toString(),
                  static_cast<int>(m.Start - lineStart + 1), line});
    pos = m.End();
  }
}

QList<trSearchFound> TFindInFiles::Search(const QStringList& files, const TTextSearch& engine,
                                          const TOpenText& openText, int fallbackEncoding) {
  QList<trSearchFound> hits;
  if (!engine.IsReady()) return hits;
  // The texts of open documents are taken here, on the caller's thread;
  // the other files are read and searched on every processor at once.
  QList<QString> texts(files.size());
  QList<bool> open(files.size(), false);
  for (qsizetype i = 0; i < files.size(); ++i) open[i] = openText && openText(files.at(i), &texts[i]);
  QList<QList<trSearchFound>> perFile(files.size());
  std::atomic<qsizetype> next{0};
  auto work = [&] {
    // Each post-increment of the atomic counter hands an index to exactly one thread.
    for (qsizetype i = next++; i < files.size(); i = next++) {
      const QString text = open.at(i) ? texts.at(i) : TEncodedText::ReadTextFile(files.at(i), fallbackEncoding).Text;
      SearchText(files.at(i), text, engine, &perFile[i]);
    }
  };
  QThreadPool pool;
  // About one worker per 8 files, capped by the processor count: 20 files give 2 workers, and 3
  // files give 1, so only the caller searches.
  const int workers = qBound(1, QThread::idealThreadCount(), static_cast<int>(qMax<qsizetype>(1, files.size() / 8)));
  for (int w = 1; w < workers; ++w) pool.start(work);
  work();
  // Must finish before perFile is read and before the references captured by the lambda go out of
  // scope.
  pool.waitForDone();
  for (QList<trSearchFound>& found : perFile) hits.append(std::move(found));
  return hits;
}

/*
 * Manages each file resource item's working file (CurFile) and last saved file (SavedFile) in the
 * resource folder, where files are named by the item's ID. Changes never delete a saved file
 * outright: MarkTemp renames it with .stmp, and a working copy set aside gets .ctmp. CommitFiles
 * makes every current file the saved one and deletes the .stmp files; RollbackFiles deletes
 * working files that differ from the saved ones and renames each .stmp file back. Reading a
 * project attaches existing files as they are and keeps the element's attributes for items whose
 * file is missing.
 */
#include "resources/uKelFileRes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "shell/uAppContext.h"
#include "shell/uProjectFolders.h"

namespace {

// Extension with its dot, case kept; empty when the name has none.
QString DotExt(const QString& path) {
  const QString name = QFileInfo(path).fileName();
  const int dot = name.lastIndexOf('.');
  // Only the last dot counts, and the directory part is ignored; for example, "a/b.Png" gives
  // ".Png" and "x.tar.gz" gives ".gz".
  return dot < 0 ? QString() : name.mid(dot);
}

QString FolderOf(const QString& path) {
  const QString folder = QFileInfo(path).path();
  // QFileInfo::path of a bare name is ".", so "x.png" gives "./".
  return folder.endsWith('/') ? folder : folder + '/';
}

bool SamePath(const QString& a, const QString& b) {
  // The names are compared as absolute paths, so a relative and an absolute name of the same file
  // match; the comparison is case-sensitive.
  return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

bool CopyOver(const QString& source, const QString& target) {
  // QFile::copy and QFile::rename do not replace an existing file, so the target is removed first.
  if (QFileInfo::exists(target)) QFile::remove(target);
  return QFile::copy(source, target);
}

bool MoveOver(const QString& source, const QString& target) {
  if (QFileInfo::exists(target)) QFile::remove(target);
  return QFile::rename(source, target);
}

}  // namespace

QString MarkTemp(const QString& file, const QString& suffix) {
  // An empty name, or one that is not a file, gives an empty string; callers store that, so the
  // item ends up with no saved file.
  if (file.isEmpty() || !QFileInfo(file).isFile()) return QString();
  // A name that already carries the suffix, in any case such as "a.STMP", is returned as it is, so
  // marking twice adds no second suffix.
  if (DotExt(file).toLower() == suffix) return file;
  const QString marked = file + suffix;
  MoveOver(file, marked);
  return marked;
}

// ---------------------------------------------------------------- item

bool TKelFileResItem::CopyInFile(const QString& source, const QString& folder) {
  // Any reference kept from reading is dropped, because the item now gets a real file.
  FKept.clear();
  // The saved file is only set aside, not deleted, so RollbackFiles can bring it back.
  SavedFile = MarkTemp(SavedFile, QStringLiteral(".stmp"));
  // The old working file is deleted unless it is the source being copied in.
  if (!CurFile.isEmpty() && QFileInfo(CurFile).isFile() && !SamePath(CurFile, source))
    QFile::remove(CurFile);
  CurFile = folder + IDText() + DotExt(source);
  // Copying a file onto itself is skipped and reported as false.
  if (SamePath(CurFile, source)) return false;
  return CopyOver(source, CurFile);
}

bool TKelFileResItem::AttachFile(const QString& path) {
  const bool exists = !path.isEmpty() && QFileInfo(path).isFile();
  // Both names point at the same existing file, so the item starts out unchanged since the last
  // save.
  SavedFile = exists ? path : QString();
  CurFile = SavedFile;
  SetEmpty(!exists);
  return exists;
}

bool TKelFileResItem::Clear() {
  FKept.clear();
  const bool wasFilled = TKelResItem::Clear();
  SavedFile = MarkTemp(SavedFile, QStringLiteral(".stmp"));
  if (!CurFile.isEmpty()) {
    if (QFileInfo(CurFile).isFile()) QFile::remove(CurFile);
    CurFile.clear();
  }
  return wasFilled;
}

void TKelFileResItem::ExportTo(const QString& folder) const {
  if (CurFile.isEmpty() || !QFileInfo(CurFile).isFile()) return;
  CopyOver(CurFile, folder + QFileInfo(CurFile).fileName());
}

QString TKelFileResItem::CurFileName() const {
  return Empty() ? QString() : QFileInfo(CurFile).fileName();
}

QString TKelFileResItem::CurFileExt() const {
  return Empty() ? QString() : DotExt(CurFile).mid(1).toLower();
}

// ---------------------------------------------------------------- collection

void TKelFileRes::ExchangeItems(TKelResItem* a, TKelResItem* b) {
  // The base exchange runs first, so IDText already gives each item its new ID when the new names
  // are built.
  TKelRes::ExchangeItems(a, b);
  TKelFileResItem* items[2] = {static_cast<TKelFileResItem*>(a),
                               static_cast<TKelFileResItem*>(b)};
  QString oldCur[2], newName[2];
  // Set every old name aside first ...
  for (int i = 0; i < 2; ++i) {
    // Both items are renamed out of the way before either new name is written, because each item's
    // new name may be the other's old one, as when 3.png and 7.png swap.
    TKelFileResItem* item = items[i];
    const QString oldSaved = item->SavedFile;
    oldCur[i] = item->CurFile;
    // For example, an item that now has ID 7 and whose working file was res/3.png gets res/7.png.
    newName[i] = oldCur[i].isEmpty() ? QString()
                                     : FolderOf(oldCur[i]) + item->IDText() + DotExt(oldCur[i]);
    item->SavedFile = MarkTemp(item->SavedFile, QStringLiteral(".stmp"));
    // A working copy that differs from the saved file is marked .ctmp so it can be moved later.
    // When both are the same file, the single .stmp rename covers both.
    if (oldCur[i] != oldSaved)
      item->CurFile = MarkTemp(item->CurFile, QStringLiteral(".ctmp"));
    else
      item->CurFile = item->SavedFile;
  }
  // ... then make the new names: a working copy moves, a set-aside saved
  // file is copied (it stays for a rollback).
  for (int i = 0; i < 2; ++i) {
    TKelFileResItem* item = items[i];
    if (oldCur[i].isEmpty()) continue;
    const QString from = item->CurFile;
    if (!from.isEmpty()) {
      if (from.endsWith(QLatin1String(".ctmp"), Qt::CaseInsensitive))
        MoveOver(from, newName[i]);
      else
        CopyOver(from, newName[i]);
    }
    // CurFile takes the new name even when there was no file to move or copy.
    item->CurFile = newName[i];
  }
}

TKelFileResItem* TKelFileRes::AddFromFile(const QString& source, const QString& folder,
                                          int startID, bool reuseEmpty) {
  // The search starts at index startID - 1; for example, startID 5 searches from the fifth item
  // onward.
  if (startID <= 0) startID = 1;
  TKelFileResItem* item = nullptr;
  if (reuseEmpty) {
    for (int i = startID - 1; i < Count() && !item; ++i)
      if (Item(i)->Empty()) item = FileItem(i);
  }
  if (!item) {
    while (Count() < startID - 1) AppendBlank();
    item = NewItem();
    AddItem(item);
  }
  // Whether the cell had pictures loaded is read before the file is assigned.
  const bool inView = item->HasBitmap();
  if (AssignFile(item, source, folder) && !inView) {
    // Out of view the cell keeps no pictures; the canvas reloads it.
    item->FreeBitmap();
    item->FreeSourceImage();
  }
  SelectItem(item);
  return item;
}

TKelFileResItem* TKelFileRes::AddFromProject(const QString& path) {
  TKelFileResItem* item = NewItem();
  AddItem(item);
  item->AttachFile(path);
  return item;
}

QString TKelFileRes::ResFolder() const { return ProjectSubDir(ProjectDir(), SubFolder(), true); }

void TKelFileRes::BeginReading(const QString& projectDir) {
  FReadFolder = ProjectSubDir(projectDir, SubFolder(), true);
}

TKelResItem* TKelFileRes::ReadElement(TResElement& element, bool&) {
  // Only the file-name part: a resource file never points outside the
  // project's folder of its kind.
  const QString file = QFileInfo(element.Text(Kind().FileAttr.toLatin1().constData())).fileName();
  TKelFileResItem* item = AddFromProject(file.isEmpty() ? QString() : FReadFolder + file);
  // A named file that did not attach leaves the item empty, and the element's attributes other
  // than ID are kept with it.
  if (!file.isEmpty() && item->Empty()) {
    QList<QPair<QString, QString>> kept = element.Attributes();
    kept.removeIf([](const QPair<QString, QString>& a) { return a.first == QLatin1String("ID"); });
    item->KeepReference(kept);
  }
  return item;
}

void TKelFileRes::CommitFiles() {
  for (TKelResItem* item : Items()) {
    auto* f = static_cast<TKelFileResItem*>(item);
    // Every working file becomes the saved one before the set-aside .stmp files are deleted.
    f->SavedFile = f->CurFile;
  }
  const QString folder = ResFolder();
  // With no resource folder there is nothing on disk to clean up.
  if (folder.isEmpty()) return;
  const QDir dir(folder);
  for (const QString& name : dir.entryList({QStringLiteral("*.stmp")}, QDir::Files))
    QFile::remove(dir.filePath(name));
}

void TKelFileRes::RollbackFiles() {
  for (TKelResItem* item : Items()) {
    auto* f = static_cast<TKelFileResItem*>(item);
    if (!f->CurFile.isEmpty() && f->CurFile != f->SavedFile && QFileInfo(f->CurFile).isFile())
      QFile::remove(f->CurFile);
  }
  const QString folder = ResFolder();
  if (folder.isEmpty()) return;
  const QDir dir(folder);
  for (const QString& name : dir.entryList({QStringLiteral("*.stmp")}, QDir::Files)) {
    const QString marked = dir.filePath(name);
    // Cutting the last 5 characters drops ".stmp"; for example, "4.png.stmp" becomes "4.png" and
    // replaces any file with that name.
    MoveOver(marked, marked.left(marked.size() - 5));
    QCoreApplication::processEvents();
  }
}

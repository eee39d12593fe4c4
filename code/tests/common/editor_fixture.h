#pragma once
// The code editor window on a throw-away program folder holding a copy of
// the shipped "Edit/" folder, with a message recorder and file choosers
// that answer from the test.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

#include "editor/ui/uDocument.h"
#include "editor/ui/uDocumentFactory.h"
#include "editor/ui/uFrmMainEdit.h"
#include "shell/uAppContext.h"
#include "shell/uMessages.h"
#include "common/copy_tree.h"

// File choosers that give what the test put in.
class TTestFileDialogs : public TEditorFileDialogs {
 public:
  QStringList OpenFiles(QWidget*, const QString&, const QString&) override { return OpenAnswer; }
  QString SaveFile(QWidget*, const QString& path, const QString&, int* selectedFilter) override {
    SaveAskedWith = path;
    if (selectedFilter) *selectedFilter = SaveFilter;
    return SaveAnswer;
  }
  QString Folder(QWidget*, const QString&) override { return FolderAnswer; }

  QStringList OpenAnswer;
  QString SaveAnswer;
  int SaveFilter = 0;
  QString SaveAskedWith;
  QString FolderAnswer;
};

class TEditorFixture {
 public:
  TEditorFixture() {
    program = QDir(tmp.path()).absolutePath() + "/program/";
    work = QDir(tmp.path()).absolutePath() + "/work/";
    QDir().mkpath(work);
    CopyTree(qEnvironmentVariable("QX_PROGRAM_SOURCE") + "/Edit", program + "Edit");
    SetProgramDir(program);
    window = std::make_unique<TfrmMain_edit>();
    auto owned = std::make_unique<TTestFileDialogs>();
    dialogs = owned.get();
    window->SetFileDialogs(std::move(owned));
  }
  ~TEditorFixture() { window.reset(); }

  TDocumentFactory& Docs() const { return window->Documents(); }
  TDocument* Current() const { return window->CurrentDocument(); }

  QString Write(const QString& name, const QByteArray& bytes) const {
    const QString path = work + name;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    return path;
  }
  static QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  // Opens the file and gives its document.
  TDocument* Open(const QString& path) const { return window->OpenFile(path) ? Current() : nullptr; }

    QTemporaryDir tmp;
  QString program, work;
  TScopedScriptedMessages messages;
  std::unique_ptr<TfrmMain_edit> window;
  TTestFileDialogs* dialogs = nullptr;
};

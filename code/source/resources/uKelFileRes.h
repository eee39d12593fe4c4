#pragma once
// Resource kinds whose items own a file in the project (images and voices).
// Resource N's file is N padded to five digits plus the extension of the
// file it came from. A change that would destroy the content of the last
// save sets the saved file aside under ".stmp" instead; saving deletes the
// set-aside files, closing without saving puts them back.
#include "resources/uKelRes.h"

// Moves `file` aside to `file` + `suffix` (".stmp" or ".ctmp") and returns
// the new name; returns `file` unchanged when it already ends in `suffix`
// and an empty path when it is empty or does not exist.
QString MarkTemp(const QString& file, const QString& suffix);

class TKelFileResItem : public TKelResItem {
 public:
  QString SavedFile;  // content as of the last save or open (".stmp" once set aside)
  QString CurFile;    // current content; empty for an empty item

  // Copies `source` into `folder` as this item's file, setting the saved
  // file aside first. False when the source is the item's own file or the
  // copy fails.
  bool CopyInFile(const QString& source, const QString& folder);
  // Attaches the item to a file of the project (resource file reading):
  // both paths become `path` when it is a file, else both are emptied.
  // Returns whether the file exists. Kinds add what a fresh file gives.
  virtual bool AttachFile(const QString& path);
  // Keeps the element of a file that is missing (see KeptReference).
  void KeepReference(const QList<QPair<QString, QString>>& attributes) { FKept = attributes; }
  const QList<QPair<QString, QString>>* KeptReference() const override {
    return FKept.isEmpty() ? nullptr : &FKept;
  }
  // Empties the item and its files (the saved file is set aside).
  bool Clear() override;
  // Copies the current file into `folder` (overwriting); nothing for an
  // item without a file.
  void ExportTo(const QString& folder) const;

  // File-name part of CurFile, and its extension without the dot, lower
  // case; both empty while the item is Empty.
  QString CurFileName() const;
  QString CurFileExt() const;

 private:
  QList<QPair<QString, QString>> FKept;  // dropped when the item takes a file or is cleared
};

class TKelFileRes : public TKelRes {
 public:
  using TKelRes::TKelRes;

  // The project's folder of this kind, relative to a project folder
  // ("assets/bmp/"), and as a path in the open project (created when missing).
  virtual QString SubFolder() const = 0;
  QString ResFolder() const;

  // Swaps the items and their files: every old name is set aside before a
  // new one is made, so two items can swap names with the same extension.
  void ExchangeItems(TKelResItem* a, TKelResItem* b) override;

  // Adds a file as a resource: into the first empty item at or after
  // startID when reuseEmpty is set, else into a new item with ID
  // max(Count + 1, startID). The item is added to the selection.
  TKelFileResItem* AddFromFile(const QString& source, const QString& folder, int startID,
                               bool reuseEmpty);
  // Appends an item attached to an existing project file.
  TKelFileResItem* AddFromProject(const QString& path);

  // Reading the resource file: an item for the element's file, looked up
  // only in the kind's folder. A file that is missing leaves the item empty
  // but keeps the element's reference (see KeptReference), so that the
  // next save writes it back and the next open finds the file again.
  void BeginReading(const QString& projectDir) override;
  TKelResItem* ReadElement(TResElement& element, bool& repaired) override;

  void CommitFiles() override;
  void RollbackFiles() override;

  TKelFileResItem* FileItem(int index) const { return static_cast<TKelFileResItem*>(Item(index)); }

  // The kind's assign (copy and load); returns whether it loaded.
  virtual bool AssignFile(TKelFileResItem* item, const QString& source, const QString& folder) = 0;

 protected:
  virtual TKelFileResItem* NewItem() = 0;

 private:
  QString FReadFolder;  // the kind's folder in the project being read
};

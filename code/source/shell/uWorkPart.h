#pragma once
// The contract of the four work parts of a project (the scene and the image,
// text and voice resources). The project commands drive them in a fixed
// order; each returns true on success and has reported its own failure
// otherwise. The IDE's work windows implement it, and so do the window-free
// parts the command-line tool uses.
#include <QString>

class TWorkPart {
 public:
  virtual ~TWorkPart() = default;
  virtual bool NewProject() = 0;
  virtual bool OpenProject(const QString& folder) = 0;  // folder ends with "/"
  virtual bool SaveProject() = 0;
  virtual bool CloseProject() = 0;
  virtual bool BuildOutput() = 0;
  virtual void CommitEdits() {}
  virtual bool IsEdited() const = 0;
};

#pragma once
// The scene's XML files in the project's "save/" folder: "Project.xml" (the
// project and its groups) and one "LayerNNNNN.xml" per layer (the layer and
// its spirits). Which properties, options and events are written and read is
// decided by the class descriptions' Save lists, so every object is stored
// as the same three Name/Value lists.
//
// This class carries the model side of the scene designer's new, open, save
// and close: wait window, disabled windows and messages included; the design
// window adds its companion windows around it.
//
// Opening never duplicates, renumbers or deletes what the files hold. What
// cannot be loaded (a layer file without a usable layer ID, a spirit whose ID
// is refused, a value a setter refuses) is left out and reported once, by
// file and ID, and the rest loads. A second file of a layer that is already
// loaded is moved aside into "save/Unloaded/"; a file with content that could
// not be loaded stays where it is until a save would overwrite or remove it,
// and is then moved aside instead.
//
// Saving writes the new files into "save/.saving/" first, then a list of what
// completes the save (files to move into place, old ones to remove or move
// aside), and only then changes "save/" itself. An open that finds a complete
// list finishes that save; one that finds the files without the list moves
// them aside: the folder always holds one complete set of scene files.
#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <stdexcept>

#include "model/uKelLoadReport.h"

class TKelProject;
class TKelUI;
class TKelXmlWriter;
class TKelLayer;
class TKelControl;

// File of the project and its groups, and file of one layer (the ID padded
// with zeros to five digits), for a project folder ending with "/".
QString ProjectXmlPath(const QString& projectDir);
QString LayerXmlPath(const QString& projectDir, int layerId);
// The file name alone ("Layer00003.xml").
QString LayerXmlName(int layerId);
// The one message after an open that had to resize spirits to their
// resources (Resource size mode): the text and the spirits' IDs.
QStringList LoadAdjustedLines(const QList<int>& spiritIds);

// Writes one object's block (PropertyList, OptionList, EventList, as its
// class's Save lists name them) exactly as the scene files hold it; the
// clipboard block of copied spirits is made of these.
void WriteSceneObjectBlock(TKelXmlWriter& writer, const TKelUI& object);

// A scene file that cannot be read: ends the open.
class TSceneFileError : public std::runtime_error {
 public:
  explicit TSceneFileError(const QString& what) : std::runtime_error(what.toStdString()) {}
};

class TKelSceneFile {
 public:
  explicit TKelSceneFile(TKelProject& project) : FProject(project) {}

  // ---- the four project operations (false after their message was shown)

  // Names the reset project after the first free "<prefix>N" of projectsDir
  // and gives it the default sizes of the local settings.
  bool NewProject(const QString& projectsDir);
  // Reads "save/" of projectDir into the (reset) project.
  bool OpenProject(const QString& projectDir);
  // Writes the files of edited objects; removes files of layers that no
  // longer exist. Objects written are no longer marked edited.
  bool SaveProject(const QString& projectDir);
  // Frees every layer, group and spirit.
  bool CloseProject();

  // Set during an open when a question answered then changed an object, or
  // the files had to be corrected (a file under another layer's name, a
  // spirit without a layer): the project then stays edited so that the next
  // save writes the correction.
  bool LoadChanged() const { return FLoadChanged; }
  // What the last open could not load (already shown once).
  const TKelLoadReport& LoadReport() const { return FReport; }

  // ---- documents (used by the operations above, tests and tools)

  // The file contents, indented UTF-8 XML.
  QByteArray ProjectXml() const;
  QByteArray LayerXml(const TKelLayer& layer) const;
  // Sets the Value of the project's "Name" property in Project.xml; false
  // when the file cannot be read, has no such property or cannot be written.
  static bool PatchProjectXmlName(const QString& file, const QString& name);

 private:
  void ClearEditedFlags();

  TKelProject& FProject;
  bool FLoadChanged = false;
  TKelLoadReport FReport;
  // The files of "save/" (by name) that hold exactly what the scene holds of
  // them: read completely by the last open, or written since. Only these
  // may be overwritten or removed by a save; any other file in the way is
  // moved aside.
  QSet<QString> FCompleteFiles;
};

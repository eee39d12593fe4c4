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
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <stdexcept>
#include <vector>

class QXmlStreamWriter;
class TKelProject;
class TKelUI;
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

// A scene file that cannot be read: ends the open.
class TSceneFileError : public std::runtime_error {
 public:
  explicit TSceneFileError(const QString& what) : std::runtime_error(what.toStdString()) {}
};

// One element of a scene file as read: its name, attributes and child
// elements (text content is not used by scene files).
struct TSceneXmlElement {
  QString Name;
  QList<QPair<QString, QString>> Attributes;
  std::vector<TSceneXmlElement> Children;

  QString Attribute(const QString& name) const;
  const QString* AttributePtr(const QString& name) const;  // null when absent
  // The first child element of that name, or null.
  const TSceneXmlElement* FirstChild(const QString& name) const;
};

// The Name/Value children of one list element (PropertyList and the like),
// looked up by name; the first child of a name wins.
class TScenePairs {
 public:
  TScenePairs() = default;
  TScenePairs(const TSceneXmlElement* list, const QString& tag);
  // The Value of the child of that name, or null when there is none.
  const QString* Find(const QString& name) const;
  bool contains(const QString& name) const { return Find(name) != nullptr; }
  QString value(const QString& name) const {
    const QString* v = Find(name);
    return v ? *v : QString();
  }

 private:
  QList<const TSceneXmlElement*> FItems;
};

// Reads a whole scene file; raises TSceneFileError when it cannot be read or
// is not well-formed XML.
TSceneXmlElement ReadSceneXml(const QString& path);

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

  // Set during an open when the files had to be corrected (spirits resized
  // to their resources, renumbered objects, renamed files): the project then
  // stays edited so that the next save writes it back.
  bool LoadChanged() const { return FLoadChanged; }

  // ---- documents (used by the operations above, tests and tools)

  // PropertyList, OptionList and EventList of an object from its Save lists.
  static void WriteObjectBlock(QXmlStreamWriter& writer, const TKelUI& object);
  // The file contents, indented UTF-8 XML.
  QByteArray ProjectXml() const;
  QByteArray LayerXml(const TKelLayer& layer) const;
  // Sets the Value of the project's "Name" property in Project.xml; false
  // when the file cannot be read, has no such property or cannot be written.
  static bool PatchProjectXmlName(const QString& file, const QString& name);

 private:
  // What a spirit's relation needs once every spirit exists.
  struct TDeferredRelation {
    QPointer<TKelControl> Control;
    QString Name;       // "CoordParentID" or "SizeParentID"
    QString Value;
    QList<QPair<QString, QString>> Relative;  // the relative values to re-apply afterwards
  };

  void ReadObjectBlock(const TSceneXmlElement& element, TKelUI& object);
  void AssignProperty(TKelUI& object, const QString& name, const QString& value,
                      const TScenePairs& fileValues);
  bool DeferRelation(TKelUI& object, const QString& name, const QString& value,
                     const TScenePairs& fileValues);
  void ReadProjectFile(const QString& projectDir, TSceneXmlElement& root);
  void ReadLayerFile(const QString& path);
  void ReadSpirit(const TSceneXmlElement& element, TKelLayer& fileLayer);
  void ReadGroups(const TSceneXmlElement& projectRoot);
  void ResolveDeferredRelations();
  void ClearEditedFlags();
  void WriteLayerFiles(const QString& projectDir, const QString& waitText);
  void DeleteStaleLayerFiles(const QString& saveDir);

  TKelProject& FProject;
  bool FLoadChanged = false;
  QList<TDeferredRelation> FDeferred;
  // While a layer file is read: its own layer ID and the one it was given instead.
  int FRenumberedFrom = 0, FRenumberedTo = 0;
};

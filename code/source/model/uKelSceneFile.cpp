#include "model/uKelSceneFile.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "model/uKelGroup.h"
#include "model/uKelLayer.h"
#include "model/uKelProject.h"
#include "model/uKelSpirit.h"
#include "model/uSettingSpirit.h"
#include "shell/uAppContext.h"
#include "shell/uBusyHooks.h"
#include "shell/uFileHelpers.h"
#include "shell/uMessages.h"
#include "shell/uSettingLanguage.h"
#include "shell/uSettingLocal.h"
#include "shell/uSettingVersion.h"

namespace {

const QString kPropertyList = QStringLiteral("PropertyList");
const QString kOptionList = QStringLiteral("OptionList");
const QString kEventList = QStringLiteral("EventList");
const QString kProperty = QStringLiteral("Property");
const QString kOption = QStringLiteral("Option");
const QString kEvent = QStringLiteral("Event");
const QString kName = QStringLiteral("Name");
const QString kValue = QStringLiteral("Value");
const QString kCoordParentID = QStringLiteral("CoordParentID");
const QString kSizeParentID = QStringLiteral("SizeParentID");

QString SaveFolder(const QString& projectDir) {
  return IncludeTrailingSlash(projectDir) + QStringLiteral("save/");
}

TScenePairs ReadPairs(const TSceneXmlElement& element, const QString& list, const QString& tag) {
  return TScenePairs(element.FirstChild(list), tag);
}

// XML 1.0 has no place for most control characters; a value holding one
// would make the whole file unreadable, so they are left out.
QString XmlSafe(const QString& text) {
  for (QChar c : text)
    if (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r')) {
      QString clean;
      for (QChar d : text)
        if (d.unicode() >= 0x20 || d == QLatin1Char('\t') || d == QLatin1Char('\n') || d == QLatin1Char('\r'))
          clean += d;
      return clean;
    }
  return text;
}

void WritePair(QXmlStreamWriter& w, const QString& tag, const QString& name, const QString& value) {
  w.writeEmptyElement(tag);
  w.writeAttribute(kName, name);
  w.writeAttribute(kValue, XmlSafe(value));
}

// Element and attribute names repeat thousands of times in a scene file:
// the common ones share one string instead of each taking its own copy.
QString SharedName(QStringView name) {
  static const QString known[] = {kProperty, kName, kValue, kOption, kEvent, kPropertyList,
                                  kOptionList, kEventList, QStringLiteral("Spirit")};
  for (const QString& k : known)
    if (name == k) return k;
  return name.toString();
}

// Scene files are a few levels deep; anything far deeper is not one, and
// following it would only exhaust the stack.
constexpr int kMaxDepth = 32;

TSceneXmlElement ReadElement(QXmlStreamReader& reader, int depth = 0) {
  TSceneXmlElement element;
  if (depth > kMaxDepth) {
    reader.raiseError(QStringLiteral("elements nested too deeply"));
    return element;
  }
  element.Name = SharedName(reader.name());
  const QXmlStreamAttributes attributes = reader.attributes();
  element.Attributes.reserve(attributes.size());
  for (const QXmlStreamAttribute& a : attributes)
    element.Attributes.append({SharedName(a.name()), a.value().toString()});
  while (!reader.hasError() && reader.readNextStartElement())
    element.Children.push_back(ReadElement(reader, depth + 1));
  return element;
}

void WriteXml(const QByteArray& bytes, const QString& path) {
  QString error;
  if (!WriteFileAtomic(path, bytes, &error)) throw TSceneFileError(path + QStringLiteral(": ") + error);
}

// Starts a scene file: declaration and root element with its two attributes.
void BeginFile(QXmlStreamWriter& w, const QString& root, const QString& versionAttr) {
  w.setAutoFormatting(true);
  w.setAutoFormattingIndent(2);
  w.writeStartDocument(QStringLiteral("1.0"));
  w.writeStartElement(root);
  w.writeAttribute(versionAttr, App().Version ? App().Version->GetVersion() : QString());
  w.writeAttribute(QStringLiteral("SaveTime"), NowText());
}

// Values read from the files (or made for a new project) hold the user's
// earlier choices: setters neither question nor refuse the project name.
class TProjectLoading {
 public:
  explicit TProjectLoading(TKelProject& project) : FProject(project) { project.SetLoading(true); }
  ~TProjectLoading() { FProject.SetLoading(false); }

 private:
  TKelProject& FProject;
};

// The wait window and the disabled windows of one operation, undone also on failure.
class TBusyScope {
 public:
  ~TBusyScope() {
    CloseWait();
    EnableWindows();
  }
  TBusyScope() { DisableWindows(); }
};

// Canvas rebuilding held back; switched on again (which rebuilds), also
// when reading failed.
class TRebuildHeld {
 public:
  explicit TRebuildHeld(TKelProject& project) : FProject(project) { project.SetAutoRebuild(false); }
  ~TRebuildHeld() { FProject.SetAutoRebuild(true); }

 private:
  TKelProject& FProject;
};

}  // namespace

QStringList LoadAdjustedLines(const QList<int>& spiritIds) {
  QStringList ids;
  for (int id : spiritIds) ids << QString::number(id);
  return {KelMsgText(QStringLiteral("Msg_LoadSizeAdjusted")), QStringLiteral("ID: ") + ids.join(QStringLiteral(", "))};
}

QString ProjectXmlPath(const QString& projectDir) {
  return SaveFolder(projectDir) + QStringLiteral("Project.xml");
}

QString LayerXmlName(int layerId) {
  return QStringLiteral("Layer%1.xml").arg(layerId, 5, 10, QLatin1Char('0'));
}

QString LayerXmlPath(const QString& projectDir, int layerId) {
  return SaveFolder(projectDir) + LayerXmlName(layerId);
}

// ---------------------------------------------------------------- writing

const QString* TSceneXmlElement::AttributePtr(const QString& name) const {
  for (const auto& a : Attributes)
    if (a.first == name) return &a.second;
  return nullptr;
}

QString TSceneXmlElement::Attribute(const QString& name) const {
  const QString* value = AttributePtr(name);
  return value ? *value : QString();
}

TScenePairs::TScenePairs(const TSceneXmlElement* list, const QString& tag) {
  if (!list) return;
  FItems.reserve(int(list->Children.size()));
  for (const TSceneXmlElement& e : list->Children)
    if (e.Name == tag) FItems.append(&e);
}

const QString* TScenePairs::Find(const QString& name) const {
  // A plain scan: lists are short, and a file written here holds them in
  // the order they are asked for.
  static const QString empty;
  for (const TSceneXmlElement* e : FItems) {
    const QString* n = e->AttributePtr(kName);
    if (n && *n == name) {
      const QString* v = e->AttributePtr(kValue);
      return v ? v : &empty;
    }
  }
  return nullptr;
}

const TSceneXmlElement* TSceneXmlElement::FirstChild(const QString& name) const {
  for (const TSceneXmlElement& child : Children)
    if (child.Name == name) return &child;
  return nullptr;
}

TSceneXmlElement ReadSceneXml(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw TSceneFileError(path + QStringLiteral(": cannot read"));
  const QByteArray bytes = file.readAll();
  QXmlStreamReader reader(bytes);
  TSceneXmlElement root;
  if (reader.readNextStartElement()) root = ReadElement(reader);
  while (!reader.atEnd() && !reader.hasError()) reader.readNext();  // nothing may follow the root
  if (reader.hasError() || root.Name.isEmpty())
    throw TSceneFileError(QStringLiteral("%1:%2: %3")
                              .arg(path)
                              .arg(reader.lineNumber())
                              .arg(reader.hasError() ? reader.errorString() : QStringLiteral("no root element")));
  return root;
}

void TKelSceneFile::WriteObjectBlock(QXmlStreamWriter& w, const TKelUI& object) {
  const TSettSpir_Class* desc = object.ClassDesc();
  w.writeStartElement(kPropertyList);
  if (desc)
    for (const TSettSpir_Save_Property& entry : desc->Save.PropList)
      WritePair(w, kProperty, entry.Name, GetPublishedPropertyText(&object, entry.Name));
  w.writeEndElement();
  w.writeStartElement(kOptionList);
  if (desc)
    for (const QString& name : desc->Save.OptiList) WritePair(w, kOption, name, object.OptionValue(name));
  w.writeEndElement();
  w.writeStartElement(kEventList);
  if (desc)
    for (const QString& name : desc->Save.EventList) WritePair(w, kEvent, name, object.EventValue(name));
  w.writeEndElement();
}

QByteArray TKelSceneFile::ProjectXml() const {
  QByteArray bytes;
  QXmlStreamWriter w(&bytes);
  BeginFile(w, QStringLiteral("Project"), QStringLiteral("SoftVersion"));
  WriteObjectBlock(w, FProject);
  w.writeStartElement(QStringLiteral("GroupList"));
  for (TKelGroup* group : FProject.GroupTable()) {
    if (!group) continue;
    w.writeStartElement(QStringLiteral("Group"));
    WriteObjectBlock(w, *group);
    w.writeEndElement();
  }
  w.writeEndElement();
  w.writeEndDocument();
  return bytes;
}

QByteArray TKelSceneFile::LayerXml(const TKelLayer& layer) const {
  QByteArray bytes;
  QXmlStreamWriter w(&bytes);
  BeginFile(w, QStringLiteral("Layer"), QStringLiteral("Version"));
  WriteObjectBlock(w, layer);
  w.writeStartElement(QStringLiteral("SpiritList"));
  for (const TKelControl* spirit : layer.Spirits()) {
    w.writeStartElement(QStringLiteral("Spirit"));
    WriteObjectBlock(w, *spirit);
    w.writeEndElement();
  }
  w.writeEndElement();
  w.writeEndDocument();
  return bytes;
}

bool TKelSceneFile::PatchProjectXmlName(const QString& file, const QString& name) {
  QFile in(file);
  QDomDocument doc;
  if (!in.open(QIODevice::ReadOnly) || !doc.setContent(&in)) return false;
  in.close();
  {
    const QDomElement list = doc.documentElement().firstChildElement(kPropertyList);
    for (QDomElement e = list.firstChildElement(kProperty); !e.isNull();
         e = e.nextSiblingElement(kProperty))
      if (e.attribute(kName) == QLatin1String("Name")) {
        e.setAttribute(kValue, name);
        return WriteXmlFile(doc, file);
      }
  }
  return false;
}

bool TKelSceneFile::SaveProject(const QString& projectDir) {
  try {
    TBusyScope busy;
    const QString text = KelMsgText(QStringLiteral("Wait_SaveUIDesign"));
    ShowProgress(text, FProject.RealLayerCount() + 1);
    StepProgress(text + QLatin1Char(' ') + FProject.Name(), 1);
    const QString projectFile = ProjectXmlPath(projectDir);
    if (FProject.IsEdited() || !QFileInfo::exists(projectFile)) {
      WriteXml(ProjectXml(), projectFile);
      FProject.SetIsEdited(false);
      for (TKelGroup* group : FProject.GroupTable())
        if (group) group->SetIsEdited(false);
    }
    // Layer files are written before stale ones go, so that a failed write
    // never leaves a layer without any file.
    WriteLayerFiles(projectDir, text);
    DeleteStaleLayerFiles(SaveFolder(projectDir));
    return true;
  } catch (const std::exception&) {
    ShowError(QStringList{KelMsgText(QStringLiteral("SavePrjFail_UI"))});
    return false;
  }
}

void TKelSceneFile::WriteLayerFiles(const QString& projectDir, const QString& waitText) {
  for (TKelLayer* layer : FProject.Layers()) {
    StepProgress(waitText + QLatin1Char(' ') + layer->GetShowText().remove(QLatin1Char('*')), 1);
    bool edited = layer->IsEdited();
    for (const TKelControl* spirit : layer->Spirits()) edited = edited || spirit->IsEdited();
    const QString file = LayerXmlPath(projectDir, layer->ID());
    if (!edited && QFileInfo::exists(file)) continue;
    WriteXml(LayerXml(*layer), file);
    layer->SetIsEdited(false);
    for (TKelControl* spirit : layer->Spirits()) spirit->SetIsEdited(false);
  }
}

void TKelSceneFile::DeleteStaleLayerFiles(const QString& saveDir) {
  const QFileInfoList files =
      QDir(saveDir).entryInfoList({QStringLiteral("Layer*.xml")}, QDir::Files | QDir::Hidden);
  for (const QFileInfo& info : files) {
    QString digits = info.fileName();
    digits.remove(QStringLiteral("Layer")).remove(QStringLiteral(".xml"));
    int id = 0;
    const bool number = TryStrToInt(digits, &id) && id > 0;
    // A layer's one file is its canonical name; any other file naming the
    // same layer holds an older state of it and would load as a duplicate.
    const bool current = number && FProject.LayerByID(id) && info.fileName() == LayerXmlName(id);
    if (!current) QFile::remove(info.absoluteFilePath());
  }
}

// ---------------------------------------------------------------- reading

void TKelSceneFile::ReadObjectBlock(const TSceneXmlElement& element, TKelUI& object) {
  const TSettSpir_Class* desc = object.ClassDesc();
  if (!desc) return;
  const TScenePairs props = ReadPairs(element, kPropertyList, kProperty);
  for (const TSettSpir_Save_Property& entry : desc->Save.PropList) {
    if (!entry.NeedAssign) continue;
    if (const QString* value = props.Find(entry.Name)) AssignProperty(object, entry.Name, *value, props);
  }
  const TScenePairs options = ReadPairs(element, kOptionList, kOption);
  for (const QString& name : desc->Save.OptiList)
    if (const QString* value = options.Find(name)) object.SetOptionValue(name, *value);
  const TScenePairs events = ReadPairs(element, kEventList, kEvent);
  for (const QString& name : desc->Save.EventList)
    if (const QString* value = events.Find(name)) object.SetEventValue(name, *value);
}

void TKelSceneFile::AssignProperty(TKelUI& object, const QString& name, const QString& value,
                                   const TScenePairs& fileValues) {
  QString assigned = value;
  // Spirits of a layer that had to take another ID follow their layer.
  if (FRenumberedFrom > 0 && name == QLatin1String("BelongLayerID") &&
      StrToIntDef(value, -1) == FRenumberedFrom)
    assigned = QString::number(FRenumberedTo);
  if (DeferRelation(object, name, assigned, fileValues)) return;
  QStringList refusal;
  switch (SetPublishedProperty(&object, name, assigned, &refusal)) {
    case TSetPropResult::Ok:
    case TSetPropResult::UnknownProperty:  // a description naming no property saves nothing useful
    case TSetPropResult::ReadOnly:
      return;
    case TSetPropResult::Refused:
      // A conflict the setter names (a duplicate ID in two layer files):
      // reported, skipped, and the loading goes on.
      ShowError(refusal);
      return;
    case TSetPropResult::BadValue:
      throw TSceneFileError(QStringLiteral("%1 = \"%2\" is not a value of its type").arg(name, value));
    case TSetPropResult::InvalidValue:
      // A value the object already has needs no assignment (an image spirit
      // without a picture keeps ImgResID 0, which no setter accepts).
      if (GetPublishedPropertyText(&object, name) == assigned) return;
      // Refused by the setter like any value it rejects with its own message:
      // reported, skipped, and the loading goes on.
      ShowError(QStringList{KelMsgText(QStringLiteral("Invalid_PropValue")),
                            QStringLiteral("%1 = %2  ID:%3").arg(name, value).arg(object.ID())});
      return;
  }
}

bool TKelSceneFile::DeferRelation(TKelUI& object, const QString& name, const QString& value,
                                  const TScenePairs& fileValues) {
  const bool coord = name == kCoordParentID;
  if (!coord && name != kSizeParentID) return false;
  auto* control = qobject_cast<TKelControl*>(&object);
  int id = 0;
  if (!control || !TryStrToInt(value, &id) || id <= 0 || FProject.SpiritByID(id)) return false;
  // In Resource size mode the field holds the image resource, not a spirit.
  if (!coord && control->SizeCalcMode() == 2) return false;
  TDeferredRelation relation{control, name, value, {}};
  const QStringList relative = coord ? QStringList{QStringLiteral("CoordRelaX"), QStringLiteral("CoordRelaY")}
                                     : QStringList{QStringLiteral("SizeRelaWidth"), QStringLiteral("SizeRelaHeight")};
  if (const TSettSpir_Class* desc = object.ClassDesc())
    for (const TSettSpir_Save_Property& entry : desc->Save.PropList)
      if (entry.NeedAssign && relative.contains(entry.Name) && fileValues.contains(entry.Name))
        relation.Relative.append({entry.Name, fileValues.value(entry.Name)});
  FDeferred.append(relation);
  return true;
}

void TKelSceneFile::ResolveDeferredRelations() {
  // First every relation, so that a parent that moves afterwards takes its
  // dependants along; then the stored relative values, which place each
  // spirit where the file had it.
  const TScenePairs none;
  for (const TDeferredRelation& r : FDeferred)
    if (r.Control) AssignProperty(*r.Control, r.Name, r.Value, none);
  for (const TDeferredRelation& r : FDeferred)
    if (r.Control)
      for (const auto& pair : r.Relative) AssignProperty(*r.Control, pair.first, pair.second, none);
  FDeferred.clear();
}

void TKelSceneFile::ReadProjectFile(const QString& projectDir, TSceneXmlElement& root) {
  const QString file = ProjectXmlPath(projectDir);
  const bool exists = QFileInfo::exists(file);  // when missing, the reset values stay
  TRebuildHeld rebuild(FProject);
  FProject.SetID(0);
  if (exists) {
    root = ReadSceneXml(file);
    ReadObjectBlock(root, FProject);
  }
  // The project's name is its folder's name, also after a rename outside the program.
  const QString folderName = QFileInfo(QDir::cleanPath(projectDir)).fileName();
  if (FProject.Name() != folderName) {
    FProject.SetName(folderName);
    if (exists) PatchProjectXmlName(file, folderName);
  }
}

void TKelSceneFile::ReadLayerFile(const QString& path) {
  const TSceneXmlElement root = ReadSceneXml(path);
  TKelLayer* layer = FProject.CreateLayer();
  ReadObjectBlock(root, *layer);
  FRenumberedFrom = FRenumberedTo = 0;
  if (layer->ID() <= 0 || FProject.LayerByID(layer->ID()) != layer) {
    // Its ID was refused (taken by another file, or missing): the layer keeps
    // its content under the next free ID instead of being lost.
    FRenumberedFrom = StrToIntDef(ReadPairs(root, kPropertyList, kProperty).value(QStringLiteral("ID")), -1);
    layer->SetID(FProject.NextLayerID());
    if (FProject.LayerByID(layer->ID()) != layer) {
      delete layer;
      throw TSceneFileError(path + QStringLiteral(": no free layer ID"));
    }
    FRenumberedTo = layer->ID();
    FLoadChanged = true;
  }
  if (const TSceneXmlElement* list = root.FirstChild(QStringLiteral("SpiritList")))
    for (const TSceneXmlElement& e : list->Children)
      if (e.Name == QLatin1String("Spirit")) ReadSpirit(e, *layer);
  FRenumberedFrom = FRenumberedTo = 0;
  // A file under another name than its layer's is replaced at the next save.
  if (QFileInfo(path).fileName() != LayerXmlName(layer->ID())) {
    layer->SetIsEdited(true);
    FLoadChanged = true;
  }
}

void TKelSceneFile::ReadSpirit(const TSceneXmlElement& element, TKelLayer& fileLayer) {
  const QString* type = ReadPairs(element, kPropertyList, kProperty).Find(QStringLiteral("SpiritType"));
  if (!type) return;  // not a spirit this program knows how to make
  int code = -1;
  TKelSpirit* spirit = TryStrToInt(*type, &code) ? FProject.CreateSpirit(code) : nullptr;
  if (!spirit) throw TSceneFileError(QStringLiteral("unknown SpiritType \"%1\"").arg(*type));
  ReadObjectBlock(element, *spirit);
  if (spirit->ID() <= 0 || FProject.SpiritByID(spirit->ID()) != spirit) {
    // Its ID was refused (already taken): keep the spirit under a free ID
    // rather than leaving an unnumbered object in the scene.
    spirit->SetID(FProject.NextSpiritID());
    if (FProject.SpiritByID(spirit->ID()) != spirit)
      throw TSceneFileError(QStringLiteral("no free spirit ID"));
    spirit->SetIsEdited(true);
    FLoadChanged = true;
  }
  auto* control = qobject_cast<TKelControl*>(spirit);
  if (control && !control->Layer()) {
    // The file it came from says which layer it is in.
    control->SetBelongLayerID(fileLayer.ID());
    control->SetIsEdited(true);
    FLoadChanged = true;
  }
}

void TKelSceneFile::ReadGroups(const TSceneXmlElement& projectRoot) {
  const TSceneXmlElement* list = projectRoot.FirstChild(QStringLiteral("GroupList"));
  if (!list) return;
  for (const TSceneXmlElement& e : list->Children) {
    if (e.Name != QLatin1String("Group")) continue;
    const QString idText = ReadPairs(e, kPropertyList, kProperty).value(QStringLiteral("ID"));
    TKelGroup* group = FProject.GroupByID(StrToIntDef(idText, 0));
    if (!group) continue;  // no spirit joined it: groups never exist empty
    ReadObjectBlock(e, *group);
    group->SetIsEdited(false);
  }
}

void TKelSceneFile::ClearEditedFlags() {
  for (TKelLayer* layer : FProject.LayerTable())
    if (layer) layer->SetIsEdited(false);
  for (TKelGroup* group : FProject.GroupTable())
    if (group) group->SetIsEdited(false);
  for (TKelSpirit* spirit : FProject.SpiritTable())
    if (spirit) spirit->SetIsEdited(false);
  FProject.SetIsEdited(false);
}

bool TKelSceneFile::OpenProject(const QString& projectDir) {
  FLoadChanged = false;
  FDeferred.clear();
  bool ok = true;
  QList<int> adjusted;
  {
    TBusyScope busy;
    TProjectLoading loading(FProject);
    const QString text = KelMsgText(QStringLiteral("Wait_OpenUIDesign"));
    ShowWaiting(text);
    try {
      FProject.Reset();
      SetWaitingText(text + QStringLiteral(" Project.xml"));
      TSceneXmlElement projectRoot;
      ReadProjectFile(projectDir, projectRoot);
      const QFileInfoList files = QDir(SaveFolder(projectDir))
                                      .entryInfoList({QStringLiteral("Layer*.xml")},
                                                     QDir::Files | QDir::Hidden, QDir::Name);
      for (const QFileInfo& info : files) {
        SetWaitingText(text + QLatin1Char(' ') + info.fileName());
        ReadLayerFile(info.absoluteFilePath());
      }
      ResolveDeferredRelations();
      ReadGroups(projectRoot);
      for (const TKelSpirit* spirit : FProject.LoadAdjusted()) adjusted.append(spirit->ID());
      if (!adjusted.isEmpty()) FLoadChanged = true;
      if (!FLoadChanged) ClearEditedFlags();
      FProject.SetCurrentLayer(nullptr);
    } catch (const std::exception&) {
      ok = false;
    }
  }
  FDeferred.clear();
  if (!ok) {
    ShowError(QStringList{KelMsgText(QStringLiteral("OpenPrjFail_UI"))});
    return false;
  }
  if (!adjusted.isEmpty()) ShowMsg(LoadAdjustedLines(adjusted));
  return true;
}

// ---------------------------------------------------------------- new and close

bool TKelSceneFile::NewProject(const QString& projectsDir) {
  try {
    TWindowsDisabled disabled;
    TProjectLoading naming(FProject);
    FProject.Reset();
    {
      TRebuildHeld rebuild(FProject);
      FProject.SetID(0);
      const QString prefix = FProject.PrefixName();
      const QString base = IncludeTrailingSlash(projectsDir);
      int n = 1;
      while (QFileInfo::exists(base + prefix + QString::number(n))) ++n;
      FProject.SetName(prefix + QString::number(n));
      if (const TSettingLocal* local = App().Local) {
        FProject.SetSceneWidth(local->DefaultSceneWidth());
        FProject.SetSceneHeight(local->DefaultSceneHeight());
        FProject.SetScreenWidth(local->DefaultScreenWidth());
        FProject.SetScreenHeight(local->DefaultScreenHeight());
      }
    }
    FProject.SetCurrentLayer(nullptr);
    return true;
  } catch (const std::exception&) {
    ShowError(QStringList{KelMsgText(QStringLiteral("NewPrjFail_UI"))});
    return false;
  }
}

bool TKelSceneFile::CloseProject() {
  try {
    TWindowsDisabled disabled;
    FProject.Reset();
    FProject.SetCurrentLayer(nullptr);
    return true;
  } catch (const std::exception&) {
    ShowError(QStringList{KelMsgText(QStringLiteral("ClosePrjFail_UI"))});
    return false;
  }
}

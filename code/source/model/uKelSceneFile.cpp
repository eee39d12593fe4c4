#include "model/uKelSceneFile.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QVarLengthArray>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <unistd.h>
#include <unordered_map>

#include "model/uKelGroup.h"
#include "model/uKelLayer.h"
#include "model/uKelProject.h"
#include "model/uKelSaveFolder.h"
#include "model/uKelSpirit.h"
#include "model/uKelSpiritKinds.h"
#include "model/uKelXmlReader.h"
#include "model/uKelXmlWriter.h"
#include "model/uSettingSpirit.h"
#include "shell/uAppContext.h"
#include "shell/uBusyHooks.h"
#include "shell/uFileHelpers.h"
#include "shell/uMessages.h"
#include "shell/uSettingLocal.h"
#include "shell/uSettingVersion.h"

namespace {

const QString kCoordParentID = QStringLiteral("CoordParentID");
const QString kSizeParentID = QStringLiteral("SizeParentID");
const QString kProjectFile = QStringLiteral("Project.xml");
// The folder of "save/" a save writes into before it changes anything, and
// the list in it that says the new files are complete.
const QString kStaging = QStringLiteral(".saving");
const QString kSaveList = QStringLiteral("SaveList.txt");

QString SaveFolder(const QString& projectDir) {
  return IncludeTrailingSlash(projectDir) + QStringLiteral("save/");
}

// A file of "save/" as messages name it.
QString Shown(const QString& name) { return QStringLiteral("save/") + name; }

// ---------------------------------------------------------------- files of "save/"

// Writes what is pending for the file system of a folder to the disk.
bool SyncFolder(const QString& folder) {
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  const bool ok = ::syncfs(fd) == 0;
  ::close(fd);
  return ok;
}

bool IsCanonicalLayerName(const QString& name) {
  if (name.size() != 14 || !name.startsWith(QLatin1String("Layer")) || !name.endsWith(QLatin1String(".xml")))
    return false;
  for (int i = 5; i < 10; ++i)
    if (!name[i].isDigit()) return false;
  return true;
}

// The layer files of "save/": those named after a layer ID first, each group
// in name order, so that a copy under another name never takes a layer's
// place before the file that carries the layer's own name.
QFileInfoList LayerFiles(const QString& saveDir) {
  QFileInfoList files = QDir(saveDir).entryInfoList({QStringLiteral("Layer*.xml")},
                                                    QDir::Files | QDir::Hidden, QDir::Name);
  std::stable_partition(files.begin(), files.end(),
                        [](const QFileInfo& f) { return IsCanonicalLayerName(f.fileName()); });
  return files;
}

// ---------------------------------------------------------------- the save list

struct TSaveStep {
  enum TKind { Aside, Write, Remove } Kind;
  QString Name;
};

QByteArray SaveListBytes(const QList<TSaveStep>& steps) {
  static const char* const verbs[] = {"aside ", "write ", "remove "};
  QByteArray out;
  for (const TSaveStep& step : steps) out += verbs[step.Kind] + step.Name.toUtf8() + '\n';
  return out;
}

QList<TSaveStep> ParseSaveList(const QByteArray& bytes) {
  QList<TSaveStep> steps;
  for (const QByteArray& line : bytes.split('\n')) {
    const int blank = line.indexOf(' ');
    if (blank <= 0) continue;
    const QByteArray verb = line.left(blank);
    const QString name = QString::fromUtf8(line.mid(blank + 1));
    if (name.isEmpty() || name.contains(QLatin1Char('/'))) continue;  // only names inside "save/"
    if (verb == "aside") steps.append({TSaveStep::Aside, name});
    else if (verb == "write") steps.append({TSaveStep::Write, name});
    else if (verb == "remove") steps.append({TSaveStep::Remove, name});
  }
  return steps;
}

// Carries out a complete save list: files in the way are moved aside, the
// new files take their places, old ones go. Each step can be repeated, so an
// open can finish a save that stopped half-way. Returns where the files
// moved aside went; raises TSceneFileError when a step fails.
QStringList ApplySaveList(const QString& saveDir) {
  const QString staging = saveDir + kStaging + QLatin1Char('/');
  QFile list(staging + kSaveList);
  if (!list.open(QIODevice::ReadOnly)) throw TSceneFileError(Shown(kStaging + QLatin1Char('/') + kSaveList));
  const QList<TSaveStep> steps = ParseSaveList(list.readAll());
  list.close();
  QStringList moved;
  for (const TSaveStep& step : steps) {
    const QString target = saveDir + step.Name;
    switch (step.Kind) {
      case TSaveStep::Aside: {
        if (!SaveEntryExists(target)) break;
        const QString where = MoveAside(saveDir, step.Name);
        if (where.isEmpty()) throw TSceneFileError(Shown(step.Name) + QStringLiteral(": cannot be moved aside"));
        moved << Shown(step.Name) + QStringLiteral(" -> ") + where;
        break;
      }
      case TSaveStep::Write:
        if (SaveEntryExists(staging + step.Name) && !RenameSaveEntry(staging + step.Name, target))
          throw TSceneFileError(Shown(step.Name) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)));
        break;
      case TSaveStep::Remove:
        if (!RemoveSaveEntry(target)) throw TSceneFileError(Shown(step.Name) + QStringLiteral(": cannot be removed"));
        break;
    }
  }
  RemoveSaveEntry(staging + kSaveList);
  QDir().rmdir(staging);
  return moved;
}

// ---------------------------------------------------------------- class plans

// One entry of a class's Save property list, resolved against the class once.
struct TPlannedProperty {
  QString Name;
  QByteArray Utf8Name;  // as the files hold it
  QMetaProperty Meta;   // invalid when the class publishes no such property
  bool NeedAssign = true;
  bool IsInt = false;
};

struct TPlannedName {
  QString Name;
  QByteArray Utf8Name;
};

struct TClassPlan {
  QList<TPlannedProperty> Properties;
  QList<TPlannedName> Options, Events;
  int IdIndex = -1;  // of the "ID" entry; -1 when the list has none
};

TClassPlan MakePlan(const QObject& object) {
  TClassPlan plan;
  const TSettSpir_Class* desc = GetClassDesc(&object);
  if (!desc) return plan;
  const QMetaObject* meta = object.metaObject();
  for (const TSettSpir_Save_Property& entry : desc->Save.PropList) {
    TPlannedProperty p{entry.Name, entry.Name.toUtf8(), {}, entry.NeedAssign, false};
    const int index = meta->indexOfProperty(entry.Name.toLatin1().constData());
    if (index >= 0) {
      p.Meta = meta->property(index);
      p.IsInt = p.Meta.metaType().id() == QMetaType::Int;
    }
    plan.Properties.append(p);
  }
  for (int i = 0; i < plan.Properties.size() && plan.IdIndex < 0; ++i)
    if (plan.Properties[i].Name == QLatin1String("ID")) plan.IdIndex = i;
  for (const QString& name : desc->Save.OptiList) plan.Options.append({name, name.toUtf8()});
  for (const QString& name : desc->Save.EventList) plan.Events.append({name, name.toUtf8()});
  return plan;
}

// The value part of the first "name=value" entry of that name; nullopt when
// there is none.
std::optional<QStringView> NamedValue(const QStringList& list, QStringView name,
                                      Qt::CaseSensitivity cs) {
  for (const QString& entry : list) {
    const qsizetype eq = entry.indexOf(QLatin1Char('='));
    const QStringView entryName = eq < 0 ? QStringView(entry) : QStringView(entry).left(eq);
    if (entryName.compare(name, cs) == 0)
      return eq < 0 ? QStringView() : QStringView(entry).mid(eq + 1);
  }
  return std::nullopt;
}

// The plans of the classes met during one open or save, each made once.
class TClassPlans {
 public:
  const TClassPlan& Of(const QObject& object) {
    auto it = FPlans.find(object.metaObject());
    if (it == FPlans.end()) it = FPlans.emplace(object.metaObject(), MakePlan(object)).first;
    return it->second;
  }

 private:
  // Node-based: plans stay where they are while more are added.
  std::unordered_map<const QMetaObject*, TClassPlan> FPlans;
};

// ---------------------------------------------------------------- reading

// A plain decimal integer as written by this program ("-12", "300"): read
// directly. Anything else goes through the general conversion.
bool PlainInt(const char* raw, int* value) {
  const char* p = raw;
  const bool negative = *p == '-';
  if (negative) ++p;
  if (!*p) return false;
  int digits = 0;
  qint64 v = 0;
  for (; *p; ++p, ++digits) {
    if (*p < '0' || *p > '9' || digits >= 9) return false;
    v = v * 10 + (*p - '0');
  }
  *value = int(negative ? -v : v);
  return true;
}

// The Name/Value children of one list element (PropertyList, OptionList,
// EventList) in file order.
class TFilePairs {
 public:
  TFilePairs(pugi::xml_node list, const char* tag) {
    for (pugi::xml_node child = list.child(tag); child; child = child.next_sibling(tag)) {
      const char* name = child.attribute("Name").as_string(nullptr);
      if (name) FItems.append({name, child.attribute("Value").value()});
    }
  }

  // The raw Value of the first child named `name`; null when there is none.
  // Lists are read in the order the class description gives, which is the
  // order this program writes them: the next child is tried first.
  const char* Find(const QByteArray& name) {
    if (FInOrder && FNext < FItems.size() && name == FItems[FNext].Name) return FItems[FNext++].Value;
    FInOrder = false;
    return FindFirst(name.constData());
  }
  const char* FindFirst(const char* name) const {
    for (const TItem& item : FItems)
      if (std::strcmp(item.Name, name) == 0) return item.Value;
    return nullptr;
  }

 private:
  struct TItem {
    const char* Name;
    const char* Value;
  };
  QVarLengthArray<TItem, 48> FItems;
  qsizetype FNext = 0;
  bool FInOrder = true;  // every child before FNext was found in turn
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

// The project reads in loading mode: setters take the files' values without
// asking again what the user answered before.
class TProjectLoading {
 public:
  explicit TProjectLoading(TKelProject& project) : FProject(project) { project.SetLoading(true); }
  ~TProjectLoading() { FProject.SetLoading(false); }

 private:
  TKelProject& FProject;
};

}  // namespace

QStringList LoadAdjustedLines(const QList<int>& spiritIds) {
  QStringList ids;
  for (int id : spiritIds) ids << QString::number(id);
  return {KelMsgText(QStringLiteral("Msg_LoadSizeAdjusted")), QStringLiteral("ID: ") + ids.join(QStringLiteral(", "))};
}

QString ProjectXmlPath(const QString& projectDir) { return SaveFolder(projectDir) + kProjectFile; }

QString LayerXmlName(int layerId) {
  return QStringLiteral("Layer%1.xml").arg(layerId, 5, 10, QLatin1Char('0'));
}

QString LayerXmlPath(const QString& projectDir, int layerId) {
  return SaveFolder(projectDir) + LayerXmlName(layerId);
}


// ---------------------------------------------------------------- writing

namespace {

void WriteObjectBlock(TKelXmlWriter& w, const TKelUI& object, const TClassPlan& plan) {
  const QLatin1StringView name("Name"), value("Value");
  w.StartElement(QLatin1StringView("PropertyList"));
  for (const TPlannedProperty& p : plan.Properties) {
    w.StartElement(QLatin1StringView("Property"));
    w.Attribute(name, p.Name);
    if (!p.Meta.isValid())
      w.Attribute(value, QStringView());
    else if (p.IsInt)
      w.Attribute(value, p.Meta.read(&object).toInt());
    else
      w.Attribute(value, p.Meta.read(&object).toString());
    w.EndElement();
  }
  w.EndElement();
  const auto writeNamed = [&](const char* list, const char* tag, const QList<TPlannedName>& names,
                              const QStringList& values, Qt::CaseSensitivity cs) {
    w.StartElement(QLatin1StringView(list));
    for (const TPlannedName& n : names) {
      w.StartElement(QLatin1StringView(tag));
      w.Attribute(name, n.Name);
      w.Attribute(value, NamedValue(values, n.Name, cs).value_or(QStringView()));
      w.EndElement();
    }
    w.EndElement();
  };
  writeNamed("OptionList", "Option", plan.Options, object.OptionValues(), Qt::CaseSensitive);
  writeNamed("EventList", "Event", plan.Events, object.EventValues(), Qt::CaseInsensitive);
}

// A scene file: the root element with its two attributes and the object's
// block, then the list of its children (groups of the project, spirits of a
// layer), each with its own block.
template <class T>
QByteArray SceneFileBytes(const char* root, const char* versionAttr, const TKelUI& object,
                          const char* listName, const char* itemName, const QList<T*>& children,
                          TClassPlans& plans) {
  TKelXmlWriter w;
  w.StartElement(QLatin1StringView(root));
  w.Attribute(QLatin1StringView(versionAttr), App().Version ? App().Version->GetVersion() : QString());
  w.Attribute(QLatin1StringView("SaveTime"), NowText());
  WriteObjectBlock(w, object, plans.Of(object));
  w.StartElement(QLatin1StringView(listName));
  for (const T* child : children) {
    if (!child) continue;  // a free ID of the group table
    w.StartElement(QLatin1StringView(itemName));
    WriteObjectBlock(w, *child, plans.Of(*child));
    w.EndElement();
  }
  return w.Finish();
}

QByteArray ProjectBytes(const TKelProject& project, TClassPlans& plans) {
  return SceneFileBytes("Project", "SoftVersion", project, "GroupList", "Group", project.GroupTable(), plans);
}

QByteArray LayerBytes(const TKelLayer& layer, TClassPlans& plans) {
  return SceneFileBytes("Layer", "Version", layer, "SpiritList", "Spirit", layer.Spirits(), plans);
}

}  // namespace

void WriteSceneObjectBlock(TKelXmlWriter& writer, const TKelUI& object) {
  WriteObjectBlock(writer, object, MakePlan(object));
}

QByteArray TKelSceneFile::ProjectXml() const {
  TClassPlans plans;
  return ProjectBytes(FProject, plans);
}

QByteArray TKelSceneFile::LayerXml(const TKelLayer& layer) const {
  TClassPlans plans;
  return LayerBytes(layer, plans);
}

bool TKelSceneFile::PatchProjectXmlName(const QString& file, const QString& name) {
  QFile in(file);
  QDomDocument doc;
  if (!in.open(QIODevice::ReadOnly) || !doc.setContent(&in)) return false;
  in.close();
  const QDomElement list = doc.documentElement().firstChildElement(QStringLiteral("PropertyList"));
  for (QDomElement e = list.firstChildElement(QStringLiteral("Property")); !e.isNull();
       e = e.nextSiblingElement(QStringLiteral("Property")))
    if (e.attribute(QStringLiteral("Name")) == QLatin1String("Name")) {
      e.setAttribute(QStringLiteral("Value"), name);
      return WriteXmlFile(doc, file);
    }
  return false;
}

// ---------------------------------------------------------------- saving

namespace {

struct TSavePlan {
  QList<TSaveStep> Steps;  // files in the way moved aside, then new files, then old ones removed
  QHash<QString, QByteArray> Bytes;  // of the files to write
  bool ProjectWritten = false;
  QList<TKelLayer*> WrittenLayers;
};

// Writes the new files and the save list into the staging folder, then
// carries the list out. Before the list is complete nothing in "save/" has
// changed, and a failure leaves it so. Returns where files moved aside went.
QStringList CommitSave(const QString& saveDir, const QList<TSaveStep>& steps,
                       const QHash<QString, QByteArray>& bytes) {
  const QString staging = saveDir + kStaging;
  if (SaveEntryExists(staging)) {
    // Left by a save that failed, or not this program's at all: kept, out of the way.
    if (IsRealFolder(staging) &&
        QDir(staging).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
      QDir().rmdir(staging);
    else if (MoveAside(saveDir, kStaging).isEmpty())
      throw TSceneFileError(Shown(kStaging) + QStringLiteral(": cannot be moved aside"));
  }
  if (!QDir().mkpath(staging)) throw TSceneFileError(Shown(kStaging) + QStringLiteral(": cannot be made"));
  const QString folder = staging + QLatin1Char('/');
  QStringList written;
  const auto fail = [&](const QString& name, const QString& error) {
    for (const QString& file : written) RemoveSaveEntry(folder + file);
    QDir().rmdir(staging);
    throw TSceneFileError(Shown(name) + QStringLiteral(": ") + error);
  };
  for (const TSaveStep& step : steps) {
    if (step.Kind != TSaveStep::Write) continue;
    QFile file(folder + step.Name);
    const QByteArray& data = bytes[step.Name];
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.flush())
      fail(step.Name, file.errorString());
    written << step.Name;
  }
  // One flush for all new files (one per file costs a disk wait each) before
  // the list says they are complete.
  if (!SyncFolder(staging)) fail(kStaging, QString::fromLocal8Bit(std::strerror(errno)));
  QString error;
  if (!WriteFileAtomic(folder + kSaveList, SaveListBytes(steps), &error)) fail(kStaging, error);
  return ApplySaveList(saveDir);
}

// What a save writes, moves aside and removes. Only files of edited
// objects (or missing ones) are written.
void PlanSave(TKelProject& project, const QSet<QString>& completeFiles, const QString& saveDir,
              TSavePlan& plan, const QString& waitText) {
  TClassPlans plans;
  QList<TSaveStep> asides, writes, removes;
  QSet<QString> current{kProjectFile};
  if (project.IsEdited() || !QFileInfo::exists(saveDir + kProjectFile)) {
    writes.append({TSaveStep::Write, kProjectFile});
    plan.Bytes.insert(kProjectFile, ProjectBytes(project, plans));
    plan.ProjectWritten = true;
  }
  for (TKelLayer* layer : project.Layers()) {
    StepProgress(waitText + QLatin1Char(' ') + layer->GetShowText().remove(QLatin1Char('*')), 1);
    const QString name = LayerXmlName(layer->ID());
    current.insert(name);
    bool edited = layer->IsEdited();
    for (const TKelControl* spirit : layer->Spirits()) edited = edited || spirit->IsEdited();
    if (!edited && QFileInfo::exists(saveDir + name)) continue;
    writes.append({TSaveStep::Write, name});
    plan.Bytes.insert(name, LayerBytes(*layer, plans));
    plan.WrittenLayers.append(layer);
  }
  // A file to be replaced that the scene did not read completely is kept.
  for (const TSaveStep& write : writes) {
    const QString path = saveDir + write.Name;
    if (IsRealFolder(path)) throw TSceneFileError(Shown(write.Name) + QStringLiteral(": a folder stands in the way"));
    if (SaveEntryExists(path) && !completeFiles.contains(write.Name)) asides.append({TSaveStep::Aside, write.Name});
  }
  // Files of layers that are gone go with them when the scene read them
  // completely; any other layer file is moved aside.
  const QStringList onDisk = QDir(saveDir).entryList({QStringLiteral("Layer*.xml")},
                                                      QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
  for (const QString& name : onDisk) {
    if (current.contains(name)) continue;
    if (completeFiles.contains(name))
      removes.append({TSaveStep::Remove, name});
    else
      asides.append({TSaveStep::Aside, name});
  }
  plan.Steps = asides + writes + removes;
}

// After the save: what was written is no longer edited.
void MarkSaved(TKelProject& project, QSet<QString>& completeFiles, const TSavePlan& plan) {
  for (const TSaveStep& step : plan.Steps) {
    if (step.Kind == TSaveStep::Write)
      completeFiles.insert(step.Name);
    else
      completeFiles.remove(step.Name);
  }
  if (plan.ProjectWritten) {
    project.SetIsEdited(false);
    for (TKelGroup* group : project.GroupTable())
      if (group) group->SetIsEdited(false);
  }
  for (TKelLayer* layer : plan.WrittenLayers) {
    layer->SetIsEdited(false);
    for (TKelControl* spirit : layer->Spirits()) spirit->SetIsEdited(false);
  }
}

}  // namespace

bool TKelSceneFile::SaveProject(const QString& projectDir) {
  QStringList moved;
  try {
    TBusyScope busy;
    const QString text = KelMsgText(QStringLiteral("Wait_SaveUIDesign"));
    ShowProgress(text, FProject.RealLayerCount() + 1);
    StepProgress(text + QLatin1Char(' ') + FProject.Name(), 1);
    const QString saveDir = SaveFolder(projectDir);
    TSavePlan plan;
    PlanSave(FProject, FCompleteFiles, saveDir, plan, text);
    if (!plan.Steps.isEmpty()) moved = CommitSave(saveDir, plan.Steps, plan.Bytes);
    MarkSaved(FProject, FCompleteFiles, plan);
  } catch (const std::exception& e) {
    ShowError(QStringList{KelMsgText(QStringLiteral("SavePrjFail_UI")), QString::fromUtf8(e.what())});
    return false;
  }
  if (!moved.isEmpty()) ShowMsg(QStringList{KelMsgText(QStringLiteral("Msg_SaveMovedAside"))} + moved);
  return true;
}

// ---------------------------------------------------------------- reading

namespace {

// Reads the files of "save/" into the (reset) project, straight from the
// parsed files into the objects. Raises TSceneFileError for what ends an
// open; what only cannot be loaded goes into the load report.
class TSceneReader {
 public:
  TSceneReader(TKelProject& project, TKelLoadReport& report, bool& loadChanged,
               QSet<QString>& completeFiles, const QString& projectDir, const QString& waitText)
      : FProject(project),
        FReport(report),
        FLoadChanged(loadChanged),
        FCompleteFiles(completeFiles),
        FProjectDir(projectDir),
        FSaveDir(SaveFolder(projectDir)),
        FWaitText(waitText) {}

  void Run() {
    FinishUnfinishedSave();
    ReadProjectFile();
    for (const QFileInfo& info : LayerFiles(FSaveDir)) {
      SetWaitingText(FWaitText + QLatin1Char(' ') + info.fileName());
      ReadLayerFile(info);
    }
    ResolveDeferredRelations();
    ReadGroups();
    for (const QString& name : FReadFiles)
      if (!FReport.HasProblems(Shown(name))) FCompleteFiles.insert(name);
  }

 private:
  // A relation to a spirit that is read later, assigned once all exist.
  struct TDeferred {
    QPointer<TKelControl> Control;
    const TPlannedProperty* Property;
    QVariant Value;
    QString File, ObjectId;
    QList<QPair<const TPlannedProperty*, QVariant>> Relative;  // re-applied afterwards
  };

  void Enter(const TKelXmlFile& file) {
    FFile = &file;
    FReport.SetFile(file.ShownName());
  }

  // An attribute value of the file being read.
  QString Text(const char* raw) const { return FFile->Text(raw); }

  QVariant ValueOf(const TPlannedProperty& p, const char* raw) const {
    int number = 0;
    if (p.IsInt && PlainInt(raw, &number)) return number;
    return Text(raw);
  }

  // Assigns a value through the property's setter, with all its rules and
  // messages. False when the setter refused it (InvalidValueError).
  bool Write(TKelUI& object, const TPlannedProperty& p, const QVariant& value) {
    QStringList refusal;
    switch (SetPublishedProperty(&object, p.Meta, value, &refusal)) {
      case TSetPropResult::Ok:
      case TSetPropResult::UnknownProperty:
      case TSetPropResult::ReadOnly:
        return true;
      case TSetPropResult::Refused:
        // A conflict the setter names (a duplicate ID in two layer files):
        // reported, skipped, and the loading goes on.
        FReport.Add(refusal.join(QLatin1Char(' ')));
        return true;
      case TSetPropResult::BadValue:
        throw TSceneFileError(QStringLiteral("%1: %2 = \"%3\" is not a value of its type")
                                  .arg(FReport.File(), p.Name, value.toString()));
      case TSetPropResult::InvalidValue:
        break;
    }
    return false;
  }

  // A value a setter refused: reported and skipped, unless the object
  // already has it (an image spirit without a picture keeps ImgResID 0,
  // which no setter accepts).
  void Refused(const TKelUI& object, const TPlannedProperty& p, const QString& text) {
    if (GetPublishedPropertyText(&object, p.Name) == text) return;
    FReport.Add(KelMsgText(QStringLiteral("Invalid_PropValue")) +
                QStringLiteral(" (%1 = %2)").arg(p.Name, text));
  }

  void Assign(TKelUI& object, const TClassPlan& plan, const TPlannedProperty& p, const char* raw,
              const TFilePairs& pairs) {
    if (!p.Meta.isValid() || !p.Meta.isWritable()) return;  // nothing in the class to take it
    const QVariant value = ValueOf(p, raw);
    if (DeferRelation(object, plan, p, value, pairs)) return;
    if (!Write(object, p, value)) Refused(object, p, Text(raw));
  }

  bool DeferRelation(TKelUI& object, const TClassPlan& plan, const TPlannedProperty& p,
                     const QVariant& value, const TFilePairs& pairs) {
    const bool coord = p.Name == kCoordParentID;
    if (!coord && p.Name != kSizeParentID) return false;
    auto* control = qobject_cast<TKelControl*>(&object);
    int id = 0;
    if (value.typeId() == QMetaType::Int)
      id = value.toInt();
    else if (!TryStrToInt(value.toString(), &id))
      return false;
    if (!control || id <= 0 || FProject.SpiritByID(id)) return false;
    // In Resource size mode the field holds the image resource, not a spirit.
    if (!coord && control->SizeCalcMode() == 2) return false;
    TDeferred relation{control, &p, value, FReport.File(), QString::number(control->ID()), {}};
    const QLatin1StringView first(coord ? "CoordRelaX" : "SizeRelaWidth");
    const QLatin1StringView second(coord ? "CoordRelaY" : "SizeRelaHeight");
    for (const TPlannedProperty& entry : plan.Properties)
      if (entry.NeedAssign && (entry.Name == first || entry.Name == second))
        if (const char* raw = pairs.FindFirst(entry.Utf8Name.constData()))
          relation.Relative.append({&entry, ValueOf(entry, raw)});
    FDeferred.append(relation);
    return true;
  }

  void ResolveDeferredRelations() {
    // First every relation, so that a parent that moves afterwards takes its
    // dependants along; then the stored relative values, which place each
    // spirit where the file had it.
    FFile = nullptr;
    const auto assign = [this](const TDeferred& r, const TPlannedProperty& p, const QVariant& value) {
      FReport.SetFile(r.File);
      FReport.SetObject(r.ObjectId);
      if (r.Control && p.Meta.isWritable() && !Write(*r.Control, p, value)) Refused(*r.Control, p, value.toString());
    };
    for (const TDeferred& r : FDeferred) assign(r, *r.Property, r.Value);
    for (const TDeferred& r : FDeferred)
      for (const auto& relative : r.Relative) assign(r, *relative.first, relative.second);
    FDeferred.clear();
  }

  // Reads an object block: the Save lists of the object's class, in their
  // order, each value through its setter. Entries missing in the file keep
  // the object's current values.
  void ReadBlock(pugi::xml_node element, TKelUI& object, bool idAssigned) {
    const TClassPlan& plan = FPlans.Of(object);
    TFilePairs props(element.child("PropertyList"), "Property");
    for (int i = 0; i < plan.Properties.size(); ++i) {
      const TPlannedProperty& p = plan.Properties[i];
      const char* raw = props.Find(p.Utf8Name);
      if (!raw || !p.NeedAssign || (idAssigned && i == plan.IdIndex)) continue;
      Assign(object, plan, p, raw, props);
    }
    TFilePairs options(element.child("OptionList"), "Option");
    for (const TPlannedName& o : plan.Options)
      if (const char* raw = options.Find(o.Utf8Name)) {
        const QString value = Text(raw);
        if (NamedValue(object.OptionValues(), o.Name, Qt::CaseSensitive) != QStringView(value))
          object.SetOptionValue(o.Name, value);
      }
    TFilePairs events(element.child("EventList"), "Event");
    for (const TPlannedName& e : plan.Events)
      if (const char* raw = events.Find(e.Utf8Name)) {
        const QString value = Text(raw);
        if (NamedValue(object.EventValues(), e.Name, Qt::CaseInsensitive) != QStringView(value))
          object.SetEventValue(e.Name, value);
      }
  }

  // Assigns the ID first, before anything that depends on it; false (with
  // the setter's message in the report) when it was refused.
  bool ReadId(TKelUI& object, const char* raw, const TFilePairs& pairs) {
    const TClassPlan& plan = FPlans.Of(object);
    if (plan.IdIndex < 0) return false;
    Assign(object, plan, plan.Properties[plan.IdIndex], raw, pairs);
    return object.ID() > 0;
  }

  void ReadProjectFile() {
    const QString file = FSaveDir + kProjectFile;
    const bool exists = QFileInfo::exists(file);  // when missing, the reset values stay
    TRebuildHeld rebuild(FProject);
    FProject.SetID(0);
    if (exists) {
      FProjectFile.emplace(file, Shown(kProjectFile));
      Enter(*FProjectFile);
      ReadBlock(FProjectFile->Root(), FProject, false);
      FReadFiles << kProjectFile;
    }
    // The project's name is its folder's name, also after a rename outside the program.
    const QString folderName = QFileInfo(QDir::cleanPath(FProjectDir)).fileName();
    if (FProject.Name() != folderName) {
      FProject.SetName(folderName);
      if (exists) TKelSceneFile::PatchProjectXmlName(file, folderName);
    }
  }

  void ReadLayerFile(const QFileInfo& info) {
    const QString name = info.fileName();
    const TKelXmlFile file(info.absoluteFilePath(), Shown(name));
    Enter(file);
    const pugi::xml_node root = file.Root();
    const TFilePairs props(root.child("PropertyList"), "Property");
    const char* idRaw = props.FindFirst("ID");
    if (!idRaw) {
      // A layer without an ID cannot exist: nothing of the file is loaded.
      FReport.Add(KelMsgText(QStringLiteral("Msg_LayerNoID")));
      FReadFiles << name;
      return;
    }
    const QString idText = Text(idRaw);
    FReport.SetObject(idText.trimmed());
    int id = 0;
    if (!PropertyTextToInt(idText, &id))
      throw TSceneFileError(QStringLiteral("%1: ID = \"%2\" is not a value of its type").arg(FReport.File(), idText));
    if (FProject.LayerByID(id)) {
      // A second file of a layer already loaded (a copy, a backup, a save cut
      // off half-way): it is kept, but out of the way.
      const QString where = MoveAside(FSaveDir, name);
      FReport.Add(KelMsgText(QStringLiteral("InvLayer_IDExist")) + QLatin1Char(' ') +
                  KelMsgText(QStringLiteral("Msg_LayerInFile")).replace(QStringLiteral("{file}"), Shown(FLayerFiles.value(id))) +
                  QLatin1Char(' ') + MovedAsideText(where));
      if (where.isEmpty()) FReadFiles << name;
      return;
    }
    const pugi::xml_node list = root.child("SpiritList");
    const QString original = FileOfSpirits(list);
    if (!original.isEmpty()) {
      // Its spirits are all loaded already, from one other layer's file: a
      // second copy of that layer under another ID (its old file, left by a
      // save cut off before it removed it).
      const QString where = MoveAside(FSaveDir, name);
      FReport.Add(KelMsgText(QStringLiteral("Msg_LayerCopyOf")).replace(QStringLiteral("{file}"), Shown(original)) +
                  QLatin1Char(' ') + MovedAsideText(where));
      if (where.isEmpty()) FReadFiles << name;
      return;
    }
    FReadFiles << name;
    TKelLayer* layer = FProject.CreateLayer();
    if (!ReadId(*layer, idRaw, props)) {
      delete layer;
      return;
    }
    ReadBlock(root, *layer, true);
    FLayerFiles.insert(layer->ID(), name);
    FFile->CheckText(list);
    for (pugi::xml_node spirit = list.child("Spirit"); spirit; spirit = spirit.next_sibling("Spirit"))
      ReadSpirit(spirit, *layer);
    // A file under another name than its layer's is replaced at the next save.
    if (name != LayerXmlName(layer->ID())) {
      layer->SetIsEdited(true);
      FLoadChanged = true;
    }
  }

  // The file every spirit of the list was already loaded from (all of one
  // layer's file); empty when the list has a spirit of its own.
  QString FileOfSpirits(pugi::xml_node list) const {
    QString file;
    for (pugi::xml_node spirit = list.child("Spirit"); spirit; spirit = spirit.next_sibling("Spirit")) {
      const TFilePairs props(spirit.child("PropertyList"), "Property");
      const char* idRaw = props.FindFirst("ID");
      int id = 0;
      if (!idRaw || !PropertyTextToInt(Text(idRaw), &id)) return QString();
      const auto* loaded = qobject_cast<const TKelControl*>(FProject.SpiritByID(id));
      if (!loaded || !loaded->Layer()) return QString();
      const QString holder = FLayerFiles.value(loaded->Layer()->ID());
      if (holder.isEmpty() || (!file.isEmpty() && holder != file)) return QString();
      file = holder;
    }
    return file;
  }

  void ReadSpirit(pugi::xml_node element, TKelLayer& fileLayer) {
    const TFilePairs props(element.child("PropertyList"), "Property");
    const char* typeRaw = props.FindFirst("SpiritType");
    const char* idRaw = props.FindFirst("ID");
    FReport.SetObject(idRaw ? Text(idRaw).trimmed() : QString());
    if (!typeRaw) {
      // Not a spirit this program knows how to make.
      FReport.Add(KelMsgText(QStringLiteral("Msg_SpiritNoType")));
      return;
    }
    const QString type = Text(typeRaw);
    int code = -1;
    TKelSpirit* spirit = TryStrToInt(type, &code) ? FProject.CreateSpirit(code) : nullptr;
    if (!spirit) throw TSceneFileError(QStringLiteral("%1: unknown SpiritType \"%2\"").arg(FReport.File(), type));
    if (!idRaw) {
      delete spirit;
      FReport.Add(KelMsgText(QStringLiteral("Msg_SpiritNoID")));
      return;
    }
    if (!ReadId(*spirit, idRaw, props)) {
      delete spirit;
      return;
    }
    ReadBlock(element, *spirit, true);
    auto* control = qobject_cast<TKelControl*>(spirit);
    if (control && !control->Layer()) {
      // The file it came from says which layer it is in.
      control->SetBelongLayerID(fileLayer.ID());
      control->SetIsEdited(true);
      FLoadChanged = true;
    }
  }

  void ReadGroups() {
    if (!FProjectFile) return;
    Enter(*FProjectFile);
    const pugi::xml_node list = FProjectFile->Root().child("GroupList");
    FFile->CheckText(list);
    for (pugi::xml_node e = list.child("Group"); e; e = e.next_sibling("Group")) {
      const TFilePairs props(e.child("PropertyList"), "Property");
      const char* idRaw = props.FindFirst("ID");
      const QString idText = idRaw ? Text(idRaw) : QString();
      TKelGroup* group = FProject.GroupByID(StrToIntDef(idText, 0));
      if (!group) continue;  // no spirit joined it: groups never exist empty
      FReport.SetObject(idText.trimmed());
      ReadBlock(e, *group, false);
      group->SetIsEdited(false);
    }
  }

  // A save that stopped before it was complete left its new files in the
  // staging folder: with their list, the save is finished now; without it,
  // "save/" still holds the last complete save and the unfinished files are
  // moved aside.
  void FinishUnfinishedSave() {
    const QString staging = FSaveDir + kStaging;
    if (!IsRealFolder(staging)) return;  // none, or not this program's: left alone
    const QString shown = Shown(kStaging);
    if (QFileInfo(staging + QLatin1Char('/') + kSaveList).isFile()) {
      try {
        for (const QString& moved : ApplySaveList(FSaveDir)) FReport.AddForFile(shown, moved);
      } catch (const TSceneFileError& e) {
        FReport.AddForFile(shown, QString::fromUtf8(e.what()));
      }
      return;
    }
    if (QDir(staging).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
      QDir().rmdir(staging);
      return;
    }
    const QString where = MoveAside(FSaveDir, kStaging);
    FReport.AddForFile(shown, KelMsgText(QStringLiteral("Msg_SaveUnfinished"))
                                  .replace(QStringLiteral("{file}"), where.isEmpty() ? shown : where));
  }

  TKelProject& FProject;
  TKelLoadReport& FReport;
  bool& FLoadChanged;
  QSet<QString>& FCompleteFiles;
  const QString FProjectDir, FSaveDir, FWaitText;
  TClassPlans FPlans;
  std::optional<TKelXmlFile> FProjectFile;  // kept for the groups, read last
  const TKelXmlFile* FFile = nullptr;       // the file being read
  QList<TDeferred> FDeferred;
  QHash<int, QString> FLayerFiles;  // layer ID -> the file it was read from
  QStringList FReadFiles;           // files whose content the scene holds (or kept out)
};

}  // namespace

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
  FReport.Clear();
  FCompleteFiles.clear();
  QString failure;
  bool ok = true;
  QList<int> adjusted;
  {
    TBusyScope busy;
    // The files hold the user's earlier answers: setters must not ask again.
    TProjectLoading projectLoading(FProject);
    TKelSpiritDefaultsHold defaults;
    const QString text = KelMsgText(QStringLiteral("Wait_OpenUIDesign"));
    ShowWaiting(text);
    TKelLoadCapture capture(FReport);
    try {
      FProject.Reset();
      SetWaitingText(text + QStringLiteral(" Project.xml"));
      TSceneReader(FProject, FReport, FLoadChanged, FCompleteFiles, projectDir, text).Run();
      for (const TKelSpirit* spirit : FProject.LoadAdjusted()) adjusted.append(spirit->ID());
      if (!adjusted.isEmpty()) FLoadChanged = true;
      if (!FLoadChanged) ClearEditedFlags();
      FProject.SetCurrentLayer(nullptr);
    } catch (const std::exception& e) {
      ok = false;
      failure = QString::fromUtf8(e.what());
    }
  }
  if (!ok) {
    QStringList lines{KelMsgText(QStringLiteral("OpenPrjFail_UI"))};
    if (!failure.isEmpty()) lines << failure;
    ShowError(lines);
    return false;
  }
  FReport.Show();
  if (!adjusted.isEmpty()) ShowMsg(LoadAdjustedLines(adjusted));
  return true;
}

// ---------------------------------------------------------------- new and close

bool TKelSceneFile::NewProject(const QString& projectsDir) {
  FReport.Clear();
  FCompleteFiles.clear();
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
  FReport.Clear();
  FCompleteFiles.clear();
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

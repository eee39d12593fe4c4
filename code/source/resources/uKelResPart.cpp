/*
 * Runs the resource file protocol for one collection: opening reads the save/ XML into items,
 * saving writes every item back, closing rolls back unsaved files and empties the collection, and
 * building writes the output JSON. Each operation shows progress or a wait window and turns any
 * exception into an error message and a false result. An open that repairs elements writes the
 * file back, and a save after an open that left problems first copies the old file aside. The
 * edited flag decides whether saving writes anything and whether closing rolls back.
 */
#include "resources/uKelResPart.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <stdexcept>

#include "model/uKelSaveFolder.h"
#include "model/uKelXmlWriter.h"
#include "model/uSettingSpirit.h"
#include "shell/uAppContext.h"
#include "shell/uBusyHooks.h"
#include "shell/uFileHelpers.h"
#include "shell/uMessages.h"
#include "shell/uProjectFolders.h"
#include "shell/uSettingVersion.h"

namespace {

// A failure of the protocol with the reason shown under the message.
struct TResFailure : std::runtime_error {
  explicit TResFailure(const QString& reason) : std::runtime_error(reason.toStdString()) {}
};

// The reason line is added only when non-empty, so TResFailure(QString()) shows just the first
// message.
QStringList FailureLines(const QString& first, const std::exception& e) {
  QStringList lines{first};
  const QString reason = QString::fromStdString(e.what());
  if (!reason.isEmpty()) lines << reason;
  return lines;
}

// Attribute names of an element: `first` in that order where present, then
// the rest in name order.
QList<QByteArray> OrderedAttributes(const QList<QByteArray>& present, const QStringList& first) {
  // Example: present {Name, ID, Zeta, Alpha} with first {ID, Name, File} gives ID, Name, Alpha,
  // Zeta; names in `first` that are absent are skipped, and the rest sort by bytes, so uppercase
  // comes before lowercase.
  QList<QByteArray> names, rest = present;
  for (const QString& name : first)
    if (rest.removeOne(name.toUtf8())) names << name.toUtf8();
  std::sort(rest.begin(), rest.end());
  return names + rest;
}

QList<QByteArray> AttributeNames(pugi::xml_node node) {
  QList<QByteArray> names;
  for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) names << a.name();
  return names;
}

// Closes the wait window however the operation ends.
struct TWaitClosing {
  // Declared after TWindowsDisabled in each operation, so it is destroyed first: the wait window
  // closes before the windows are enabled again, on return or exception.
  ~TWaitClosing() { CloseWait(); }
};

}  // namespace

void TKelResPart::SetEdited(bool value) {
  // Only a real change fires OnEditedChanged; repeated calls with the same value stay silent.
  if (FEdited == value) return;
  FEdited = value;
  if (OnEditedChanged) OnEditedChanged(value);
}

QString TKelResPart::ResFilePath(const QString& projectDir) const {
  const QString save = ProjectSubDir(projectDir, QStringLiteral("save/"), true);
  // With no save folder the path is empty, which callers treat as nothing to open or as a failure.
  if (save.isEmpty()) return QString();
  const QString path = save + Kind().FileName;
  const QString old = save + Kind().OldFileName;
  // The old name is taken over only when the new file is absent; a failed rename is not reported
  // and the new path is returned anyway.
  if (!QFileInfo::exists(path) && QFileInfo(old).isFile()) QFile::rename(old, path);
  return path;
}

QString TKelResPart::OutputFilePath(const QString& projectDir) const {
  const QString output = ProjectSubDir(projectDir, QStringLiteral("output/"), true);
  return output.isEmpty() ? QString() : output + Kind().OutputFile;
}

bool TKelResPart::NewProject() {
  SetEdited(false);
  return true;
}

void TKelResPart::ReadDocument(const TKelXmlFile& file, const QString& projectDir, bool& repaired) {
  const TSettRes_Class* desc = FRes.ItemClass();
  // Without the class description nothing can be read; the reason shown is the item class name.
  if (!desc) throw TResFailure(Kind().ItemClass);
  // The saved properties taken from an element's attributes, named once.
  struct TAssigned {
    QString Name;
    QByteArray Attribute;
  };
  QList<TAssigned> assigned;
  // ID and the kind's file attribute are left out, so only the other NeedAssign properties go
  // through SetProp below.
  for (const TSettSpir_Save_Property& prop : desc->Save.PropList)
    if (prop.NeedAssign && prop.Name != QLatin1String("ID") && prop.Name != Kind().FileAttr)
      assigned.append({prop.Name, prop.Name.toUtf8()});
  const QString wait = ResMsg(WaitKey("Open"));
  const pugi::xml_node root = file.Root();
  int children = 0;
  // The progress range counts every child node of the root, not only item elements.
  for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling()) ++children;
  ShowProgress(wait, children);
  const QByteArray tag = Kind().ItemElement.toUtf8();
  const QByteArray fileAttribute = Kind().FileAttr.toUtf8();
  FRes.BeginReading(projectDir);
  for (pugi::xml_node node = root.child(tag.constData()); node; node = node.next_sibling(tag.constData())) {
    TResElement element(node, file);
    const QString id = element.Text("ID");
    FReport.SetObject(id);
    StepProgress(wait + " ID:" + id, 1);
    TKelResItem* item = FRes.ReadElement(element, repaired);
    if (item->KeptReference())
      FReport.AddNote(ResMsg("Msg_ResFileMissing").replace("{file}", element.Text(fileAttribute.constData())));
    // Absent attributes are skipped, so the item keeps its value; a refused value aborts the read,
    // e.g. "save/ResImage.xml: Name = x ID:3".
    if (FRes.AssignsSaved(item, element)) {
      for (const TAssigned& a : assigned) {
        if (!element.Has(a.Attribute.constData())) continue;
        const QString value = element.Text(a.Attribute.constData());
        try {
          item->SetProp(a.Name, value);
        } catch (const InvalidValueError&) {
          throw TResFailure(QStringLiteral("%1: %2 = %3 ID:%4").arg(file.ShownName(), a.Name, value, id));
        }
      }
    }
    FRes.ElementRead(item);
  }
}

bool TKelResPart::OpenProject(const QString& folder) {
  // Reset first so problems of a previous project never mark this one incomplete.
  FReport.Clear();
  FFileIncomplete = false;
  const QString path = ResFilePath(folder);
  // A missing file is no failure: the project opens with an empty collection.
  if (path.isEmpty() || !QFileInfo::exists(path)) return true;
  const QString shown = "save/" + Kind().FileName;
  TWindowsDisabled disabled;
  TWaitClosing closing;
  try {
    ShowProgress(ResMsg(WaitKey("Open")), 100);
    // Messages of setters go into the report, shown once after the open.
    TKelLoadCapture capture(FReport);
    const TKelXmlFile file(path, shown);
    FReport.SetFile(shown);
    bool repaired = false;
    ReadDocument(file, folder, repaired);
    FRes.UpdateScrollHeight();
    FRes.ScrollTo(0, 0);
    // Repaired elements are written back from the in-memory document; a write failure turns the
    // open into a failure.
    if (repaired) {
      QString error;
      if (!WriteFileAtomic(path, XmlBytes(file), &error)) throw TResFailure(error);
    }
  } catch (const std::exception& e) {
    // Also after a failed read, so items appended before the failure get a matching scroll range.
    FRes.UpdateScrollHeight();
    ShowError(FailureLines(ResMsg(MsgKey("OpenPrjFail_")), e));
    return false;
  }
  // An incomplete file makes the next SaveProject copy the old file aside before overwriting it.
  FFileIncomplete = FReport.HasProblems(shown);
  FReport.Show();
  SetEdited(false);
  return true;
}

QStringList TKelResPart::ItemAttributeOrder() const {
  // ID comes first, then the saved properties in description order; without a description only ID.
  QStringList order{QStringLiteral("ID")};
  if (const TSettRes_Class* desc = FRes.ItemClass())
    for (const TSettSpir_Save_Property& prop : desc->Save.PropList)
      if (prop.Name != QLatin1String("ID")) order << prop.Name;
  return order;
}

// Serializes the document as read: root attributes with SoftVersion and SaveTime first, then each
// element child of the root, without any nested content and dropping non-element nodes.
QByteArray TKelResPart::XmlBytes(const TKelXmlFile& file) const {
  const QStringList itemOrder = ItemAttributeOrder();
  TKelXmlWriter w;
  const pugi::xml_node root = file.Root();
  const auto writeAttributes = [&](pugi::xml_node node, const QStringList& first) {
    const QList<QByteArray> names = OrderedAttributes(AttributeNames(node), first);
    for (const QByteArray& name : names)
      w.Attribute(QLatin1StringView(name), file.Text(node.attribute(name.constData()).value()));
  };
  w.StartElement(QLatin1StringView(root.name()));
  writeAttributes(root, {"SoftVersion", "SaveTime"});
  for (pugi::xml_node el = root.first_child(); el; el = el.next_sibling()) {
    if (el.type() != pugi::node_element) continue;
    w.StartElement(QLatin1StringView(el.name()));
    writeAttributes(el, itemOrder);
    w.EndElement();
  }
  return w.Finish();
}

QByteArray TKelResPart::SaveXmlBytes() {
  if (!FRes.ItemClass()) throw TResFailure(Kind().ItemClass);
  const QStringList order = ItemAttributeOrder();
  // The list outlives the writer's use of the names, so the pointers the writer keeps stay valid
  // until Finish.
  QList<QByteArray> names;  // the writer takes names it can keep pointing to
  for (const QString& name : order) names << name.toUtf8();
  const QByteArray root = Kind().RootElement.toUtf8(), tag = Kind().ItemElement.toUtf8();
  TKelXmlWriter w;
  w.StartElement(QLatin1StringView(root));
  // Without a version object SoftVersion is written empty.
  w.Attribute(QLatin1StringView("SoftVersion"), App().Version ? App().Version->GetVersion() : QString());
  w.Attribute(QLatin1StringView("SaveTime"), NowText());
  const QString wait = ResMsg(WaitKey("Save")) + " ID:";
  for (TKelResItem* item : FRes.Items()) {
    StepProgress(wait + QString::number(item->ID()), 1);
    w.StartElement(QLatin1StringView(tag));
    // Empty items get an element with their ID too, so a reload rebuilds the same positions.
    w.Attribute(QLatin1StringView("ID"), item->ID());
    if (!item->Empty()) {
      // Index 0 of the order is ID, already written, so the loop starts at 1.
      for (int i = 1; i < order.size(); ++i) w.Attribute(QLatin1StringView(names[i]), item->PropText(order[i]));
    } else if (const QList<QPair<QString, QString>>* kept = item->KeptReference()) {
      QList<QByteArray> present;
      for (const auto& a : *kept) present << a.first.toUtf8();
      // Kept attributes follow the same order as full items; for a repeated name only the first
      // value is written.
      for (const QByteArray& name : OrderedAttributes(present, order))
        for (const auto& a : *kept)
          if (a.first.toUtf8() == name) {
            w.Attribute(QLatin1StringView(name), a.second);
            break;
          }
    }
    w.EndElement();
  }
  return w.Finish();
}

bool TKelResPart::SaveProject() {
  // An unedited project writes nothing and counts as saved.
  if (!FEdited) return true;
  QString keptCopy;
  TWindowsDisabled disabled;
  TWaitClosing closing;
  try {
    ShowProgress(ResMsg(WaitKey("Save")), FRes.Count());
    const QByteArray bytes = SaveXmlBytes();
    const QString path = ResFilePath(ProjectDir());
    if (path.isEmpty()) throw TResFailure(QString());
    if (FFileIncomplete && SaveEntryExists(path)) {
      // What the open could not load is only in the old file: keep a copy.
      const QString saveDir = QFileInfo(path).absolutePath() + '/';
      keptCopy = CopyAside(saveDir, Kind().FileName);
      // Aborts before the old file is overwritten; the reason shown is the path.
      if (keptCopy.isEmpty()) throw TResFailure(path);
    }
    QString error;
    if (!WriteFileAtomic(path, bytes, &error)) throw TResFailure(error);
    FFileIncomplete = false;
    // Only once the list is safely written do the current files become the
    // saved ones; a failed save can still be rolled back.
    FRes.CommitFiles();
  } catch (const std::exception& e) {
    ShowError(FailureLines(ResMsg(MsgKey("SavePrjFail_")), e));
    return false;
  }
  // Cleared only on success, so a failed save leaves the project marked edited.
  SetEdited(false);
  if (!keptCopy.isEmpty())
    ShowMsg({ResMsg("Msg_SaveMovedAside"), "save/" + Kind().FileName + " -> " + keptCopy});
  return true;
}

bool TKelResPart::CloseProject() {
  FReport.Clear();
  FFileIncomplete = false;
  TWindowsDisabled disabled;
  TWaitClosing closing;
  try {
    ShowWaiting(ResMsg(WaitKey("Close")));
    // Rollback runs before OnClosing and before the items are destroyed.
    if (FEdited) FRes.RollbackFiles();
    if (OnClosing) OnClosing();
    FRes.ClearAll();
  } catch (const std::exception& e) {
    ShowError(FailureLines(ResMsg(MsgKey("ClosePrjFail_")), e));
    return false;
  }
  SetEdited(false);
  return true;
}

nlohmann::ordered_json TKelResPart::BuildJson() {
  const TSettRes_Class* desc = FRes.ItemClass();
  if (!desc) throw TResFailure(Kind().ItemClass);
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  // A leading empty object puts the item with ID n at array index n; e.g. three items give four
  // entries. Empty items become {} to keep positions, texts become strings, integers and booleans
  // numbers (true is 1), and other data types are omitted.
  if (FRes.Count() > 0) list.push_back(nlohmann::ordered_json::object());
  const QString wait = ResMsg("Wait_BuildJS_" + Kind().FailSuffix);
  for (TKelResItem* item : FRes.Items()) {
    // Lets a failure message name the item being built; it stays 0 when the failure comes before
    // the first item.
    FBuildingID = item->ID();
    StepProgress(wait + " ID:" + QString::number(item->ID()), 1);
    nlohmann::ordered_json obj = nlohmann::ordered_json::object();
    if (!item->Empty()) {
      for (const TSettSpir_Output_Property& prop : desc->Output.PropList) {
        const std::string key = prop.ToName.toStdString();
        const QVariant value = item->GetProp(prop.Name);
        if (prop.DataType == sdtText)
          obj[key] = value.toString().toStdString();
        else if (prop.DataType == sdtInteger || prop.DataType == sdtBoolean)
          obj[key] = value.toLongLong();
      }
    }
    list.push_back(std::move(obj));
  }
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  json[Kind().ListKey.toStdString()] = std::move(list);
  return json;
}

bool TKelResPart::BuildOutput() {
  TWaitClosing closing;
  FBuildingID = 0;
  try {
    ShowProgress(ResMsg("Wait_BuildJS_" + Kind().FailSuffix), FRes.Count());
    const nlohmann::ordered_json json = BuildJson();
    const QString path = OutputFilePath(ProjectDir());
    // A missing output folder fails with no reason line.
    if (path.isEmpty()) throw TResFailure(QString());
    QString error;
    if (!WriteJsonFile(json, path, &error)) throw TResFailure(error);
  } catch (const std::exception& e) {
    ShowError(
        FailureLines(ResMsg(MsgKey("Err_BuildJS_")) + " ID:" + QString::number(FBuildingID), e));
    return false;
  }
  return true;
}

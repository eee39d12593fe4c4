#include "resources/uKelResPart.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamWriter>
#include <stdexcept>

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

QStringList FailureLines(const QString& first, const std::exception& e) {
  QStringList lines{first};
  const QString reason = QString::fromStdString(e.what());
  if (!reason.isEmpty()) lines << reason;
  return lines;
}

// Attribute names of an element: `first` in that order where present, then
// the rest in name order. The DOM keeps no attribute order of its own.
QStringList OrderedAttributes(const QDomElement& el, const QStringList& first) {
  QStringList names, rest;
  const QDomNamedNodeMap attrs = el.attributes();
  for (int i = 0; i < attrs.count(); ++i) rest << attrs.item(i).nodeName();
  for (const QString& name : first)
    if (rest.removeOne(name)) names << name;
  rest.sort();
  return names + rest;
}

// Closes the wait window however the operation ends.
struct TWaitClosing {
  ~TWaitClosing() { CloseWait(); }
};

}  // namespace

void TKelResPart::SetEdited(bool value) {
  if (FEdited == value) return;
  FEdited = value;
  if (OnEditedChanged) OnEditedChanged(value);
}

QString TKelResPart::ResFilePath(const QString& projectDir) const {
  const QString save = ProjectSubDir(projectDir, QStringLiteral("save/"), true);
  if (save.isEmpty()) return QString();
  const QString path = save + Kind().FileName;
  const QString old = save + Kind().OldFileName;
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

void TKelResPart::ReadDocument(QDomDocument& doc, const QString& projectDir, bool& repaired) {
  const TSettRes_Class* desc = FRes.ItemClass();
  if (!desc) throw TResFailure(Kind().ItemClass);
  const QString wait = ResMsg(WaitKey("Open"));
  const QDomElement root = doc.documentElement();
  ShowProgress(wait, root.childNodes().count());
  for (QDomElement el = root.firstChildElement(); !el.isNull(); el = el.nextSiblingElement()) {
    if (el.tagName() != Kind().ItemElement) continue;
    StepProgress(wait + " ID:" + el.attribute("ID"), 1);
    TKelResItem* item = FRes.ReadElement(el, projectDir, repaired);
    if (FRes.AssignsSaved(item, el)) {
      for (const TSettSpir_Save_Property& prop : desc->Save.PropList) {
        if (!prop.NeedAssign || prop.Name == QLatin1String("ID") || prop.Name == Kind().FileAttr)
          continue;
        if (el.hasAttribute(prop.Name)) item->SetProp(prop.Name, el.attribute(prop.Name).trimmed());
      }
    }
    FRes.ElementRead(item);
  }
}

bool TKelResPart::OpenProject(const QString& folder) {
  const QString path = ResFilePath(folder);
  if (path.isEmpty() || !QFileInfo::exists(path)) return true;
  TWindowsDisabled disabled;
  TWaitClosing closing;
  try {
    ShowProgress(ResMsg(WaitKey("Open")), 100);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw TResFailure(file.errorString());
    QDomDocument doc;
    QString parseError;
    int line = 0;
    if (!doc.setContent(&file, &parseError, &line)) throw TResFailure(QString("%1 (%2)").arg(parseError).arg(line));
    file.close();
    bool repaired = false;
    ReadDocument(doc, folder, repaired);
    FRes.UpdateScrollHeight();
    FRes.ScrollTo(0, 0);
    if (repaired) {
      QString error;
      if (!WriteFileAtomic(path, XmlBytes(doc), &error)) throw TResFailure(error);
    }
  } catch (const std::exception& e) {
    FRes.UpdateScrollHeight();
    ShowError(FailureLines(ResMsg(MsgKey("OpenPrjFail_")), e));
    return false;
  }
  SetEdited(false);
  return true;
}

namespace {

// A resource list writer that keeps attributes in the order they are given.
class TResXmlWriter {
 public:
  TResXmlWriter() : FXml(&FBytes) {
    FXml.setAutoFormatting(true);
    FXml.setAutoFormattingIndent(2);
    FXml.writeStartDocument(QStringLiteral("1.0"));
  }
  QXmlStreamWriter& Xml() { return FXml; }
  QByteArray Finish() {
    FXml.writeEndDocument();
    return FBytes;
  }

 private:
  QByteArray FBytes;
  QXmlStreamWriter FXml;
};

}  // namespace

QStringList TKelResPart::ItemAttributeOrder() const {
  QStringList order{QStringLiteral("ID")};
  if (const TSettRes_Class* desc = FRes.ItemClass())
    for (const TSettSpir_Save_Property& prop : desc->Save.PropList)
      if (prop.Name != QLatin1String("ID")) order << prop.Name;
  return order;
}

QByteArray TKelResPart::XmlBytes(const QDomDocument& doc) const {
  const QStringList itemOrder = ItemAttributeOrder();
  TResXmlWriter writer;
  QXmlStreamWriter& xml = writer.Xml();
  const QDomElement root = doc.documentElement();
  xml.writeStartElement(root.tagName());
  for (const QString& name : OrderedAttributes(root, {"SoftVersion", "SaveTime"}))
    xml.writeAttribute(name, root.attribute(name));
  for (QDomElement el = root.firstChildElement(); !el.isNull(); el = el.nextSiblingElement()) {
    xml.writeStartElement(el.tagName());
    for (const QString& name : OrderedAttributes(el, itemOrder))
      xml.writeAttribute(name, el.attribute(name));
    xml.writeEndElement();
  }
  xml.writeEndElement();
  return writer.Finish();
}

QByteArray TKelResPart::SaveXmlBytes() {
  if (!FRes.ItemClass()) throw TResFailure(Kind().ItemClass);
  const QStringList order = ItemAttributeOrder();
  TResXmlWriter writer;
  QXmlStreamWriter& xml = writer.Xml();
  xml.writeStartElement(Kind().RootElement);
  xml.writeAttribute("SoftVersion", App().Version ? App().Version->GetVersion() : QString());
  xml.writeAttribute("SaveTime", NowText());
  const QString wait = ResMsg(WaitKey("Save")) + " ID:";
  for (TKelResItem* item : FRes.Items()) {
    const QString id = QString::number(item->ID());
    StepProgress(wait + id, 1);
    xml.writeStartElement(Kind().ItemElement);
    xml.writeAttribute("ID", id);
    if (!item->Empty())
      for (int i = 1; i < order.size(); ++i) xml.writeAttribute(order[i], item->PropText(order[i]));
    xml.writeEndElement();
  }
  xml.writeEndElement();
  return writer.Finish();
}

bool TKelResPart::SaveProject() {
  if (!FEdited) return true;
  TWindowsDisabled disabled;
  TWaitClosing closing;
  try {
    ShowProgress(ResMsg(WaitKey("Save")), FRes.Count());
    const QByteArray bytes = SaveXmlBytes();
    const QString path = ResFilePath(ProjectDir());
    if (path.isEmpty()) throw TResFailure(QString());
    QString error;
    if (!WriteFileAtomic(path, bytes, &error)) throw TResFailure(error);
    // Only once the list is safely written do the current files become the
    // saved ones; a failed save can still be rolled back.
    FRes.CommitFiles();
  } catch (const std::exception& e) {
    ShowError(FailureLines(ResMsg(MsgKey("SavePrjFail_")), e));
    return false;
  }
  SetEdited(false);
  return true;
}

bool TKelResPart::CloseProject() {
  TWindowsDisabled disabled;
  TWaitClosing closing;
  try {
    ShowWaiting(ResMsg(WaitKey("Close")));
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
  if (FRes.Count() > 0) list.push_back(nlohmann::ordered_json::object());
  const QString wait = ResMsg("Wait_BuildJS_" + Kind().FailSuffix);
  for (TKelResItem* item : FRes.Items()) {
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

/*
 * Loads the bitmap table from an XML file into a list of window classes, each holding its image
 * lists, action lists and three kinds of buttons. Load reads the file through ReadPartial into a
 * DOM. It then turns each FormClass child of the root into a record with ReadFormClass, skipping
 * the one a parse error cut short. FindFormClass then searches the loaded list by exact class
 * name.
 */
#include "shell/uSettingBitmap.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include "shell/uAppContext.h"
#include "shell/uFileHelpers.h"

namespace {

// Calls fn for each direct child element named `name`, in document order; a null parent gives no
// calls.
template <typename Fn>
void ForEachChild(const QDomElement& parent, const QString& name, Fn fn) {
  for (QDomElement e = parent.firstChildElement(name); !e.isNull();
       e = e.nextSiblingElement(name))
    fn(e);
}

// Reads the XML into a DOM element by element, so that a file broken part
// way still yields every window class that was complete before the fault.
// Returns false when the reader stopped on an error.
bool ReadPartial(const QByteArray& data, QDomDocument& doc, QDomElement* unfinished) {
  QXmlStreamReader reader(data);
  // `open` is a stack of the elements not yet closed. Its last entry takes the next start element
  // as a child, and open.at(1) is the root's child being read.
  QList<QDomElement> open;
  while (!reader.atEnd()) {
    const auto token = reader.readNext();
    if (token == QXmlStreamReader::StartElement) {
      QDomElement e = doc.createElement(reader.name().toString());
      for (const auto& a : reader.attributes())
        e.setAttribute(a.qualifiedName().toString(), a.value().toString());
      if (open.isEmpty())
        doc.appendChild(e);
      else
        open.last().appendChild(e);
      open.append(e);
    } else if (token == QXmlStreamReader::EndElement) {
      if (!open.isEmpty()) open.removeLast();
    }
  }
  // Example: if the fourth FormClass breaks half way, the stack holds the root, that FormClass and
  // its open children, so open.at(1) is that FormClass. Load drops it and keeps the first three.
  // An error between two FormClass elements leaves only the root open, so nothing is dropped.
  if (!reader.hasError()) return true;
  // The child of the root that was still open when reading stopped is cut short.
  if (open.size() >= 2) *unfinished = open.at(1);
  return false;
}

TSettLang_Bmp_Button ReadButton(const QDomElement& e) {
  return {XmlAttrStr(e, QStringLiteral("Name")), XmlAttrStr(e, QStringLiteral("BmpFile"))};
}

// Reads each `entry` element under the first `group` child of fc into `into`; a missing group adds
// nothing.
void ReadButtons(const QDomElement& fc, const char* group, const char* entry,
                 QList<TSettLang_Bmp_Button>& into) {
  ForEachChild(fc.firstChildElement(QLatin1String(group)), QLatin1String(entry),
               [&into](const QDomElement& e) { into.append(ReadButton(e)); });
}

TSettLang_Bmp_FormClass ReadFormClass(const QDomElement& fe) {
  TSettLang_Bmp_FormClass fc;
  fc.ClassName = XmlAttrStr(fe, QStringLiteral("Name"));
  ForEachChild(fe.firstChildElement(QStringLiteral("TImageList")), QStringLiteral("ImageList"),
               [&fc](const QDomElement& le) {
                 TSettLang_Bmp_ImageList list;
                 list.Name = XmlAttrStr(le, QStringLiteral("Name"));
                 ForEachChild(le, QStringLiteral("Bmp"), [&list](const QDomElement& b) {
                   list.BmpFiles.append(XmlAttrStr(b, QStringLiteral("BmpFile")));
                 });
                 fc.ImageLists.Items.append(list);
               });
  ForEachChild(fe.firstChildElement(QStringLiteral("TActionList")), QStringLiteral("ActionList"),
               [&fc](const QDomElement& le) {
                 TSettLang_Bmp_ActionList list;
                 list.Name = XmlAttrStr(le, QStringLiteral("Name"));
                 list.ImageListName = XmlAttrStr(le, QStringLiteral("ImageListName"));
                 ForEachChild(le, QStringLiteral("Action"), [&list](const QDomElement& a) {
                   // -1 is passed as the default for an action that has no ImageIdx.
                   list.Actions.append({XmlAttrStr(a, QStringLiteral("Name")),
                                        XmlAttrInt(a, QStringLiteral("ImageIdx"), -1)});
                 });
                 fc.ActionLists.Items.append(list);
               });
  ReadButtons(fe, "TSpeedButton", "SpeedButton", fc.SpeedButtons);
  ReadButtons(fe, "TAdvToolbarButton", "ToolBarButton", fc.ToolBarButtons);
  ReadButtons(fe, "TAdvToolbarMenuButton", "ToolBarMenuButton", fc.ToolBarMenuButtons);
  return fc;
}

}  // namespace

TSettingBitmap::TSettingBitmap(const QString& fileName) {
  if (!fileName.isEmpty() && QFileInfo(fileName).isFile()) Load(fileName);
}

QString TSettingBitmap::DefaultFile() {
  return ProgramDir() + QStringLiteral("System/Bitmap/Bitmap.xml");
}

bool TSettingBitmap::Load(const QString& fileName) {
  // Clearing first means a failed or partial load never keeps classes from an earlier file.
  FFormClasses.clear();
  // The bitmap folder is set from the file name before the open is tried, so BitmapDir follows the
  // last name given even when the open fails.
  FBitmapDir = QFileInfo(fileName).absolutePath() + QLatin1Char('/');
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return false;
  QDomDocument doc;
  QDomElement unfinished;
  const bool whole = ReadPartial(file.readAll(), doc, &unfinished);
  // When nothing was read, the document element is null, which yields no FormClass at all.
  ForEachChild(doc.documentElement(), QStringLiteral("FormClass"), [&](const QDomElement& fe) {
    if (fe != unfinished) FFormClasses.append(ReadFormClass(fe));
  });
  return whole;
}

// Linear search; with duplicate class names, the first one read wins. The pointer points into
// FFormClasses, so a later Load leaves it dangling.
const TSettLang_Bmp_FormClass* TSettingBitmap::FindFormClass(const QString& className) const {
  for (const auto& fc : FFormClasses)
    if (fc.ClassName == className) return &fc;
  return nullptr;
}

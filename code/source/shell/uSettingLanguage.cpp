/*
 * Loads every XML language file of a folder into TSettLang_Language records holding UI texts,
 * layer button hints, name captions and messages. LoadFile parses one file into the nested UI,
 * LayerButton, ShowName and Msg members. TSettingLanguage picks the current language by a name
 * taken from FNameSource when set, and otherwise from the local settings. It falls back to
 * kFallbackName and then to the first file loaded. The free GetMsg reaches that table through
 * App() and falls back to the fallback language's message when the current one lacks the key.
 */
#include "shell/uSettingLanguage.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include "shell/uAppContext.h"
#include "shell/uFileHelpers.h"
#include "shell/uSettingLocal.h"

namespace {

QString CurrentLanguageNameFromSettings() {
  // When App().Local is null the name read is empty.
  const TSettingLocal* local = App().Local;
  return local ? local->GetLanguage() : QString();
}

// Child elements of `parent` named exactly `name`, in document order.
template <typename Fn>
void ForEachChild(const QDomElement& parent, const QString& name, Fn fn) {
  for (QDomElement e = parent.firstChildElement(name); !e.isNull();
       e = e.nextSiblingElement(name))
    fn(e);
}

// Reads attribute `attr` of the first child element named `child`.
QString HintOf(const QDomElement& parent, const char* child, const char* attr) {
  return XmlAttrStr(parent.firstChildElement(QLatin1String(child)), QLatin1String(attr));
}

}  // namespace

const TSettLang_UI_FormClass* TSettLang_UI::FindFormClass(const QString& className) const {
  for (const auto& fc : FormClasses)
    if (fc.ClassName == className) return &fc;
  return nullptr;
}

void TSettLang_UI::Load(const QDomElement& ui) {
  // Appends to FormClasses without clearing it, so a second Load keeps both sets.
  ForEachChild(ui, QStringLiteral("FormClass"), [this](const QDomElement& fe) {
    TSettLang_UI_FormClass fc;
    fc.ClassName = XmlAttrStr(fe, QStringLiteral("Name"));
    ForEachChild(fe, QStringLiteral("Control"), [&fc](const QDomElement& ce) {
      fc.Controls.append({XmlAttrStr(ce, QStringLiteral("Name")),
                          XmlAttrStr(ce, QStringLiteral("Property")),
                          XmlAttrStr(ce, QStringLiteral("Value"))});
    });
    ForEachChild(fe, QStringLiteral("TcxTreeList"), [&fc](const QDomElement& te) {
      TSettLang_UI_Tree tree;
      tree.Name = XmlAttrStr(te, QStringLiteral("Name"));
      ForEachChild(te, QStringLiteral("Column"), [&tree](const QDomElement& col) {
        // A column without Idx is given 0 as the default.
        tree.Columns.append({XmlAttrInt(col, QStringLiteral("Idx"), 0),
                             XmlAttrStr(col, QStringLiteral("Caption"))});
      });
      fc.Trees.append(tree);
    });
    ForEachChild(fe, QStringLiteral("TcxEditRepositoryImageComboBoxItem"),
                 [&fc](const QDomElement& re) {
                   TSettLang_UI_Rep rep;
                   rep.Name = XmlAttrStr(re, QStringLiteral("Name"));
                   ForEachChild(re, QStringLiteral("Item"), [&rep](const QDomElement& it) {
                     rep.Items.append({XmlAttrInt(it, QStringLiteral("Idx"), 0),
                                       XmlAttrStr(it, QStringLiteral("Description"))});
                   });
                   fc.Reps.append(rep);
                 });
    FormClasses.append(fc);
  });
}

void TSettLang_LayerButton::Load(const QDomElement& e) {
  if (e.isNull()) return;  // keep the built-in hints
  // Once the element exists, each hint is overwritten by what XmlAttrStr returns, even for a child
  // the file leaves out.
  ShowHint = HintOf(e, "ShowButton", "Hint");
  CloseHint = HintOf(e, "CloseButton", "Hint");
  LeftHint = HintOf(e, "LeftButton", "Hint");
  RightHint = HintOf(e, "RightButton", "Hint");
}

void TSettLang_ShowName::Load(const QDomElement& e) {
  // A missing ShowName element keeps the current captions.
  if (e.isNull()) return;
  Screen = HintOf(e, "Screen", "Show");
  Spirit = HintOf(e, "Spirit", "Show");
  Resource = HintOf(e, "Resource", "Show");
}

QString TSettLang_Msg::Find(const QString& key) const {
  // The first entry whose name matches without regard to letter case wins; no match gives an empty
  // string.
  for (const auto& line : FLines)
    if (line.first.compare(key, Qt::CaseInsensitive) == 0) return line.second;
  return QString();
}

TSettLang_Language TSettLang_Language::LoadFile(const QString& fileName) {
  TSettLang_Language lang;
  lang.FileName = fileName;
  QFile file(fileName);
  QDomDocument doc;
  const bool opened = file.open(QIODevice::ReadOnly);
  // When the open fails, data is empty and the reader below finds no element, so the record keeps
  // only its FileName.
  const QByteArray data = opened ? file.readAll() : QByteArray();
  if (!opened || !doc.setContent(data)) {
    // Unreadable: keep whatever the root element said about itself so the
    // language still shows up in the menu.
    QXmlStreamReader reader(data);
    // Stops at the first start element, the root, so a file broken later still yields its name and
    // display text.
    while (!reader.atEnd() && !reader.hasError()) {
      if (reader.readNext() == QXmlStreamReader::StartElement) {
        lang.Name = reader.attributes().value(QLatin1String("Name")).toString().trimmed();
        lang.Display = reader.attributes().value(QLatin1String("Display")).toString().trimmed();
        break;
      }
    }
    if (lang.Display.isEmpty()) lang.Display = lang.Name;
    return lang;
  }
  const QDomElement root = doc.documentElement();
  lang.Name = XmlAttrStr(root, QStringLiteral("Name"));
  lang.Display = XmlAttrStr(root, QStringLiteral("Display"));
  // Example: a root with Name="de" and no Display shows as "de".
  if (lang.Display.isEmpty()) lang.Display = lang.Name;
  lang.UI.Load(root.firstChildElement(QStringLiteral("UI")));
  lang.LayerButton.Load(root.firstChildElement(QStringLiteral("LayerToolbarButton")));
  lang.ShowName.Load(root.firstChildElement(QStringLiteral("ShowName")));
  // Messages keep file order, so for a repeated name Find returns the first one.
  ForEachChild(root.firstChildElement(QStringLiteral("ShowMessage")), QStringLiteral("Message"),
               [&lang](const QDomElement& m) {
                 lang.Msg.Add(XmlAttrStr(m, QStringLiteral("Name")),
                              XmlAttrStr(m, QStringLiteral("Msg")));
               });
  return lang;
}

TSettingLanguage::TSettingLanguage(const QString& folder) {
  if (!folder.isEmpty()) LoadFolder(folder);
}

void TSettingLanguage::LoadFolder(const QString& folder) {
  const QDir dir(folder);
  // Hidden and system files are listed too, in name order, so the language order follows the file
  // names.
  const QFileInfoList files =
      dir.entryInfoList({QStringLiteral("*.xml")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
  for (const QFileInfo& info : files) {
    if (!IsFileEntry(info)) continue;
    // Every file that passes IsFileEntry is added, even one that failed to parse, so it still
    // shows up by name.
    FLanguages.append(TSettLang_Language::LoadFile(info.absoluteFilePath()));
  }
}

const TSettLang_Language* TSettingLanguage::FindLanguage(const QString& name) const {
  for (const auto& lang : FLanguages)
    if (lang.Name == name) return &lang;
  return nullptr;
}

QString TSettingLanguage::CurrentName() const {
  return FNameSource ? FNameSource() : CurrentLanguageNameFromSettings();
}

const TSettLang_Language* TSettingLanguage::CurrentLanguage() const {
  // Order: the selected name, then kFallbackName, then the first file loaded; null only when no
  // file was loaded.
  if (const auto* lang = FindLanguage(CurrentName())) return lang;
  if (const auto* lang = FindLanguage(kFallbackName)) return lang;
  return FLanguages.isEmpty() ? nullptr : &FLanguages.first();
}

QString TSettingLanguage::GetMsg(const QString& key) const {
  const TSettLang_Language* current = CurrentLanguage();
  QString text = current ? current->Msg.Find(key) : QString();
  // Example: if the current language has no text for a key, the fallback language's text is used.
  // When the current language already is the fallback, the second lookup is skipped.
  if (text.isEmpty() && (!current || current->Name != kFallbackName)) {
    if (const auto* fallback = FindLanguage(kFallbackName)) text = fallback->Msg.Find(key);
  }
  return text;
}

QString GetMsg(const QString& key) {
  // Without a language table in App(), every message is empty.
  const TSettingLanguage* tables = App().Language;
  return tables ? tables->GetMsg(key) : QString();
}

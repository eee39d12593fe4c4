/*
 * Loads class descriptions, one XML file per class, into value objects for spirit and resource
 * classes. Each Show section lists property, event and option rows with display names per
 * language; event rows also read a header line and a body from template files beside the
 * description. Save, Output and Copy sections use Show's list wherever they hold an empty list of
 * the same name, and inherited heading rows are left out there. Lookups by class name scan the
 * loaded classes in file-name order, and lookups by meta-object are cached. The interface language
 * comes from a settable source, else from the local settings.
 */
#include "model/uSettingSpirit.h"

#include <QDir>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QStringDecoder>

#include "shell/uAppContext.h"
#include "shell/uSettingLocal.h"

namespace {

std::function<QString()>& LanguageSource() {
  // A function-local static, so it exists on first use; it stays empty until
  // SetInterfaceLanguageSource sets it.
  static std::function<QString()> source;
  return source;
}

// Attribute readers: values are trimmed; a missing or unparsable value takes
// the default.
QString AttrStr(const QDomElement& e, const QString& name, const QString& def = QString()) {
  return e.hasAttribute(name) ? e.attribute(name).trimmed() : def;
}

int AttrInt(const QDomElement& e, const QString& name, int def) {
  if (!e.hasAttribute(name)) return def;
  bool ok = false;
  // After trimming, " 12 " reads as 12, while "12px" fails and gives the default.
  const int v = e.attribute(name).trimmed().toInt(&ok);
  return ok ? v : def;
}

bool AttrBool(const QDomElement& e, const QString& name, bool def) {
  if (!e.hasAttribute(name)) return def;
  bool ok = false;
  const int v = e.attribute(name).trimmed().toInt(&ok);
  // Any nonzero integer is true: "2" gives true, "0" false, and "yes" the default.
  return ok ? v != 0 : def;
}

QList<QDomElement> ChildElements(const QDomElement& parent, const QString& tag) {
  QList<QDomElement> list;
  // Only direct children with that tag, in document order.
  for (QDomElement c = parent.firstChildElement(tag); !c.isNull(); c = c.nextSiblingElement(tag))
    list << c;
  return list;
}

TSettLangDisplays ReadLanguages(const QDomElement& e) {
  TSettLangDisplays list;
  for (const QDomElement& l : ChildElements(e, QStringLiteral("Language")))
    list << qMakePair(AttrStr(l, QStringLiteral("Name")), AttrStr(l, QStringLiteral("Display")));
  return list;
}

void ReadRow(const QDomElement& e, TSettSpir_Show_Row& row) {
  row.Name = AttrStr(e, QStringLiteral("Name"));
  row.Parent = AttrStr(e, QStringLiteral("Parent"));
  row.DataType = AttrInt(e, QStringLiteral("DataType"), sdtInteger);
  row.ShowType = AttrInt(e, QStringLiteral("ShowType"), sstNormal);
  // Defaults to the single-select value read just before, so these reads must stay in this order.
  row.ShowTypeWhenMultiSelect = AttrInt(e, QStringLiteral("ShowTypeWhenMultiSelect"), row.ShowType);
  row.Rep = AttrStr(e, QStringLiteral("Rep"));
  row.RepWhenMultiSelect = AttrStr(e, QStringLiteral("RepWhenMultiSelect"), row.Rep);
  row.Languages = ReadLanguages(e);
}

TSettSpir_Show_PropList ReadShowPropList(const QDomElement& list) {
  TSettSpir_Show_PropList result;
  for (const QDomElement& e : ChildElements(list, QStringLiteral("Property"))) {
    TSettSpir_Show_Property p;
    ReadRow(e, p);
    // Rows with IsProperty="0" are headings; PropertyElements drops them when a list is inherited.
    p.IsProperty = AttrBool(e, QStringLiteral("IsProperty"), true);
    result.Items << p;
  }
  return result;
}

TSettSpir_Show_OptiList ReadShowOptiList(const QDomElement& list) {
  TSettSpir_Show_OptiList result;
  for (const QDomElement& e : ChildElements(list, QStringLiteral("Option"))) {
    TSettSpir_Show_Option o;
    ReadRow(e, o);
    o.DefValue = AttrStr(e, QStringLiteral("DefValue"));
    result.Items << o;
  }
  return result;
}

// Reads a text file as UTF-8 (a leading byte-order mark is dropped).
bool ReadTemplateLines(const QString& path, QStringList& lines) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  QString text = QString::fromUtf8(f.readAll());
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  // CRLF is replaced before a lone CR, so "a\r\nb" gives two lines, not three.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  lines = text.split(QLatin1Char('\n'));
  // A final line break does not start another body line.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return true;
}

// The event's template: "Events/<ClassName>/<Event>.txt" beside the
// description wins over "Events/<Event>.txt".
void ReadEventTemplate(const QString& descriptionFile, const QString& className,
                       TSettSpir_Show_Event& ev) {
  if (ev.Name.isEmpty()) return;
  const QString eventsDir = QFileInfo(descriptionFile).absolutePath() + QStringLiteral("/Events/");
  const QString fileName = ev.Name + QStringLiteral(".txt");
  QString path = eventsDir + className + QLatin1Char('/') + fileName;
  // Without a class name, or when the class folder lacks the file, the shared template is used.
  if (className.isEmpty() || !QFileInfo(path).isFile()) path = eventsDir + fileName;
  QStringList lines;
  // A missing, unreadable or empty file leaves HeaderText and BodyText as they were.
  if (!QFileInfo(path).isFile() || !ReadTemplateLines(path, lines) || lines.isEmpty()) return;
  // The first line becomes the header and the rest the body, so a one-line file gives an empty
  // body.
  ev.HeaderText = lines.takeFirst();
  ev.BodyText = lines.join(QLatin1Char('\n'));
}

TSettSpir_Show_EventList ReadShowEventList(const QDomElement& list, const QString& filePath,
                                           const QString& className) {
  TSettSpir_Show_EventList result;
  for (const QDomElement& e : ChildElements(list, QStringLiteral("Event"))) {
    TSettSpir_Show_Event ev;
    ReadRow(e, ev);
    // A missing or unparsable DefValue gives NoDefValue.
    ev.DefValue = AttrInt(e, QStringLiteral("DefValue"), TSettSpir_Show_Event::NoDefValue);
    // Must follow ReadRow, since the template path is built from ev.Name.
    ReadEventTemplate(filePath, className, ev);
    result.Items << ev;
  }
  return result;
}

// The list element named `listName` under `section`, or, when it exists but
// holds no elements, the list of that name under Show. A null element means
// an empty list.
QDomElement EffectiveList(const QDomElement& section, const QDomElement& show,
                          const QString& listName) {
  const QDomElement own = section.firstChildElement(listName);
  // A section without this list gets an empty one; Show is not consulted.
  if (own.isNull()) return own;
  // <PropList> with children is used as it is; an empty <PropList/> takes Show's PropList instead.
  if (!own.firstChildElement().isNull()) return own;
  return show.firstChildElement(listName);
}

bool FromShow(const QDomElement& list, const QDomElement& show) {
  // True only when EffectiveList fell back to Show's list, which turns on the heading filter.
  return !list.isNull() && list.parentNode() == show;
}

// Property rows of a Save/Output/Copy list. Heading rows inherited from Show
// carry no value, so they are left out.
QList<QDomElement> PropertyElements(const QDomElement& list, bool inherited) {
  QList<QDomElement> result;
  for (const QDomElement& e : ChildElements(list, QStringLiteral("Property")))
    if (!inherited || AttrBool(e, QStringLiteral("IsProperty"), true)) result << e;
  return result;
}

QList<TSettSpir_Save_Property> ReadSavePropList(const QDomElement& list, bool inherited) {
  QList<TSettSpir_Save_Property> result;
  for (const QDomElement& e : PropertyElements(list, inherited))
    result << TSettSpir_Save_Property{AttrStr(e, QStringLiteral("Name")),
                                      AttrBool(e, QStringLiteral("NeedAssign"), true)};
  return result;
}

QList<TSettSpir_Output_Property> ReadOutputPropList(const QDomElement& list, bool inherited) {
  QList<TSettSpir_Output_Property> result;
  for (const QDomElement& e : PropertyElements(list, inherited)) {
    TSettSpir_Output_Property p;
    p.Name = AttrStr(e, QStringLiteral("Name"));
    p.ToName = AttrStr(e, QStringLiteral("ToName"), p.Name);
    // ToName also falls back when the attribute is present but trims to empty.
    if (p.ToName.isEmpty()) p.ToName = p.Name;
    p.DataType = AttrInt(e, QStringLiteral("DataType"), sdtInteger);
    result << p;
  }
  return result;
}

QStringList ReadNames(const QDomElement& list, const QString& tag, bool inherited) {
  QStringList names;
  // Only property lists get the heading filter; event and option names are taken as written.
  if (tag == QStringLiteral("Property")) {
    for (const QDomElement& e : PropertyElements(list, inherited))
      names << AttrStr(e, QStringLiteral("Name"));
  } else {
    for (const QDomElement& e : ChildElements(list, tag)) names << AttrStr(e, QStringLiteral("Name"));
  }
  return names;
}

QList<TSettSpir_Output_Item> ReadOutputItems(const QDomElement& list, const QString& tag) {
  QList<TSettSpir_Output_Item> items;
  for (const QDomElement& e : ChildElements(list, tag)) {
    TSettSpir_Output_Item item;
    item.Name = AttrStr(e, QStringLiteral("Name"));
    item.ToName = AttrStr(e, QStringLiteral("ToName"), item.Name);
    if (item.ToName.isEmpty()) item.ToName = item.Name;
    items << item;
  }
  return items;
}

const QString kPropList = QStringLiteral("PropList");
const QString kEventList = QStringLiteral("EventList");
const QString kOptiList = QStringLiteral("OptiList");

TSettSpir_Save ReadSave(const QDomElement& section, const QDomElement& show) {
  TSettSpir_Save save;
  // A missing section leaves all three lists empty, with no fallback to Show.
  if (section.isNull()) return save;
  const QDomElement props = EffectiveList(section, show, kPropList);
  save.PropList = ReadSavePropList(props, FromShow(props, show));
  const QDomElement events = EffectiveList(section, show, kEventList);
  save.EventList = ReadNames(events, QStringLiteral("Event"), FromShow(events, show));
  const QDomElement options = EffectiveList(section, show, kOptiList);
  save.OptiList = ReadNames(options, QStringLiteral("Option"), FromShow(options, show));
  return save;
}

TSettSpir_Output ReadOutput(const QDomElement& section, const QDomElement& show) {
  TSettSpir_Output out;
  if (section.isNull()) return out;
  const QDomElement props = EffectiveList(section, show, kPropList);
  out.PropList = ReadOutputPropList(props, FromShow(props, show));
  // Event and option items take no inherited flag: ReadOutputItems keeps every element of the tag.
  out.EventList = ReadOutputItems(EffectiveList(section, show, kEventList), QStringLiteral("Event"));
  out.OptiList = ReadOutputItems(EffectiveList(section, show, kOptiList), QStringLiteral("Option"));
  return out;
}

TSettSpir_Copy ReadCopy(const QDomElement& section, const QDomElement& show) {
  TSettSpir_Copy copy;
  if (section.isNull()) return copy;
  const QDomElement props = EffectiveList(section, show, kPropList);
  copy.PropList = ReadNames(props, QStringLiteral("Property"), FromShow(props, show));
  const QDomElement events = EffectiveList(section, show, kEventList);
  copy.EventList = ReadNames(events, QStringLiteral("Event"), FromShow(events, show));
  const QDomElement options = EffectiveList(section, show, kOptiList);
  copy.OptiList = ReadNames(options, QStringLiteral("Option"), FromShow(options, show));
  return copy;
}

// Root element of a description file, null when the file is missing or not
// well-formed XML.
QDomElement ReadRoot(const QString& filePath, QDomDocument& doc) {
  QFile f(filePath);
  if (!f.open(QIODevice::ReadOnly)) return QDomElement();
  // A document that fails to parse yields a null root, and the caller keeps an empty class.
  if (!doc.setContent(&f)) return QDomElement();
  return doc.documentElement();
}

// The "TKel*.xml" files of a folder (folders of that name skipped), sorted
// by name so that every run reads them in the same order.
QStringList DescriptionFiles(const QString& folder) {
  QDir dir(folder);
  if (!dir.exists()) return {};
  QStringList files;
  // QDir::Files leaves out folders whose names match; QDir::Hidden keeps hidden files.
  for (const QFileInfo& fi : dir.entryInfoList({QStringLiteral("TKel*.xml")},
                                               QDir::Files | QDir::Hidden, QDir::Name))
    files << fi.absoluteFilePath();
  return files;
}

QString WithSlash(const QString& folder) {
  // "dir" becomes "dir/" and "dir/" stays, so the subpath joins with exactly one slash.
  return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

}  // namespace

QString LangDisplay(const TSettLangDisplays& displays, const QString& language,
                    const QString& fallback) {
  for (const auto& pair : displays)
    if (pair.first == language) return pair.second.isEmpty() ? fallback : pair.second;
  return fallback;
}

QString CurrentInterfaceLanguage() {
  const auto& source = LanguageSource();
  // A set source takes priority; with no source and no local settings the language is empty.
  if (source) return source();
  return App().Local ? App().Local->GetLanguage() : QString();
}

void SetInterfaceLanguageSource(std::function<QString()> source) {
  LanguageSource() = std::move(source);
}

QString TSettSpir_PrefixName::Display(const QString& language) const {
  return LangDisplay(Languages, language, DefValue);
}

QString TSettSpir_Show_Row::Display(const QString& language) const {
  return LangDisplay(Languages, language, Name);
}

TSettSpir_Class TSettSpir_Class::Load(const QString& filePath) {
  TSettSpir_Class cls;
  cls.FilePath = filePath;
  QDomDocument doc;
  const QDomElement root = ReadRoot(filePath, doc);
  // An unreadable file still gives a class with FilePath set but an empty ClassName, which no name
  // lookup matches.
  if (root.isNull()) return cls;

  cls.ClassName = AttrStr(root, QStringLiteral("ClassName"));
  // -1 stands for a missing value; SpiritType and ImageIdx below also return -1 for unknown
  // classes.
  cls.ImageIdx = AttrInt(root, QStringLiteral("ImageIdx"), -1);
  cls.SpiritType = AttrInt(root, QStringLiteral("SpiritType"), -1);
  cls.DblClickEnterEvent = AttrStr(root, QStringLiteral("DblClickEnterEvent"));

  const QDomElement prefix = root.firstChildElement(QStringLiteral("PrefixName"));
  if (!prefix.isNull()) {
    cls.PrefixName.DefValue = AttrStr(prefix, QStringLiteral("DefValue"));
    cls.PrefixName.Languages = ReadLanguages(prefix);
  }

  const QDomElement show = root.firstChildElement(QStringLiteral("Show"));
  if (!show.isNull()) {
    cls.Show.PropList = ReadShowPropList(show.firstChildElement(kPropList));
    cls.Show.EventList =
        ReadShowEventList(show.firstChildElement(kEventList), filePath, cls.ClassName);
    cls.Show.OptiList = ReadShowOptiList(show.firstChildElement(kOptiList));
  }
  for (const TSettSpir_Show_Option& option : cls.Show.OptiList.Items)
    cls.InitialOptionValues.append(option.Name + QLatin1Char('=') + option.DefValue);
  for (const TSettSpir_Show_Event& event : cls.Show.EventList.Items)
    cls.InitialEventValues.append(event.Name + QLatin1Char('=') + event.InitialValue());
  // A missing Show makes every fallback list null, which reads as empty.
  cls.Save = ReadSave(root.firstChildElement(QStringLiteral("Save")), show);
  cls.Output = ReadOutput(root.firstChildElement(QStringLiteral("Output")), show);
  cls.Copy = ReadCopy(root.firstChildElement(QStringLiteral("Copy")), show);
  return cls;
}

TSettingSpirit::TSettingSpirit() : TSettingSpirit(DefaultFolder()) {}

TSettingSpirit::TSettingSpirit(const QString& folder) {
  // With two files of the same ClassName, Find by name returns the one loaded first.
  for (const QString& file : DescriptionFiles(folder)) FClasses << TSettSpir_Class::Load(file);
}

QString TSettingSpirit::DefaultFolder() {
  return WithSlash(ProgramDir()) + QStringLiteral("System/KelClass/KelUI/");
}

const TSettSpir_Class* TSettingSpirit::Find(const QString& className) const {
  if (className.isEmpty()) return nullptr;
  for (const TSettSpir_Class& cls : FClasses)
    if (cls.ClassName == className) return &cls;
  return nullptr;
}

const TSettSpir_Class* TSettingSpirit::Find(const QMetaObject* metaObject) const {
  if (!metaObject) return nullptr;
  // Null results are cached too, so an unknown class is scanned for once per meta-object.
  const auto known = FByMetaObject.constFind(metaObject);
  if (known != FByMetaObject.cend()) return *known;
  const TSettSpir_Class* cls = Find(QString::fromLatin1(metaObject->className()));
  FByMetaObject.insert(metaObject, cls);
  return cls;
}

int TSettingSpirit::SpiritType(const QString& className) const {
  const TSettSpir_Class* cls = Find(className);
  return cls ? cls->SpiritType : -1;
}

int TSettingSpirit::ImageIdx(const QString& className) const {
  const TSettSpir_Class* cls = Find(className);
  return cls ? cls->ImageIdx : -1;
}

QString TSettingSpirit::PrefixDisplay(const QString& className, const QString& language) const {
  const TSettSpir_Class* cls = Find(className);
  return cls ? cls->PrefixName.Display(language) : QString();
}

const TSettSpir_Show_Event* TSettingSpirit::FindEvent(const QString& className,
                                                      const QString& eventName) const {
  const TSettSpir_Class* cls = Find(className);
  return cls ? cls->Show.EventList.FindEvent(eventName) : nullptr;
}

TSettRes_Class TSettRes_Class::Load(const QString& filePath) {
  TSettRes_Class cls;
  cls.FilePath = filePath;
  QDomDocument doc;
  const QDomElement root = ReadRoot(filePath, doc);
  if (root.isNull()) return cls;
  cls.ClassName = AttrStr(root, QStringLiteral("ClassName"));
  const QDomElement show = root.firstChildElement(QStringLiteral("Show"));
  // Resource classes read their own lists only; a missing section gives null elements and so empty
  // lists.
  cls.Show.PropList = ReadShowPropList(show.firstChildElement(kPropList));
  const QDomElement save = root.firstChildElement(QStringLiteral("Save"));
  cls.Save.PropList = ReadSavePropList(save.firstChildElement(kPropList), false);
  const QDomElement output = root.firstChildElement(QStringLiteral("Output"));
  cls.Output.PropList = ReadOutputPropList(output.firstChildElement(kPropList), false);
  return cls;
}

TSettingResItem::TSettingResItem() : TSettingResItem(DefaultFolder()) {}

TSettingResItem::TSettingResItem(const QString& folder) {
  // Classes are loaded in file-name order, so Find by name returns the first file with that
  // ClassName.
  for (const QString& file : DescriptionFiles(folder)) FClasses << TSettRes_Class::Load(file);
}

QString TSettingResItem::DefaultFolder() {
  return WithSlash(ProgramDir()) + QStringLiteral("System/KelClass/KelRes/");
}

const TSettRes_Class* TSettingResItem::Find(const QString& className) const {
  // An empty name never matches, including classes whose files failed to load.
  if (className.isEmpty()) return nullptr;
  for (const TSettRes_Class& cls : FClasses)
    if (cls.ClassName == className) return &cls;
  return nullptr;
}

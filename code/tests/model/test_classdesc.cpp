/*
 * Tests how TSettingSpirit and TSettingResItem read class description XML files from a folder,
 * plus the reset of the TCopyCmm copy buffer. Most tests write small files into a QTemporaryDir,
 * build a setting object on that folder, and inspect the parsed classes: root attributes, row
 * defaults, how Save, Output and Copy lists inherit from Show, display text by language, lookup
 * case rules, event templates, and tolerance of broken files. The second group reads the
 * descriptions under the folder named by QX_PROGRAM_SOURCE, and each test skips when that variable
 * is unset. Two tests change global state (the interface language source and App().Local) and put
 * it back before they finish.
 */
#include <QtTest>

#include "model/uCopyCmm.h"
#include "model/uSettingSpirit.h"
#include "shell/uAppContext.h"
#include "shell/uSettingLocal.h"

namespace {

// Creates the parent folders first so nested paths such as Events/TKelA/MouseDown.txt can be
// written. A failed open is recorded as a test failure with the path as its message.
void WriteFile(const QString& path, const QByteArray& content) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
  // The bytes are written as given, with no encoding or line-end conversion, so the byte-order
  // mark and CRLF endings in the test data reach the loader unchanged.
  f.write(content);
}

// Keeps list order, so a QCOMPARE against the result checks order as well as membership.
QStringList SaveNames(const QList<TSettSpir_Save_Property>& list) {
  QStringList names;
  for (const auto& p : list) names << p.Name;
  return names;
}

// Same as SaveNames but for output rows, whose ToName and DataType are dropped here.
QStringList OutputNames(const QList<TSettSpir_Output_Property>& list) {
  QStringList names;
  for (const auto& p : list) names << p.Name;
  return names;
}

// Returns an empty string when QX_PROGRAM_SOURCE is unset, and the shipped tests skip on that.
// With root "/src" and sub "KelUI" it gives "/src/System/KelClass/KelUI/", trailing slash
// included.
QString ShippedFolder(const QString& sub) {
  const QString root = qEnvironmentVariable("QX_PROGRAM_SOURCE");
  return root.isEmpty() ? QString() : root + "/System/KelClass/" + sub + "/";
}

// A description whose Save, Output and Copy sections use every inheritance
// form: an empty list (inherit), a list with entries (own), a section
// without the list (empty) and a missing section (empty).
const QByteArray kInheritFixture = R"(<?xml version="1.0" encoding="UTF-8"?>
<Root ClassName=" TKelFixture " ImageIdx="7" SpiritType="x" DblClickEnterEvent="Click">
  <PrefixName DefValue="Fix">
    <Language Name="English" Display="Fixture"/>
    <Language Name="Chinese" Display=""/>
  </PrefixName>
  <Show>
    <PropList>
      <Property Name="Head" IsProperty="0"/>
      <Property Name="ID" Parent="Head" ShowType="2" Rep="er_Prop_Integer"/>
      <Property Name="Text" Parent="Head" DataType="0" ShowTypeWhenMultiSelect="1"
                RepWhenMultiSelect="er_Prop_ReadOnly" NeedAssign="0" ToName="txt"/>
      <Comment Name="NotARow"/>
      <Property Name="Flag" DataType="2" ShowType="oops">
        <Language Name="English" Display="The flag"/>
      </Property>
    </PropList>
    <OptiList>
      <Option Name="tag" DefValue=" 5 "/>
      <Option Name="vx"/>
    </OptiList>
    <EventList>
      <Event Name="MouseDown" DefValue="0"/>
      <Event Name="OnTimer"/>
    </EventList>
  </Show>
  <Save>
    <PropList></PropList>
    <OptiList><Option Name="vx"/></OptiList>
  </Save>
  <Output>
    <PropList/>
    <EventList/>
    <OptiList><Option Name="tag" ToName="t"/><Option Name="vx"/></OptiList>
  </Output>
  <Copy>
    <PropList><Property Name="Text"/></PropList>
    <EventList></EventList>
  </Copy>
</Root>
)";

}  // namespace

// Each private slot is a test. A slot ending in _data supplies the rows that the slot of the same
// name reads with QFETCH. The first ten build their own files; the rest read the shipped
// descriptions.
class TestClassDesc : public QObject {
  Q_OBJECT
 private slots:
  void rootAttributesAndRowDefaults();
  void saveOutputCopyInheritFromShow();
  void displayTextFallsBackToName_data();
  void displayTextFallsBackToName();
  void displayTextFollowsUserLanguageSetting();
  void classLookupIsExactEventLookupIgnoresCase();
  void eventTemplateClassFolderWins();
  void badFilesGiveEmptyRecordsWithoutFailing();
  void resourceItemsDoNotInherit();
  void copyBufferStartsEmpty();

  void shippedDescriptionsLoad_data();
  void shippedDescriptionsLoad();
  void shippedSaveListsKeepConvertedValues_data();
  void shippedSaveListsKeepConvertedValues();
  void shippedSaveListsAreInLoadOrder_data();
  void shippedSaveListsAreInLoadOrder();
  void shippedOutputKeys_data();
  void shippedOutputKeys();
  void shippedResourceItems_data();
  void shippedResourceItems();
};

// Loads the fixture alone, so Count is 1, then checks how root attributes and Show rows are read
// when attributes are missing, padded or not numbers.
void TestClassDesc::rootAttributesAndRowDefaults() {
  QTemporaryDir dir;
  WriteFile(dir.filePath("TKelFixture.xml"), kInheritFixture);
  TSettingSpirit setting(dir.path());
  QCOMPARE(setting.Count(), 1);
  const TSettSpir_Class* cls = setting.Find("TKelFixture");
  QVERIFY(cls);  // the attribute is trimmed
  QCOMPARE(cls->ImageIdx, 7);
  QCOMPARE(cls->SpiritType, -1);  // unparsable: default
  QCOMPARE(cls->DblClickEnterEvent, QString("Click"));

  const auto& props = cls->Show.PropList;
  // Only Property elements become rows, in document order. The Comment element NotARow is not one.
  QCOMPARE(props.Names(), QStringList({"Head", "ID", "Text", "Flag"}));
  // Head sets IsProperty="0" and so is a heading row. ID sets nothing and is a property (checked
  // below), so rows are properties by default.
  QVERIFY(!props.Items[0].IsProperty);
  const TSettSpir_Show_Property* id = props.Find("ID");
  QCOMPARE(id->Parent, QString("Head"));
  // ID gives no DataType yet reads 1, so 1 is the default. Text and Flag set 0 and 2 explicitly,
  // and those values show up again in the Output rows.
  QCOMPARE(id->DataType, 1);
  QCOMPARE(id->ShowTypeWhenMultiSelect, 2);  // takes ShowType
  QCOMPARE(id->RepWhenMultiSelect, QString("er_Prop_Integer"));  // takes Rep
  QVERIFY(id->IsProperty);
  const TSettSpir_Show_Property* text = props.Find("Text");
  // Text has no ShowType and gets 0. Its own ShowTypeWhenMultiSelect and RepWhenMultiSelect
  // override the fallback to ShowType and Rep that ID shows above.
  QCOMPARE(text->ShowType, 0);
  QCOMPARE(text->ShowTypeWhenMultiSelect, 1);
  QCOMPARE(text->RepWhenMultiSelect, QString("er_Prop_ReadOnly"));
  QCOMPARE(props.Find("Flag")->ShowType, 0);  // unparsable: default

  // Option defaults are trimmed: " 5 " becomes "5". A missing DefValue gives an empty string.
  QCOMPARE(cls->Show.OptiList.Find("tag")->DefValue, QString("5"));
  QCOMPARE(cls->Show.OptiList.Find("vx")->DefValue, QString());
  // An event without DefValue starts empty; DefValue 0 starts as "0".
  QCOMPARE(cls->Show.EventList.Find("OnTimer")->InitialValue(), QString());
  QCOMPARE(cls->Show.EventList.Find("MouseDown")->InitialValue(), QString("0"));
}

// Walks the four inheritance forms written into the fixture and checks what each produced after
// loading.
void TestClassDesc::saveOutputCopyInheritFromShow() {
  QTemporaryDir dir;
  WriteFile(dir.filePath("TKelFixture.xml"), kInheritFixture);
  TSettingSpirit setting(dir.path());
  const TSettSpir_Class* cls = setting.Find("TKelFixture");
  QVERIFY(cls);

  // Empty Save PropList: every shown property in Show order, heading rows
  // left out; NeedAssign taken from the shown element when it has one.
  QCOMPARE(SaveNames(cls->Save.PropList), QStringList({"ID", "Text", "Flag"}));
  // ID sets no NeedAssign and reads true, while Text sets NeedAssign="0" and reads false, so an
  // inherited row defaults to true.
  QCOMPARE(cls->Save.PropList[0].NeedAssign, true);
  QCOMPARE(cls->Save.PropList[1].NeedAssign, false);
  // Save option and event lists are plain name lists, unlike Output, whose rows carry a ToName and
  // a DataType.
  QCOMPARE(cls->Save.OptiList, QStringList({"vx"}));  // own list
  QCOMPARE(cls->Save.EventList, QStringList());        // list element missing

  // Inherited output rows take the shown DataType and (by default) the Name as key.
  QCOMPARE(OutputNames(cls->Output.PropList), QStringList({"ID", "Text", "Flag"}));
  // ID has no ToName and keys by its Name. Text's ToName "txt" comes from its Show element, so
  // inherited output rows take the shown ToName too.
  QCOMPARE(cls->Output.PropList[0].ToName, QString("ID"));
  QCOMPARE(cls->Output.PropList[0].DataType, 1);
  QCOMPARE(cls->Output.PropList[1].ToName, QString("txt"));
  QCOMPARE(cls->Output.PropList[1].DataType, 0);
  QCOMPARE(cls->Output.PropList[2].DataType, 2);
  // The self-closing <EventList/> counts as an empty list and so inherits both shown events, in
  // Show order, each keyed by its name.
  QCOMPARE(cls->Output.EventList.size(), 2);
  QCOMPARE(cls->Output.EventList[1].ToName, QString("OnTimer"));
  // The own list replaces Show's options entirely and keeps the order written in the Output
  // section: "tag" is keyed "t" there.
  QCOMPARE(cls->Output.OptiList.size(), 2);
  QCOMPARE(cls->Output.OptiList[0].ToName, QString("t"));
  QCOMPARE(cls->Output.OptiList[1].ToName, QString("vx"));  // ToName defaults to Name

  // PropList is an own list. <EventList></EventList> is empty and inherits both events, just as
  // the self-closing form does. There is no OptiList element, so that list stays empty.
  QCOMPARE(cls->Copy.PropList, QStringList({"Text"}));
  QCOMPARE(cls->Copy.EventList, QStringList({"MouseDown", "OnTimer"}));
  QCOMPARE(cls->Copy.OptiList, QStringList());
}

// Only the exact name "English" has non-empty display text in the fixture. "Chinese" has
// Display="", "French" has no entry, and "english" differs only in case. All three fall back: the
// prefix to its DefValue "Fix" and the property to its Name "Flag", which shows the language match
// is case-sensitive.
void TestClassDesc::displayTextFallsBackToName_data() {
  QTest::addColumn<QString>("language");
  QTest::addColumn<QString>("prefix");
  QTest::addColumn<QString>("flag");
  QTest::newRow("English") << "English" << "Fixture" << "The flag";
  QTest::newRow("empty display") << "Chinese" << "Fix" << "Flag";
  QTest::newRow("no entry") << "French" << "Fix" << "Flag";
  QTest::newRow("case differs") << "english" << "Fix" << "Flag";
}

// Checks the overloads that take an explicit language, then the no-argument overloads after
// installing a language source that returns the same row's language.
void TestClassDesc::displayTextFallsBackToName() {
  QFETCH(QString, language);
  QFETCH(QString, prefix);
  QFETCH(QString, flag);
  QTemporaryDir dir;
  WriteFile(dir.filePath("TKelFixture.xml"), kInheritFixture);
  TSettingSpirit setting(dir.path());
  const TSettSpir_Class* cls = setting.Find("TKelFixture");
  QCOMPARE(setting.PrefixDisplay("TKelFixture", language), prefix);
  QCOMPARE(cls->Show.PropList.Find("Flag")->Display(language), flag);

  // The same answers through the installed interface language.
  SetInterfaceLanguageSource([language] { return language; });
  // The lambda captured the language by value, so it stays valid for as long as the source is
  // installed.
  QCOMPARE(setting.PrefixDisplay("TKelFixture"), prefix);
  QCOMPARE(cls->Show.PropList.Find("Flag")->Display(), flag);
  // Clears the global source so later tests and rows do not see this row's language.
  SetInterfaceLanguageSource(nullptr);
}

// With no language source and no App().Local, PrefixDisplay() falls back to the DefValue "Fix".
// With App().Local pointing at a TSettingLocal read from Local.ini with Language=English, it gives
// "Fixture".
void TestClassDesc::displayTextFollowsUserLanguageSetting() {
  QTemporaryDir dir;
  WriteFile(dir.filePath("Local.ini"), "[System]\r\nLanguage=English\r\n");
  WriteFile(dir.filePath("TKelFixture.xml"), kInheritFixture);
  TSettingSpirit setting(dir.path());
  QCOMPARE(setting.PrefixDisplay("TKelFixture"), QString("Fix"));  // no setting yet
  TSettingLocal local(dir.filePath("Local.ini"));
  // App().Local points at a stack object, so it is reset right after the one call and before the
  // QCOMPARE. A failing comparison returns from the test, and this order keeps the pointer from
  // outliving local.
  App().Local = &local;
  const QString prefix = setting.PrefixDisplay("TKelFixture");
  App().Local = nullptr;
  QCOMPARE(prefix, QString("Fixture"));
}

// Three files and Count 3: duplicates are kept rather than merged. TKelLower.xml declares a
// lowercase class name, so the exact lookup for TKelSpiritImage fails. Both TKelA.xml and
// TKelB.xml declare TKelA.
void TestClassDesc::classLookupIsExactEventLookupIgnoresCase() {
  QTemporaryDir dir;
  WriteFile(dir.filePath("TKelLower.xml"), R"(<C ClassName="tkelspiritimage" SpiritType="0"/>)");
  WriteFile(dir.filePath("TKelA.xml"), R"(<C ClassName="TKelA" SpiritType="3">
    <Show><EventList><Event Name="MouseDown"/></EventList></Show></C>)");
  WriteFile(dir.filePath("TKelB.xml"), R"(<C ClassName="TKelA" SpiritType="4"/>)");
  TSettingSpirit setting(dir.path());
  QCOMPARE(setting.Count(), 3);
  QVERIFY(!setting.Find("TKelSpiritImage"));
  // Queries for an unknown class do not fail: SpiritType returns -1 and PrefixDisplay returns an
  // empty string.
  QCOMPARE(setting.SpiritType("TKelSpiritImage"), -1);
  QCOMPARE(setting.PrefixDisplay("TKelSpiritImage", "English"), QString());
  QCOMPARE(setting.SpiritType("TKelA"), 3);  // the first of two with that name
  // Event names match ignoring case, unlike class names: "mousedown" and "MOUSEDOWN" both find
  // MouseDown.
  QVERIFY(setting.FindEvent("TKelA", "mousedown"));
  QVERIFY(setting.FindEvent("TKelA", "MOUSEDOWN"));
  QVERIFY(!setting.FindEvent("TKelA", "MouseUp"));
  QVERIFY(!setting.Find(QString()));
}

// Event templates are looked up in Events/<ClassName>/<Event>.txt before Events/<Event>.txt. The
// first line of a template becomes HeaderText and the rest becomes BodyText.
void TestClassDesc::eventTemplateClassFolderWins() {
  QTemporaryDir dir;
  WriteFile(dir.filePath("TKelA.xml"), R"(<C ClassName="TKelA"><Show><EventList>
    <Event Name="MouseDown"/><Event Name="MouseUp"/><Event Name="OnTimer"/><Event Name="Empty"/>
    </EventList></Show></C>)");
  // The shared MouseDown template is shadowed by the class-folder one below, so "shared" never
  // appears in the results.
  WriteFile(dir.filePath("Events/MouseDown.txt"), "shared\r\nbody\r\n");
  // Traced: the byte-order mark is dropped and the first line gives the header "x, y". The CRLF
  // endings become LF and the final line end is dropped, giving the body " {\n  |\n};".
  WriteFile(dir.filePath("Events/TKelA/MouseDown.txt"), "\xEF\xBB\xBFx, y\r\n {\r\n  |\r\n};\r\n");
  // Uses LF-only line ends and no final line end. It still splits into "e" and "{}".
  WriteFile(dir.filePath("Events/MouseUp.txt"), "e\n{}");
  WriteFile(dir.filePath("Events/Empty.txt"), "");
  TSettingSpirit setting(dir.path());
  const auto& events = setting.Find("TKelA")->Show.EventList;
  QCOMPARE(events.Find("MouseDown")->HeaderText, QString("x, y"));
  QCOMPARE(events.Find("MouseDown")->BodyText, QString(" {\n  |\n};"));
  QCOMPARE(events.Find("MouseUp")->HeaderText, QString("e"));
  QCOMPARE(events.Find("MouseUp")->BodyText, QString("{}"));
  // OnTimer has no template file at either location, so both its texts stay empty.
  QCOMPARE(events.Find("OnTimer")->HeaderText, QString());
  // An empty template file gives an empty body without failing.
  QCOMPARE(events.Find("Empty")->BodyText, QString());
}

void TestClassDesc::badFilesGiveEmptyRecordsWithoutFailing() {
  QTemporaryDir dir;
  WriteFile(dir.filePath("TKelBroken.xml"), "<C ClassName=\"TKelBroken\"><Show><PropList>");
  WriteFile(dir.filePath("TKelGood.xml"), R"(<C ClassName="TKelGood"><Show><PropList>
    <Property Name="ID"/></PropList></Show><Save><PropList/></Save></C>)");
  WriteFile(dir.filePath("Other.xml"), R"(<C ClassName="Other"/>)");
  QDir(dir.path()).mkdir("TKelFolder.xml");
  TSettingSpirit setting(dir.path());
  QCOMPARE(setting.Count(), 2);  // the folder and the non-matching file are skipped
  QVERIFY(!setting.Find("TKelBroken"));
  QVERIFY(!setting.Find("Other"));
  // The broken record has an empty ClassName and cannot be found by name, so it is located by
  // FilePath instead.
  for (const TSettSpir_Class& cls : setting.Classes()) {
    if (cls.FilePath.endsWith("TKelBroken.xml")) {
      QVERIFY(cls.ClassName.isEmpty());
      QVERIFY(cls.Show.PropList.IsEmpty());
      QVERIFY(cls.Save.PropList.isEmpty());
      QCOMPARE(cls.SpiritType, -1);
    }
  }
  // The broken file beside it does not stop TKelGood from loading, and TKelGood's empty Save
  // PropList still inherits ID.
  QCOMPARE(SaveNames(setting.Find("TKelGood")->Save.PropList), QStringList({"ID"}));

  // A folder that does not exist gives zero classes for both loaders instead of a failure.
  TSettingSpirit missing(dir.filePath("NoSuchFolder"));
  QCOMPARE(missing.Count(), 0);
  TSettingResItem missingRes(dir.filePath("NoSuchFolder"));
  QCOMPARE(missingRes.Count(), 0);
}

// Resource item descriptions do not inherit. An empty Save PropList stays empty, and Output rows
// keep their own order (Name before ID), DataType and ToName. Class lookup is case-sensitive here
// too.
void TestClassDesc::resourceItemsDoNotInherit() {
  QTemporaryDir dir;
  WriteFile(dir.filePath("TKelImgResItem.xml"), R"(<R ClassName="TKelImgResItem">
    <Show><PropList><Property Name="ID"/><Property Name="Name" DataType="0"/></PropList></Show>
    <Save><PropList/></Save>
    <Output><PropList><Property Name="Name" DataType="0"/><Property Name="ID" ToName="id"/></PropList></Output>
  </R>)");
  TSettingResItem setting(dir.path());
  const TSettRes_Class* cls = setting.Find("TKelImgResItem");
  QVERIFY(cls);
  QCOMPARE(cls->Show.PropList.Names(), QStringList({"ID", "Name"}));
  QVERIFY(cls->Save.PropList.isEmpty());
  QCOMPARE(cls->Output.PropList.size(), 2);
  QCOMPARE(cls->Output.PropList[0].ToName, QString("Name"));
  QCOMPARE(cls->Output.PropList[0].DataType, 0);
  QCOMPARE(cls->Output.PropList[1].ToName, QString("id"));
  QVERIFY(!setting.Find("tkelimgresitem"));
}

// A default TCopyCmm has CopyKind 0 and no IDs. HasSpirits is true once the kind is ckSpirits with
// IDs present. Clear makes it false again and sets CopyKind back to 0.
void TestClassDesc::copyBufferStartsEmpty() {
  TCopyCmm copy;
  QCOMPARE(copy.CopyKind, quint8(0));
  QVERIFY(copy.CopyIDs.isEmpty());
  copy.CopyKind = TCopyCmm::ckSpirits;
  copy.CopyIDs = {3, 1};
  QVERIFY(copy.HasSpirits());
  copy.Clear();
  QVERIFY(!copy.HasSpirits());
  QCOMPARE(copy.CopyKind, quint8(0));
}

// ---- the descriptions shipped with the program ----

namespace {

// The function-local static parses the shipped folder once, on the first call, and every shipped
// test row shares it. Each caller skips before calling when the folder path is empty, so it is
// never built from an empty path.
const TSettingSpirit& Shipped() {
  static const TSettingSpirit setting(ShippedFolder("KelUI"));
  return setting;
}

// Same pattern as Shipped, for the resource item folder.
const TSettingResItem& ShippedRes() {
  static const TSettingResItem setting(ShippedFolder("KelRes"));
  return setting;
}

// Properties that have no setter: never assigned from a file.
const QStringList kReadOnly = {
    "SpiritType", "IndexOfLayer", "SpiritCount", "RealLayerCount", "RealGroupCount",
    "RealSpiritCount", "FontName", "FontColorR", "FontColorG", "FontColorB", "FontColorStr",
    "BackColorR", "BackColorG", "BackColorB", "BackColorStr", "ImageFile", "ImageExt",
    "SingleFrameWidth", "SingleFrameHeight", "VoiceFile", "VoiceExt"};

// Every saved name must be a shown row that is a property rather than a heading. Names in
// kReadOnly must have NeedAssign false. The messages name the offending property. Resource classes
// use the same list types, so they are checked with this too.
void CheckSaveList(const QList<TSettSpir_Save_Property>& save,
                   const TSettSpir_Show_PropList& shown) {
  for (const auto& p : save) {
    const TSettSpir_Show_Property* row = shown.Find(p.Name);
    QVERIFY2(row && row->IsProperty, qPrintable(p.Name + " is not a shown property"));
    if (kReadOnly.contains(p.Name)) QVERIFY2(!p.NeedAssign, qPrintable(p.Name + " is read only"));
  }
}

}  // namespace

// Project, layer and group have SpiritType -1 and no events. The six spirit kinds are numbered 0
// to 5 and have events. The panel is 6 and has no events.
void TestClassDesc::shippedDescriptionsLoad_data() {
  QTest::addColumn<QString>("className");
  QTest::addColumn<int>("spiritType");
  QTest::addColumn<bool>("hasEvents");
  QTest::newRow("project") << "TKelProject" << -1 << false;
  QTest::newRow("layer") << "TKelLayer" << -1 << false;
  QTest::newRow("group") << "TKelGroup" << -1 << false;
  QTest::newRow("image") << "TKelSpiritImage" << 0 << true;
  QTest::newRow("text") << "TKelSpiritText" << 1 << true;
  QTest::newRow("image text") << "TKelSpiritImageText" << 2 << true;
  QTest::newRow("multi-frame") << "TKelSpiritMultiFrame" << 3 << true;
  QTest::newRow("number") << "TKelSpiritNumber" << 4 << true;
  QTest::newRow("nine-grid") << "TKelSpirit9Grid" << 5 << true;
  QTest::newRow("panel") << "TKelSpiritPanel" << 6 << false;
}

void TestClassDesc::shippedDescriptionsLoad() {
  QFETCH(QString, className);
  QFETCH(int, spiritType);
  QFETCH(bool, hasEvents);
  // Skips before Shipped() is called, so the shared static is never built from an empty path.
  if (ShippedFolder("KelUI").isEmpty()) QSKIP("QX_PROGRAM_SOURCE not set");
  const TSettSpir_Class* cls = Shipped().Find(className);
  QVERIFY2(cls, qPrintable(className));
  QCOMPARE(cls->SpiritType, spiritType);
  QVERIFY(cls->ImageIdx >= 0);
  QVERIFY(!cls->PrefixName.DefValue.isEmpty());
  QVERIFY(!cls->PrefixName.Display("English").isEmpty());
  QVERIFY(!cls->PrefixName.Display("Chinese").isEmpty());

  const TSettSpir_Show& show = cls->Show;
  QVERIFY(!show.PropList.IsEmpty());
  // Languages holds pairs of language name and display text. A row counts as captioned in a
  // language only when that text is non-empty.
  for (const auto& row : show.PropList.Items) {
    QStringList captioned;
    for (const auto& lang : row.Languages)
      if (!lang.second.isEmpty()) captioned << lang.first;
    QVERIFY2(captioned.contains("English") && captioned.contains("Chinese"),
             qPrintable(row.Name + " lacks a caption"));
    if (!row.Parent.isEmpty()) QVERIFY2(show.PropList.Find(row.Parent), qPrintable(row.Parent));
  }
  // The event list must be present exactly when the row says so. When it is, the double-click
  // event must be one of the shown events.
  QCOMPARE(show.EventList.IsEmpty(), !hasEvents);
  if (hasEvents) {
    QVERIFY(show.EventList.FindEvent(cls->DblClickEnterEvent));
    for (const auto& ev : show.EventList.Items) {
      QVERIFY2(!ev.BodyText.isEmpty(), qPrintable(ev.Name + " has no template"));
      // No shipped event has a DefValue, so, as the fixture test showed, every event's initial
      // value is empty.
      QVERIFY(!ev.HasDefValue());
    }
  }

  // Save, Output and Copy name only shown properties; options and events
  // follow the shown lists.
  CheckSaveList(cls->Save.PropList, show.PropList);
  // QStringList comparison is ordered, so saved options and events must match the shown names in
  // the same order. Output lists are only checked by count.
  QCOMPARE(cls->Save.OptiList, show.OptiList.Names());
  QCOMPARE(cls->Save.EventList, show.EventList.Names());
  for (const auto& p : cls->Output.PropList) QVERIFY2(show.PropList.Find(p.Name), qPrintable(p.Name));
  QCOMPARE(cls->Output.OptiList.size(), show.OptiList.Count());
  QCOMPARE(cls->Output.EventList.size(), show.EventList.Count());
  // Each copied property must exist in Show and must not be one of the identity or membership
  // properties listed below.
  for (const QString& name : cls->Copy.PropList) {
    QVERIFY2(show.PropList.Find(name), qPrintable(name));
    // A paste makes a new object with its own identity and membership.
    QVERIFY2(!QStringList({"ID", "Name", "SpiritType", "BelongLayerID", "IndexOfLayer",
                           "BelongGroupID"}).contains(name),
             qPrintable(name));
  }
  // Only spirits are copied and pasted.
  QCOMPARE(cls->Copy.PropList.isEmpty(), spiritType < 0);
  // For spirits, copied options and events must equal the shown names in order. Non-spirits were
  // already required to have an empty copy property list.
  if (spiritType >= 0) {
    QCOMPARE(cls->Copy.OptiList, show.OptiList.Names());
    QCOMPARE(cls->Copy.EventList, show.EventList.Names());
  }
}

// What the conversion of older projects writes must be read back.
void TestClassDesc::shippedSaveListsKeepConvertedValues_data() {
  // Each row names properties that must appear in the saved list, checked for membership only,
  // while options and events are compared exactly.
  QTest::addColumn<QString>("className");
  QTest::addColumn<QStringList>("properties");
  QTest::addColumn<QStringList>("options");
  QTest::addColumn<QStringList>("events");
  // Fourteen names that every spirit row and the panel must save. For example, the image row
  // expects these 14 plus the 13 control names plus ImgResID, 28 in all.
  const QStringList common = {"SpiritType", "ID", "Name", "X", "Y", "Width", "Height",
                              "BelongLayerID", "IndexOfLayer", "BelongGroupID", "IsVisible",
                              "TimerInterval", "Data", "Description"};
  // Thirteen names shared by the six spirit kinds but not by the panel.
  const QStringList control = {"CanClick", "CanDragSize", "CoordParentID", "CoordParentPos",
                               "CoordSelfPos", "CoordRelaX", "CoordRelaY", "SizeCalcMode",
                               "SizeParentID", "WidthCalcMode", "SizeRelaWidth",
                               "HeightCalcMode", "SizeRelaHeight"};
  const QStringList spiritOptions = {"tag", "tag1", "tag2", "tag3", "vx", "vy", "vw", "vh"};
  const QStringList spiritEvents = {"MouseDown", "MouseUp", "MouseMove", "OnTimer"};
  const QStringList textLayout = {"AutoSize", "TextStyle", "WordWrap", "LineSpace", "AlignHorz",
                                  "AlignVert"};
  // The project saves options but no events, and the layer saves neither.
  QTest::newRow("project") << "TKelProject"
                           << QStringList{"Name", "SceneWidth", "SceneHeight", "ScreenWidth",
                                          "ScreenHeight", "WebTitle", "TcpIP", "TcpPort", "Http"}
                           << QStringList{"fps", "tag", "tag1", "tag2", "tag3", "showmodel"}
                           << QStringList();
  QTest::newRow("layer") << "TKelLayer" << QStringList{"ID", "Name", "Description"}
                         << QStringList() << QStringList();
  QTest::newRow("image") << "TKelSpiritImage" << common + control + QStringList{"ImgResID"}
                         << spiritOptions << spiritEvents;
  QTest::newRow("text") << "TKelSpiritText"
                        << common + control + textLayout +
                               QStringList{"FontSize", "FontBold", "FontColor", "FontColorA",
                                           "BackColor", "BackColorA", "Text"}
                        << spiritOptions << spiritEvents;
  QTest::newRow("image text") << "TKelSpiritImageText"
                              << common + control + textLayout + QStringList{"TxtResID"}
                              << spiritOptions << spiritEvents;
  QTest::newRow("multi-frame") << "TKelSpiritMultiFrame"
                               << common + control + QStringList{"Frame", "ImgResID"}
                               << spiritOptions << spiritEvents;
  QTest::newRow("number") << "TKelSpiritNumber"
                          << common + control + QStringList{"FrameText", "ImgResID"}
                          << spiritOptions << spiritEvents;
  QTest::newRow("nine-grid") << "TKelSpirit9Grid"
                             << common + control +
                                    QStringList{"LeftEdge", "TopEdge", "RightEdge", "BottomEdge",
                                                "ImgResID"}
                             << spiritOptions << spiritEvents;
  // The panel adds its own four properties to the common ones and has no options or events,
  // matching hasEvents false in shippedDescriptionsLoad.
  QTest::newRow("panel") << "TKelSpiritPanel"
                         << common + QStringList{"Align", "SizeMode", "Size", "Transparent"}
                         << QStringList() << QStringList();
}

// Extra saved properties beyond the expected ones are allowed. Options and events must match
// exactly, in order.
void TestClassDesc::shippedSaveListsKeepConvertedValues() {
  QFETCH(QString, className);
  QFETCH(QStringList, properties);
  QFETCH(QStringList, options);
  QFETCH(QStringList, events);
  if (ShippedFolder("KelUI").isEmpty()) QSKIP("QX_PROGRAM_SOURCE not set");
  const TSettSpir_Class* cls = Shipped().Find(className);
  QVERIFY(cls);
  const QStringList saved = SaveNames(cls->Save.PropList);
  for (const QString& name : properties) QVERIFY2(saved.contains(name), qPrintable(name));
  QCOMPARE(cls->Save.OptiList, options);
  QCOMPARE(cls->Save.EventList, events);
}

// Loading assigns in list order, so what a setter checks against comes first.
void TestClassDesc::shippedSaveListsAreInLoadOrder_data() {
  // Each row names two saved properties, and the first must come before the second.
  QTest::addColumn<QString>("className");
  QTest::addColumn<QString>("before");
  QTest::addColumn<QString>("after");
  const QStringList controls = {"TKelSpiritImage", "TKelSpiritText", "TKelSpiritImageText",
                                "TKelSpiritMultiFrame", "TKelSpiritNumber", "TKelSpirit9Grid"};
  // Seven ordering rows for each of the six spirit kinds. Row names are built as bytes because
  // newRow takes a C string, giving names such as "TKelSpiritImage ID".
  for (const QString& cls : controls) {
    const QByteArray tag = cls.toLatin1();
    QTest::newRow(tag + " ID") << cls << "ID"
                               << "CoordParentID";
    QTest::newRow(tag + " layer") << cls << "BelongLayerID"
                                  << "CoordParentID";
    QTest::newRow(tag + " size mode") << cls << "SizeCalcMode"
                                      << "SizeParentID";
    QTest::newRow(tag + " size parent") << cls << "SizeParentID"
                                        << "SizeRelaWidth";
    QTest::newRow(tag + " width") << cls << "Width"
                                  << "SizeRelaWidth";
    QTest::newRow(tag + " coord pos") << cls << "CoordSelfPos"
                                      << "CoordRelaX";
    QTest::newRow(tag + " ID layer") << cls << "ID"
                                     << "BelongLayerID";
  }
  // Only these four kinds save ImgResID. The text kinds size from their own text, and the image
  // text kind uses TxtResID instead.
  for (const QString& cls : {"TKelSpiritImage", "TKelSpiritMultiFrame", "TKelSpiritNumber",
                             "TKelSpirit9Grid"}) {
    // Resource mode sizes from the item; SizeParentID then holds the item's ID.
    QTest::newRow(cls.toLatin1() + " resource") << cls << "ImgResID"
                                                 << "SizeCalcMode";
  }
  // A frame text change rescales the width, so the saved width comes after it.
  QTest::newRow("number frame text") << "TKelSpiritNumber"
                                     << "FrameText"
                                     << "Width";
  // Auto-sizing text measures itself after a saved width could switch it off.
  QTest::newRow("text width") << "TKelSpiritText"
                              << "Width"
                              << "AutoSize";
  QTest::newRow("text wrap") << "TKelSpiritText"
                             << "AutoSize"
                             << "WordWrap";
  QTest::newRow("text last") << "TKelSpiritText"
                             << "AutoSize"
                             << "Text";
  QTest::newRow("image text res") << "TKelSpiritImageText"
                                  << "Width"
                                  << "TxtResID";
  QTest::newRow("panel layer") << "TKelSpiritPanel"
                               << "BelongLayerID"
                               << "Align";
  // The project's scene size is saved before its screen size.
  QTest::newRow("project sizes") << "TKelProject"
                                 << "SceneWidth"
                                 << "ScreenWidth";
}

// Both names must be in the saved list before their positions are compared. Otherwise indexOf
// would return -1, and that could pass the order check by accident.
void TestClassDesc::shippedSaveListsAreInLoadOrder() {
  QFETCH(QString, className);
  QFETCH(QString, before);
  QFETCH(QString, after);
  if (ShippedFolder("KelUI").isEmpty()) QSKIP("QX_PROGRAM_SOURCE not set");
  const TSettSpir_Class* cls = Shipped().Find(className);
  QVERIFY(cls);
  const QStringList saved = SaveNames(cls->Save.PropList);
  QVERIFY2(saved.contains(before) && saved.contains(after), qPrintable(saved.join(',')));
  QVERIFY2(saved.indexOf(before) < saved.indexOf(after), qPrintable(before + " / " + after));
}

// kind chooses which Output list is searched. dataType is compared only for properties.
void TestClassDesc::shippedOutputKeys_data() {
  QTest::addColumn<QString>("className");
  QTest::addColumn<QString>("kind");  // "prop", "event" or "option"
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("toName");
  QTest::addColumn<int>("dataType");
  QTest::newRow("project name") << "TKelProject" << "prop" << "Name" << "ProjectName" << 0;
  QTest::newRow("scene width") << "TKelProject" << "prop" << "SceneWidth" << "GameSceneWidth" << 1;
  QTest::newRow("scene height") << "TKelProject" << "prop" << "SceneHeight" << "GameSceneHeight"
                                << 1;
  QTest::newRow("screen width") << "TKelProject" << "prop" << "ScreenWidth" << "ScreenWidth" << 1;
  QTest::newRow("title") << "TKelProject" << "prop" << "WebTitle" << "title" << 0;
  QTest::newRow("port") << "TKelProject" << "prop" << "TcpPort" << "TcpPort" << 0;
  QTest::newRow("fps") << "TKelProject" << "option" << "fps" << "fps" << 1;
  QTest::newRow("showmodel") << "TKelProject" << "option" << "showmodel" << "showmodel" << 1;
  QTest::newRow("layer name") << "TKelLayer" << "prop" << "Name" << "LayerName" << 0;
  QTest::newRow("mousedown") << "TKelSpiritImage" << "event" << "MouseDown" << "mousedown" << 1;
  QTest::newRow("ontimer") << "TKelSpiritText" << "event" << "OnTimer" << "ontimer" << 1;
  QTest::newRow("vh") << "TKelSpirit9Grid" << "option" << "vh" << "vh" << 1;
}

void TestClassDesc::shippedOutputKeys() {
  QFETCH(QString, className);
  QFETCH(QString, kind);
  QFETCH(QString, name);
  QFETCH(QString, toName);
  QFETCH(int, dataType);
  if (ShippedFolder("KelUI").isEmpty()) QSKIP("QX_PROGRAM_SOURCE not set");
  const TSettSpir_Class* cls = Shipped().Find(className);
  QVERIFY(cls);
  // Properties are found by position in the output list, then checked for both ToName and
  // DataType, and the test returns early.
  if (kind == "prop") {
    const int i = OutputNames(cls->Output.PropList).indexOf(name);
    QVERIFY2(i >= 0, qPrintable(name));
    QCOMPARE(cls->Output.PropList[i].ToName, toName);
    QCOMPARE(cls->Output.PropList[i].DataType, dataType);
    return;
  }
  // Event and option rows are matched by Name and compared only on ToName. found is overwritten on
  // each match, so if a name repeats, the last item with it decides.
  const auto& items = kind == "event" ? cls->Output.EventList : cls->Output.OptiList;
  bool found = false;
  for (const auto& item : items)
    if (item.Name == name) found = item.ToName == toName;
  QVERIFY2(found, qPrintable(name));
}

// Resource rows give the exact save order and a set of output keys that must all be present.
void TestClassDesc::shippedResourceItems_data() {
  QTest::addColumn<QString>("className");
  QTest::addColumn<QStringList>("saveOrder");
  QTest::addColumn<QStringList>("outputKeys");
  QTest::newRow("image") << "TKelImgResItem"
                         << QStringList{"ImageFile", "Name", "ImageWidth", "ImageHeight",
                                        "HorzFrameCount", "VertFrameCount", "TotalFrameCount",
                                        "ImageContent", "Description"}
                         << QStringList{"bmp", "w_all", "h_all", "w", "h", "frame_all"};
  QTest::newRow("voice") << "TKelVoiResItem" << QStringList{"VoiceFile", "Name", "Description"}
                         << QStringList{"file"};
  QTest::newRow("text") << "TKelTxtResItem"
                        << QStringList{"Text", "FontSize", "FontBold", "FontColor", "FontColorA",
                                       "BackColor", "BackColorA", "Name", "Description"}
                        << QStringList{"Text", "Size", "Bold", "ColorR", "ColorG", "ColorB"};
}

// Expects exactly three shipped resource descriptions. The save order must match exactly, and
// every output row must name a shown property.
void TestClassDesc::shippedResourceItems() {
  QFETCH(QString, className);
  QFETCH(QStringList, saveOrder);
  QFETCH(QStringList, outputKeys);
  if (ShippedFolder("KelRes").isEmpty()) QSKIP("QX_PROGRAM_SOURCE not set");
  QCOMPARE(ShippedRes().Count(), 3);
  const TSettRes_Class* cls = ShippedRes().Find(className);
  QVERIFY(cls);
  QVERIFY(!cls->Show.PropList.IsEmpty());
  QCOMPARE(SaveNames(cls->Save.PropList), saveOrder);
  CheckSaveList(cls->Save.PropList, cls->Show.PropList);
  QStringList keys;
  // Output keys are collected from ToName, then each expected key must be among them. The order of
  // keys is not checked.
  for (const auto& p : cls->Output.PropList) {
    QVERIFY2(cls->Show.PropList.Find(p.Name), qPrintable(p.Name));
    keys << p.ToName;
  }
  for (const QString& key : outputKeys) QVERIFY2(keys.contains(key), qPrintable(key));
}

// Builds a main that runs the test without a GUI application. The moc include follows because
// TestClassDesc uses Q_OBJECT in this source file.
QTEST_GUILESS_MAIN(TestClassDesc)
#include "test_classdesc.moc"

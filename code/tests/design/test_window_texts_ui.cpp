// The shipped language files against the scene design window, the resource
// windows, their property windows and the resource dialogs: every entry
// names a component the window has, the texts show as soon as a window is
// created, and a language switch replaces them all.
#include <QtTest>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTemporaryDir>
#include <QUndoStack>
#include <functional>
#include <memory>

#include "design/ui/uDesignTools.h"
#include "design/ui/uDlgLookNullID.h"
#include "design/ui/uFind.h"
#include "design/ui/uSpiritTool.h"
#include "design/ui/uUIDesign.h"
#include "design/ui/uPropList.h"
#include "model/commands/uSceneCommand.h"
#include "model/ui/uUndoActions.h"
#include "model/uKelProject.h"
#include "model/uKelSpirit.h"
#include "model/uSceneDocument.h"
#include "model/uSettingSpirit.h"
#include "resources/ui/uDlgMemo.h"
#include "resources/ui/uDlgMoveOffset.h"
#include "resources/ui/uDlgResFolders.h"
#include "resources/ui/uFrmResProp.h"
#include "resources/ui/uFrmResImage.h"
#include "resources/ui/uFrmResText.h"
#include "resources/ui/uFrmResVoice.h"
#include "shell/uAppContext.h"
#include "shell/uMessages.h"
#include "shell/uSettingLanguage.h"
#include "shell/ui/uApplyTables.h"

namespace {

using TFactory = std::function<std::unique_ptr<QWidget>()>;

// Gives a factory that default-constructs the window itself, so the holder it returns is the
// window and WindowOfClass matches it on the holder check before searching any children.
template <class Window>
TFactory Make() {
  return [] { return std::make_unique<Window>(); };
}

// A window of the design window's tools, made beside a design window that
// holds it.
template <class Window>
TFactory MakeBesideDesign(const std::function<void(TfrmUIDesign&)>& make) {
  // The lambda captures `make` by value, so the factory stays usable after the temporary
  // std::function passed in is gone; every call builds a fresh design window and lets `make`
  // create the tool beside it.
  return [make] {
    auto design = std::make_unique<TfrmUIDesign>();
    make(*design);
    // The holder handed back is the design window, not the tool; the test later finds the tool
    // among the holder's descendants by its form class name.
    return std::unique_ptr<QWidget>(design.release());
  };
}

// The window classes under test; a property window is reached through the
// resource window that creates it.
const QList<QPair<QString, TFactory>>& Windows() {
  // Built once, on first call, and shared by both data functions, so the row order here is the
  // order of the data rows. The name is the form class that gets checked, not always the C++ type
  // made: "TfrmResImgProp", for example, builds a TfrmResImage and expects the property window to
  // turn up among its children.
  static const QList<QPair<QString, TFactory>> windows = {
      {"TfrmUIDesign", Make<TfrmUIDesign>()},
      {"TfrmPropList", [] { return std::make_unique<TfrmPropList>(nullptr); }},
      {"TfrmUISpiritTool", MakeBesideDesign<TfrmUISpiritTool>([](TfrmUIDesign& d) {
         // The tool window is given the design window's document and tools, and the design window
         // is passed as the last argument.
         new TfrmUISpiritTool(*d.Document(), *d.Tools(), &d);
       })},
      {"TfrmFind", MakeBesideDesign<TfrmFind>([](TfrmUIDesign& d) { new TfrmFind(*d.Document(), &d); })},
      {"TdlgLookNullID", MakeBesideDesign<TdlgLookNullID>([](TfrmUIDesign& d) {
         new TdlgLookNullID(*d.Project(), &d);
       })},
      {"TfrmResImage", Make<TfrmResImage>()},
      {"TfrmResImgProp", Make<TfrmResImage>()},
      {"TfrmResText", Make<TfrmResText>()},
      {"TfrmResTxtProp", Make<TfrmResText>()},
      {"TfrmResVoice", Make<TfrmResVoice>()},
      {"TfrmResVoiProp", Make<TfrmResVoice>()},
      {"TdlgMemo", Make<TdlgMemo>()},
      {"TdlgMoveOffset", Make<TdlgMoveOffset>()},
      {"TdlgImportResImg", Make<TdlgImportResImg>()},
      {"TdlgImportResVoi", Make<TdlgImportResVoi>()},
      {"TdlgExportResImg", Make<TdlgExportResImg>()},
      {"TdlgExportResVoi", Make<TdlgExportResVoi>()}};
  return windows;
}

// Linear search by name; an unknown name gives an empty std::function, and calling that throws
// std::bad_function_call. Every data row comes from Windows(), so each lookup here finds a match.
TFactory FactoryOf(const QString& cls) {
  for (const auto& [name, make] : Windows())
    if (name == cls) return make;
  return {};
}

// The holder itself is checked first, then its descendants in findChildren order, which is
// recursive by default, and the first form whose FormClassName matches wins. The result is nullptr
// when nothing matches.
TfrmBase* WindowOfClass(QWidget* holder, const QString& cls) {
  if (auto* form = qobject_cast<TfrmBase*>(holder); form && form->FormClassName() == cls) return form;
  for (TfrmBase* form : holder->findChildren<TfrmBase*>())
    if (form->FormClassName() == cls) return form;
  return nullptr;
}

// What the user sees of a component's "Caption" or "Hint"; a null string
// when the component shows no such text.
QString ShownText(QObject* c, const QString& property) {
  // A hint is the tool-tip of an action or widget; any other object yields a null string, which
  // never equals a non-empty table value.
  if (property == QLatin1String("Hint")) {
    if (auto* a = qobject_cast<QAction*>(c)) return a->toolTip();
    if (auto* w = qobject_cast<QWidget*>(c)) return w->toolTip();
    return QString();
  }
  // Any property other than Caption or Hint yields a null string. CheckShown rejects empty values,
  // so such an entry always fails rather than matching by accident.
  if (property != QLatin1String("Caption")) return QString();
  // The specific types are tried before the final QWidget branch, because that branch would
  // otherwise catch menus, buttons, labels and group boxes and read their window title.
  if (auto* a = qobject_cast<QAction*>(c)) return a->text();
  if (auto* m = qobject_cast<QMenu*>(c)) return m->title();
  if (auto* b = qobject_cast<QAbstractButton*>(c)) return b->text();
  if (auto* l = qobject_cast<QLabel*>(c)) return l->text();
  if (auto* g = qobject_cast<QGroupBox*>(c)) return g->title();
  if (auto* w = qobject_cast<QWidget*>(c)) {
    int index = -1;
    // When TabOfPage reports a tab widget, the caption is that widget's tab text at the index it
    // wrote back; otherwise it is the window title.
    if (QTabWidget* tabs = TabOfPage(w, &index)) return tabs->tabText(index);
    return w->windowTitle();
  }
  return QString();
}

// Name.Property of every entry, for comparing the two languages.
QStringList EntryKeys(const TSettLang_UI_FormClass& entries) {
  // Keys look like "btnOK.Caption", "treeSpirit.Column1" or "er_Prop_AlignHorz.Item2". Sorting
  // makes the order of entries in each file irrelevant, while duplicates are kept, so a doubled
  // entry in only one language makes the two lists differ.
  QStringList keys;
  for (const auto& c : entries.Controls) keys << c.Name + "." + c.Property;
  for (const auto& t : entries.Trees)
    for (const auto& col : t.Columns) keys << t.Name + ".Column" + QString::number(col.Idx);
  for (const auto& r : entries.Reps)
    for (const auto& item : r.Items) keys << r.Name + ".Item" + QString::number(item.Idx);
  keys.sort();
  return keys;
}

// Every text a window shows the user: captions, hints, tab texts, column
// captions and place-holders, each with where it was found.
QList<QPair<QString, QString>> VisibleTexts(QWidget* window) {
  QList<QPair<QString, QString>> texts;
  // Empty texts are dropped, so components that show nothing never appear in the result. Each key
  // is the object name plus the kind of text.
  auto add = [&texts](QObject* o, const QString& what, const QString& text) {
    if (!text.isEmpty()) texts.append({o->objectName() + "." + what, text});
  };
  // findChildren is recursive, and the window is prepended so its own title and tool-tip are
  // scanned too.
  QList<QObject*> objects = window->findChildren<QObject*>();
  objects.prepend(window);
  // Another window inside this one answers for its own texts.
  auto ownWindow = [window](QObject* o) {
    // The walk stops at `window`, so the window's own class never excludes anything. Any TfrmBase
    // in between marks the object as belonging to a nested window, and a nested form itself is
    // also excluded.
    for (QObject* p = o->parent(); p && p != window; p = p->parent())
      if (p->inherits("TfrmBase")) return false;
    return o == window || !o->inherits("TfrmBase");
  };
  for (QObject* o : objects) {
    if (!ownWindow(o)) continue;
    // Actions are not widgets, so after their text and tool-tip are recorded the loop moves on.
    if (auto* a = qobject_cast<QAction*>(o)) {
      add(a, "text", a->text());
      add(a, "toolTip", a->toolTip());
      continue;
    }
    auto* w = qobject_cast<QWidget*>(o);
    if (!w) continue;
    add(w, "toolTip", w->toolTip());
    // Only top-level widgets show a window title, so titles of embedded widgets are not counted.
    if (w->isWindow()) add(w, "windowTitle", w->windowTitle());
    if (auto* b = qobject_cast<QAbstractButton*>(w)) add(b, "text", b->text());
    if (auto* l = qobject_cast<QLabel*>(w)) add(l, "text", l->text());
    if (auto* g = qobject_cast<QGroupBox*>(w)) add(g, "title", g->title());
    if (auto* m = qobject_cast<QMenu*>(w)) add(m, "title", m->title());
    if (auto* e = qobject_cast<QLineEdit*>(w)) add(e, "placeholder", e->placeholderText());
    if (auto* t = qobject_cast<QTabWidget*>(w))
      for (int i = 0; i < t->count(); ++i) add(t, "tab" + QString::number(i), t->tabText(i));
    // Column captions come from the model's horizontal header data; views without a model are
    // skipped, which avoids a null dereference.
    if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model())
      for (int c = 0; c < v->model()->columnCount(); ++c)
        add(v, "column" + QString::number(c), v->model()->headerData(c, Qt::Horizontal).toString());
  }
  return texts;
}

// Any UTF-16 unit from U+3000 to U+9FFF counts, which covers CJK punctuation such as the
// full-width comma as well as the common ideographs. Characters outside the BMP arrive as
// surrogates and are not counted.
bool HasChinese(const QString& text) {
  for (const QChar ch : text)
    if (ch.unicode() >= 0x3000 && ch.unicode() <= 0x9FFF) return true;
  return false;
}

}  // namespace

// Runs against a temporary program directory holding copies of the shipped language files, and
// drives the language through FCurrent.
class TestWindowTexts : public QObject {
  Q_OBJECT
 private:
  // The temporary program directory; QTemporaryDir removes it when the test object is destroyed.
  QTemporaryDir FDir;
  // Both language sources set in initTestCase return this value, so assigning it switches the
  // tables at once, while windows change only on ApplyLanguage or Retranslate. Tests set it back
  // to Chinese when they finish.
  QString FCurrent = QStringLiteral("Chinese");
  // Owned here while App() holds only raw pointers; cleanupTestCase clears those pointers before
  // the members are destroyed.
  std::unique_ptr<TSettingLanguage> FTables;
  std::unique_ptr<TSettingSpirit> FSpirits;
  std::unique_ptr<TSettingResItem> FResItems;

  // Every entry of the current language for `cls` shows on `window`.
  void CheckShown(TfrmBase* window, const QString& cls) {
    // A failing QVERIFY inside this helper leaves only the helper. The calling test carries on but
    // is marked failed.
    const TSettLang_Language* lang = FTables->FindLanguage(FCurrent);
    QVERIFY(lang);
    const TSettLang_UI_FormClass* entries = lang->UI.FindFormClass(cls);
    QVERIFY2(entries, qPrintable(FCurrent + " lacks " + cls));
    for (const TSettLang_UI_Control& c : entries->Controls) {
      const QString where = FCurrent + " " + cls + "." + c.Name + "." + c.Property;
      QObject* target = FindComponent(window, c.Name);
      QVERIFY2(target, qPrintable(where + ": no such component"));
      // An empty value would match the null string ShownText returns for an unknown property, so
      // it is rejected first.
      QVERIFY2(!c.Value.isEmpty(), qPrintable(where + ": empty text"));
      const QString shown = ShownText(target, c.Property);
      // A floating window's docking actions carry its caption behind theirs.
      const bool dockAction = c.Name.startsWith(QLatin1String("act")) &&
                              shown == c.Value + " " + window->windowTitle();
      QVERIFY2(shown == c.Value || dockAction,
               qPrintable(where + ": shows \"" + shown + "\" instead of \"" + c.Value + "\""));
    }
    for (const TSettLang_UI_Tree& t : entries->Trees) {
      auto* view = qobject_cast<QAbstractItemView*>(FindComponent(window, t.Name));
      QVERIFY2(view && view->model(), qPrintable(FCurrent + " " + cls + "." + t.Name));
      for (const TSettLang_UI_TreeColumn& col : t.Columns) {
        // The index is checked before headerData, so an out-of-range column reports a clear
        // failure instead of comparing against an empty header.
        QVERIFY2(col.Idx >= 0 && col.Idx < view->model()->columnCount(),
                 qPrintable(FCurrent + " " + cls + "." + t.Name + " column " + QString::number(col.Idx)));
        QCOMPARE(view->model()->headerData(col.Idx, Qt::Horizontal).toString(), col.Caption);
      }
    }
    // Image-combo definitions are the property list's picture lists: each
    // gives a caption for every item of an existing list.
    for (const TSettLang_UI_Rep& r : entries->Reps) {
      const QString where = FCurrent + " " + cls + "." + r.Name;
      // Rep entries are accepted only for TfrmPropList; any other form class carrying one fails
      // here.
      QVERIFY2(cls == QLatin1String("TfrmPropList"), qPrintable(where + ": no such definition"));
      const auto builtIn = TfrmPropList::BuiltInPictureList(r.Name);
      QVERIFY2(!builtIn.isEmpty(), qPrintable(where + ": no such picture list"));
      // The counts must match, so every built-in item gets a caption and none is extra.
      QCOMPARE(r.Items.size(), builtIn.size());
      for (const TSettLang_UI_RepItem& item : r.Items) {
        QVERIFY2(item.Idx >= 0 && item.Idx < builtIn.size() && !item.Description.isEmpty(),
                 qPrintable(where + " item " + QString::number(item.Idx)));
        // PictureList reads the current language, and `.first` is the caption the user sees.
        QCOMPARE(TfrmPropList::PictureList(r.Name).at(item.Idx).first, item.Description);
      }
    }
  }

 private slots:
  // Builds System/Language and Projects/Game under the temporary directory and makes them the
  // program and project directories. QX_PROGRAM_SOURCE must point at a tree that holds the
  // language files, which are copied, and the class settings, which are read in place.
  void initTestCase() {
    QVERIFY(FDir.isValid());
    const QString program = FDir.path() + "/program/";
    QDir().mkpath(program + "System/Language");
    QDir().mkpath(program + "Projects/Game");
    SetProgramDir(program);
    SetProjectDir(program + "Projects/Game/");
    // A plain 32×32 bitmap is saved at System/Voice.bmp in the program directory before any window
    // is made.
    QImage voice(32, 32, QImage::Format_RGB32);
    voice.fill(Qt::darkGreen);
    voice.save(program + "System/Voice.bmp");
    const QString source = qEnvironmentVariable("QX_PROGRAM_SOURCE");
    QVERIFY(!source.isEmpty());
    // QFile::copy fails when the target exists; the directory is fresh, so a failure here means
    // the source file is missing.
    for (const QString& name : {"Chinese.xml", "English.xml"})
      QVERIFY(QFile::copy(source + "/System/Language/" + name, program + "System/Language/" + name));
    FTables = std::make_unique<TSettingLanguage>(program + "System/Language/");
    FTables->SetCurrentNameSource([this] { return FCurrent; });
    SetInterfaceLanguageSource([this] { return FCurrent; });
    App().Language = FTables.get();
    FSpirits = std::make_unique<TSettingSpirit>(source + "/System/KelClass/KelUI/");
    App().Spirit = FSpirits.get();
    FResItems = std::make_unique<TSettingResItem>(source + "/System/KelClass/KelRes/");
    App().ResItem = FResItems.get();
  }
  // Globals are cleared so that nothing reaches the tables or settings after the members are
  // destroyed.
  void cleanupTestCase() {
    SetInterfaceLanguageSource({});
    App().Language = nullptr;
    App().Spirit = nullptr;
    App().ResItem = nullptr;
    SetProjectDir(QString());
  }

  // One row per Windows() entry, tagged with the form class name.
  void shippedTextsShowAndSwitch_data() {
    QTest::addColumn<QString>("cls");
    for (const auto& [cls, factory] : Windows()) QTest::newRow(qPrintable(cls)) << cls;
  }
  // Created under Chinese, switched to English and back, as the language
  // menu does: each time every entry names a component and shows its text.
  void shippedTextsShowAndSwitch() {
    QFETCH(QString, cls);
    TScopedScriptedMessages messages;
    FCurrent = QStringLiteral("Chinese");
    // The holder lives to the end of the test; `window` points into it and must not outlive it.
    const std::unique_ptr<QWidget> holder = FactoryOf(cls)();
    TfrmBase* window = WindowOfClass(holder.get(), cls);
    QVERIFY2(window, qPrintable("no window of class " + cls));

    // Checked before any ApplyLanguage call, so this proves the texts are applied when the window
    // is constructed.
    CheckShown(window, cls);  // applied on creation
    // Going English and then back to Chinese shows that a switch replaces every text, and that
    // returning restores the originals.
    for (const QString& name : {"English", "Chinese"}) {
      FCurrent = name;
      window->ApplyLanguage();
      CheckShown(window, cls);
    }

    // Both languages name the same components, and no caption is left
    // untranslated.
    const TSettLang_UI_FormClass* zh = FTables->FindLanguage("Chinese")->UI.FindFormClass(cls);
    const TSettLang_UI_FormClass* en = FTables->FindLanguage("English")->UI.FindFormClass(cls);
    // The key lists must match exactly, so an entry present in one language only fails here.
    QCOMPARE(EntryKeys(*en), EntryKeys(*zh));
    QHash<QString, QString> english;
    for (const auto& c : en->Controls) english.insert(c.Name + "." + c.Property, c.Value);
    // Only captions must differ between the languages; hints may coincide. A button captioned "OK"
    // in both files, for example, fails.
    for (const auto& c : zh->Controls)
      QVERIFY2(c.Property != QLatin1String("Caption") || english.value(c.Name + ".Caption") != c.Value,
               qPrintable(cls + "." + c.Name + " reads the same in both languages"));
  }
  // The captions of the property list's picture lists, by editor and
  // language; the stored value behind each caption stays the same.
  void pictureListCaptionsFollowLanguage_data() {
    // The value column is the stored value, not the position; the TextStyle rows list value 4
    // before 2 on purpose.
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("editor");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("caption");
    const QList<std::tuple<const char*, int, const char*, const char*>> rows = {
        {"er_Prop_TextStyle", 0, "Plain text", "普通文本"},
        {"er_Prop_TextStyle", 1, "Input box", "输入框"},
        {"er_Prop_TextStyle", 4, "Number input box", "数字输入框"},
        {"er_Prop_TextStyle", 2, "Password box", "密码输入框"},
        {"er_Prop_TextStyle", 3, "Multi-line box", "多行文本框"},
        {"er_Prop_AlignHorz", 0, "Left", "居左"},
        {"er_Prop_AlignHorz", 1, "Center", "居中"},
        {"er_Prop_AlignHorz", 2, "Right", "居右"},
        {"er_Prop_AlignVert", 0, "Top", "居上"},
        {"er_Prop_AlignVert", 1, "Middle", "居中"},
        {"er_Prop_AlignVert", 2, "Bottom", "居下"},
        {"er_Prop_ScreenFitMode", 0, "Stretch to fill", "平铺拉伸"},
        {"er_Prop_ScreenFitMode", 1, "Fit to screen size", "按屏幕大小适配"},
        {"er_Prop_ScreenFitMode", 2, "Fit to scene size", "按场景大小适配"},
        {"er_Prop_Boolean", 1, "True", "是"},
        {"er_Prop_RelaPos", 4, "Center", "中心"},
        {"er_Prop_SizeCalcMode", 2, "Resource", "按资源"},
        {"er_Prop_SpiritType", 5, "Nine-grid", "九宫格"},
        {"er_Prop_Panel_Align", 1, "Top", "靠上"},
        {"er_Prop_Panel_SizeMode", 1, "Screen size", "屏幕大小"}};
    // Each expected pair becomes two rows tagged like "er_Prop_AlignHorz=2 English" and
    // "er_Prop_AlignHorz=2 Chinese".
    for (const auto& [editor, value, english, chinese] : rows) {
      const QString tag = QString("%1=%2 ").arg(editor).arg(value);
      QTest::newRow(qPrintable(tag + "English")) << "English" << editor << value << QString::fromUtf8(english);
      QTest::newRow(qPrintable(tag + "Chinese")) << "Chinese" << editor << value << QString::fromUtf8(chinese);
    }
  }
  // The stored values must match the built-in list in order, so a language changes captions only.
  // The caption is looked up by stored value, and an absent value leaves `shown` empty and fails.
  void pictureListCaptionsFollowLanguage() {
    QFETCH(QString, language);
    QFETCH(QString, editor);
    QFETCH(int, value);
    QFETCH(QString, caption);
    FCurrent = language;
    const auto list = TfrmPropList::PictureList(editor);
    const auto builtIn = TfrmPropList::BuiltInPictureList(editor);
    QCOMPARE(list.size(), builtIn.size());
    QString shown;
    for (int i = 0; i < list.size(); ++i) {
      QCOMPARE(list[i].second, builtIn[i].second);
      if (list[i].second == value) shown = list[i].first;
    }
    QCOMPARE(shown, caption);
    FCurrent = QStringLiteral("Chinese");
  }

  // A language whose table lacks a list, or some of its items, shows the
  // built-in captions there.
  void pictureListFallsBackToBuiltInCaptions() {
    // Item 2 gets a caption, and item 9 lies beyond the three built-in entries. The list must stay
    // three long, item 0 must fall back to its built-in caption, and a list missing from the table
    // entirely must equal the built-in list. "Partial" stays in the tables for the rest of the
    // run, but no other test selects it.
    TSettLang_Language partial;
    partial.Name = QStringLiteral("Partial");
    TSettLang_UI_FormClass entries;
    entries.ClassName = QStringLiteral("TfrmPropList");
    entries.Reps.append({QStringLiteral("er_Prop_AlignHorz"), {{2, QStringLiteral("rechts")}, {9, "x"}}});
    partial.UI.FormClasses.append(entries);
    FTables->AddLanguage(partial);
    FCurrent = QStringLiteral("Partial");
    const auto horz = TfrmPropList::PictureList("er_Prop_AlignHorz");
    const auto builtIn = TfrmPropList::BuiltInPictureList("er_Prop_AlignHorz");
    QCOMPARE(horz.size(), 3);
    QCOMPARE(horz[0].first, builtIn[0].first);
    QCOMPARE(horz[2].first, QStringLiteral("rechts"));
    QCOMPARE(TfrmPropList::PictureList("er_Prop_ScreenFitMode"), TfrmPropList::BuiltInPictureList("er_Prop_ScreenFitMode"));
    FCurrent = QStringLiteral("Chinese");
  }

  // The used-by page of a resource's property window: tab, column captions
  // and the goto buttons of the rows follow a switch.
  void resourceUsedByPageFollowsSwitch() {
    // A design window supplies the project in which the spirit is created. The text resource
    // window gets one blank item, selected and anchored, so its property window has a resource to
    // show.
    TScopedScriptedMessages messages;
    FCurrent = QStringLiteral("Chinese");
    TfrmUIDesign design;
    TKelSpirit* spirit = design.Project()->NewSpirit(stText);
    QVERIFY(spirit);
    TfrmResText window;
    window.Res().AppendBlank();
    TKelResItem* item = window.Res().Item(0);
    window.Res().SelectItem(item);
    window.Res().AnchorItem = item;
    TfrmResProp* prop = window.PropWindow();
    QVERIFY(prop && prop->SpiritList());
    // The used-by lookup is replaced to report exactly that spirit, so the list is expected to
    // hold one row after each ApplyLanguage.
    prop->UsersOf = [spirit](TKelResItem*) { return QList<TKelSpirit*>{spirit}; };
    prop->Pages()->setCurrentWidget(prop->SpiritList());
    for (const QString& name : {"English", "Chinese", "English"}) {
      FCurrent = name;
      prop->ApplyLanguage();
      const TSettLang_Language* lang = FTables->FindLanguage(name);
      QCOMPARE(prop->SpiritList()->topLevelItemCount(), 1);
      // Column 2 of the single row holds the goto button; its text and tool-tip come from the
      // message table, not from the form class entries.
      auto* go = qobject_cast<QPushButton*>(prop->SpiritList()->itemWidget(prop->SpiritList()->topLevelItem(0), 2));
      QVERIFY(go);
      QCOMPARE(go->text(), lang->Msg.Find("Btn_GotoSpirit"));
      QCOMPARE(go->toolTip(), lang->Msg.Find("Hint_GotoSpirit"));
      const TSettLang_UI_FormClass* entries = lang->UI.FindFormClass("TfrmResTxtProp");
      // The tab caption is taken from the treeSpirit Caption entry of TfrmResTxtProp, and the
      // header texts come from its tree columns.
      for (const auto& c : entries->Controls)
        if (c.Name == QLatin1String("treeSpirit") && c.Property == QLatin1String("Caption"))
          QCOMPARE(prop->Pages()->tabText(prop->Pages()->indexOf(prop->SpiritList())), c.Value);
      for (const auto& t : entries->Trees)
        if (t.Name == QLatin1String("treeSpirit"))
          for (const auto& col : t.Columns) QCOMPARE(prop->SpiritList()->headerItem()->text(col.Idx), col.Caption);
    }
    FCurrent = QStringLiteral("Chinese");
  }
  // Created under Chinese and switched to English, a window shows no
  // Chinese text anywhere: nothing built in stays behind the switch.
  void noChineseLeftAfterSwitchToEnglish_data() { shippedTextsShowAndSwitch_data(); }
  void noChineseLeftAfterSwitchToEnglish() {
    QFETCH(QString, cls);
    TScopedScriptedMessages messages;
    FCurrent = QStringLiteral("Chinese");
    const std::unique_ptr<QWidget> holder = FactoryOf(cls)();
    TfrmBase* window = WindowOfClass(holder.get(), cls);
    QVERIFY(window);
    // Only one switch is made, to English, so any Chinese left after it was built in or set at
    // construction and never replaced.
    FCurrent = QStringLiteral("English");
    window->ApplyLanguage();
    QStringList left;
    for (const auto& [where, text] : VisibleTexts(window))
      if (HasChinese(text)) left << where + "=\"" + text + "\"";
    // Reset before the check, so a failure does not leave English selected for the tests that
    // follow.
    FCurrent = QStringLiteral("Chinese");
    QVERIFY2(left.isEmpty(), qPrintable(cls + ": " + left.join(", ")));
  }

  // Undo and Redo name the step, and the property it changed, in the
  // language of the moment, also for steps made before a switch.
  void undoTextsFollowSwitch() {
    FCurrent = QStringLiteral("Chinese");
    QUndoStack stack;
    // Pushing SetProperty and then Move and undoing once leaves Undo offering the property step
    // and Redo offering the move. Both commands were created while Chinese was current.
    stack.push(new QUndoCommand(SceneCommandText("Undo_SetProperty", "TextStyle")));
    stack.push(new QUndoCommand(SceneCommandText("Undo_Move")));
    stack.undo();
    TUndoActions actions(&stack, nullptr);
    for (const QString& name : {"English", "Chinese"}) {
      FCurrent = name;
      actions.Retranslate();
      const TSettLang_Msg& msg = FTables->FindLanguage(name)->Msg;
      // The property is expected as "Text style" or "文本样式", inserted for %1 in the
      // Undo_SetProperty message. The Undo text is the Edit_Undo message, a space, and that
      // result.
      const QString style = name == QLatin1String("English") ? QStringLiteral("Text style") : QStringLiteral("文本样式");
      QCOMPARE(actions.Undo()->text(), msg.Find("Edit_Undo") + " " + msg.Find("Undo_SetProperty").arg(style));
      QCOMPARE(actions.Redo()->text(), msg.Find("Edit_Redo") + " " + msg.Find("Undo_Move"));
    }
    FCurrent = QStringLiteral("Chinese");
  }
};

// QTEST_MAIN creates the application and runs the private slots; including the moc file is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestWindowTexts)
#include "test_window_texts_ui.moc"

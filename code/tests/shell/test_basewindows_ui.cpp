/*
 * Tests the shared window base classes. The language table sets captions, hints, properties, tree
 * columns and editor items on components found by name. The bitmap table fills image lists, action
 * icons and button icons. Tab markers, docking and hiding, and the program icon are covered, along
 * with the tree helpers for rows, key filtering, cell colours and cell editors. initTestCase
 * writes two language files, and TSettingLanguage reads the current language name from FCurrent
 * through a callback, so a test switches language by assigning FCurrent and reapplying. The probe
 * windows call FinishCreate only after every component has its object name; the checks made right
 * after construction show that this call applies the current tables.
 */
#include <QtTest>

#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "shell/uAppContext.h"
#include "shell/uSettingBitmap.h"
#include "shell/uSettingLanguage.h"
#include "shell/ui/uBaseFloat.h"
#include "shell/ui/uFormComponents.h"
#include "shell/ui/uTreeListHelpers.h"

// A window with one component of each kind the tables address.
class TfrmProbe : public TfrmBase {
  Q_OBJECT
 public:
  // Object names match the Name attributes in Lang and in the bitmap table, which is how the
  // tables find these components.
  TfrmProbe() {
    button = new QPushButton("designed", this);
    button->setObjectName("btnGo");
    label = new QLabel(this);
    label->setObjectName("lblInfo");
    action = new QAction("act", this);
    action->setObjectName("actGo");
    tree = new QTreeWidget(this);
    tree->setObjectName("treeProp");
    tree->setColumnCount(2);
    combo = new QComboBox(this);
    combo->setObjectName("cbKind");
    combo->addItems({"a", "b"});
    // Addressed in the language table by the name "er_Event". Only its item at index 1 gets a
    // translated description.
    def = new TImageComboDefinition(this, "er_Event");
    def->Items = {{"no", "0", -1}, {"yes", "1", -1}};
    images = new TImageList(this, "ImageList1");
    actions = new TActionList(this, "ActionList1");
    FinishCreate();
  }
  QPushButton* button;
  QLabel* label;
  QAction* action;
  QTreeWidget* tree;
  QComboBox* combo;
  TImageComboDefinition* def;
  TImageList* images;
  TActionList* actions;
};

// Minimal float window; its TfrmSide section in Lang supplies the window caption and an actDock
// caption.
class TfrmSide : public TfrmBaseFloat {
  Q_OBJECT
 public:
  explicit TfrmSide(QWidget* owner) : TfrmBaseFloat(owner) { FinishCreate(); }
};

// Minimal work window, used to check the edited marker on its tab.
class TfrmWork : public TfrmBaseChild {
  Q_OBJECT
 public:
  explicit TfrmWork(QWidget* owner) : TfrmBaseChild(owner) { FinishCreate(); }
};

namespace {

// Creates the parent folders first. A QVERIFY failure inside this void helper returns only from
// the helper, not from the calling test.
void WriteFile(const QString& path, const QByteArray& text) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(text);
}

// Builds a language file whose texts embed word, so "en" gives "en go", "en window" and so on. It
// also carries entries that must be skipped without harm: an unknown property, an unknown
// component, tree columns at index 2 and -1, and an image-combo item at index 5.
QByteArray Lang(const QByteArray& name, const QByteArray& word) {
  return "<L Name=\"" + name + "\"><UI>"
         "<FormClass Name=\"TfrmProbe\">"
         "<Control Name=\"Self\" Property=\"Caption\" Value=\"" + word + " window\"/>"
         "<Control Name=\"btnGo\" Property=\"Caption\" Value=\"" + word + " go\"/>"
         "<Control Name=\"btnGo\" Property=\"Hint\" Value=\"" + word + " hint\"/>"
         "<Control Name=\"actGo\" Property=\"Caption\" Value=\"" + word + " act\"/>"
         "<Control Name=\"lblInfo\" Property=\"WordWrap\" Value=\"True\"/>"
         "<Control Name=\"lblInfo\" Property=\"NoSuchProperty\" Value=\"x\"/>"
         "<Control Name=\"noSuchComponent\" Property=\"Caption\" Value=\"x\"/>"
         "<TcxTreeList Name=\"treeProp\"><Column Idx=\"1\" Caption=\"" + word + " col\"/>"
         "<Column Idx=\"2\" Caption=\"beyond\"/><Column Idx=\"-1\" Caption=\"negative\"/></TcxTreeList>"
         "<TcxEditRepositoryImageComboBoxItem Name=\"er_Event\"><Item Idx=\"1\" Description=\"" + word + " yes\"/>"
         "<Item Idx=\"5\" Description=\"beyond\"/></TcxEditRepositoryImageComboBoxItem>"
         "<TcxEditRepositoryImageComboBoxItem Name=\"cbKind\"><Item Description=\"" + word + " a\"/></TcxEditRepositoryImageComboBoxItem>"
         "</FormClass>"
         "<FormClass Name=\"TfrmSide\"><Control Name=\"Self\" Property=\"Caption\" Value=\"" + word + " side\"/>"
         "<Control Name=\"actDock\" Property=\"Caption\" Value=\"" + word + " dock\"/></FormClass>"
         "</UI></L>";
}

// Saves a 4x4 picture of one colour with a white top-left corner, the
// colour that becomes transparent.
void WritePicture(const QString& path, QColor colour) {
  // Only the top-left pixel is white, so the transparency check below can read the opaque colour
  // at (2, 2).
  QImage image(4, 4, QImage::Format_RGB32);
  image.fill(colour);
  image.setPixelColor(0, 0, Qt::white);
  QVERIFY(image.save(path, "BMP"));
}

}  // namespace

class TestBaseWindows : public QObject {
  Q_OBJECT
 private:
  QTemporaryDir FDir;
  QString FCurrent = "English";
  // Created in initTestCase and deleted in cleanupTestCase, after App().Language stops pointing at
  // it.
  TSettingLanguage* FTables = nullptr;

 private slots:
  void initTestCase() {
    WriteFile(FDir.path() + "/Language/Chinese.xml", Lang("Chinese", "zh"));
    WriteFile(FDir.path() + "/Language/English.xml", Lang("English", "en"));
    FTables = new TSettingLanguage(FDir.path() + "/Language/");
    // The callback reads FCurrent on every call, so assigning FCurrent alone changes which file
    // supplies the texts.
    FTables->SetCurrentNameSource([this] { return FCurrent; });
    App().Language = FTables;
  }
  void cleanupTestCase() {
    App().Language = nullptr;
    App().Bitmap = nullptr;
    delete FTables;
  }

  // A single construction sets the window title, button text and tooltip, action text, a bool
  // property from the text "True", tree column 1's header, a repository item's description and a
  // combo item's text.
  void languageSetsEveryKindOfComponent() {
    FCurrent = "English";
    TfrmProbe w;
    QCOMPARE(w.windowTitle(), QString("en window"));
    QCOMPARE(w.button->text(), QString("en go"));
    QCOMPARE(w.button->toolTip(), QString("en hint"));
    QCOMPARE(w.action->text(), QString("en act"));
    QVERIFY(w.label->wordWrap());  // converted to the property's type
    QCOMPARE(w.tree->headerItem()->text(1), QString("en col"));
    // Column entries at index 2 and -1 are skipped, so no column is added and the count stays 2.
    QCOMPARE(w.tree->columnCount(), 2);  // index beyond the columns skipped
    QCOMPARE(w.def->Items[1].Description, QString("en yes"));
    QCOMPARE(w.combo->itemText(0), QString("en a"));
  }

  // A language switch re-applies every open window.
  void switchReappliesOpenWindows() {
    FCurrent = "English";
    TfrmProbe a, b;
    FCurrent = "Chinese";
    // Reapplies the current language to windows that already exist, not only to new ones.
    TfrmBase::ApplyLanguageToAll();
    QCOMPARE(a.button->text(), QString("zh go"));
    QCOMPARE(b.windowTitle(), QString("zh window"));
    // English is restored so later tests start from it.
    FCurrent = "English";
    TfrmBase::ApplyLanguageToAll();
    QCOMPARE(a.windowTitle(), QString("en window"));
  }

  // The dock action shows its own caption followed by the window caption, and the hide action
  // shows "Hide" followed by the window caption. Applying the language twice still leaves one copy
  // of the window caption.
  void floatActionsCarryTheCaptionOnce() {
    FCurrent = "English";
    TfrmSide side(nullptr);
    QCOMPARE(side.ActDock()->text(), QString("en dock en side"));
    QCOMPARE(side.ActHide()->text(), QString("Hide en side"));
    FCurrent = "Chinese";
    side.ApplyLanguage();
    side.ApplyLanguage();
    QCOMPARE(side.ActDock()->text(), QString("zh dock zh side"));
    QCOMPARE(side.ActHide()->text(), QString("Hide zh side"));
    FCurrent = "English";
  }

  // A missing first picture lets the second one become image 0.
  void bitmapsFillImageListsAndActions() {
    QTemporaryDir bmp;
    WritePicture(bmp.path() + "/red.bmp", Qt::red);
    WritePicture(bmp.path() + "/blue.bmp", Qt::blue);
    WriteFile(bmp.path() + "/Bitmap.xml",
              "<B><FormClass Name=\"TfrmProbe\">"
              "<TImageList><ImageList Name=\"ImageList1\"><Bmp BmpFile=\"missing.bmp\"/>"
              "<Bmp BmpFile=\"blue.bmp\"/><Bmp BmpFile=\"red.bmp\"/></ImageList></TImageList>"
              "<TActionList><ActionList Name=\"ActionList1\" ImageListName=\"ImageList1\">"
              "<Action Name=\"actGo\" ImageIdx=\"1\"/></ActionList></TActionList>"
              "<TSpeedButton><SpeedButton Name=\"btnGo\" BmpFile=\"red.bmp\"/></TSpeedButton>"
              "</FormClass></B>");
    TSettingBitmap table(bmp.path() + "/Bitmap.xml");
    App().Bitmap = &table;
    TfrmProbe w;
    // Cleared right after construction because the table is a local that ends with this test.
    App().Bitmap = nullptr;
    QCOMPARE(w.images->Count(), 2);
    const QImage first = w.images->Image(0).toImage();
    QCOMPARE(first.pixelColor(2, 2), QColor(Qt::blue));
    QCOMPARE(first.pixelColor(0, 0).alpha(), 0);  // the corner colour is transparent
    QCOMPARE(TActionList::ImageIndexOf(w.action), 1);
    QVERIFY(!w.action->icon().isNull());
    QVERIFY(!w.button->icon().isNull());
    QCOMPARE(w.actions->ImageList(), w.images);
  }

  // AddFile returns false for a missing file and adds nothing; an index past the end gives a null
  // image instead of failing.
  void imageListKeepsOrderOfExistingFiles() {
    QTemporaryDir bmp;
    QImage first(2, 3, QImage::Format_RGB32);
    first.fill(Qt::green);
    QVERIFY(first.save(bmp.path() + "/a.bmp"));
    TImageList list;
    QVERIFY(!list.AddFile(bmp.path() + "/none.bmp"));
    QVERIFY(list.AddFile(bmp.path() + "/a.bmp"));
    QCOMPARE(list.Count(), 1);
    QCOMPARE(list.Image(0).size(), QSize(2, 3));
    QVERIFY(list.Image(7).isNull());
  }

  // The tab of a work window shows " *" exactly while it has unsaved edits.
  void editedMarkerOnTheTab() {
    QWidget host;
    auto* tabs = new QTabWidget(&host);
    auto* page = new QWidget;
    tabs->addTab(page, "Scene");
    TfrmWork work(&host);
    work.EmbedInto(page);
    QVERIFY(!work.IsEdited());
    work.SetIsEdited(true);
    work.SetIsEdited(true);
    QCOMPARE(tabs->tabText(0), QString("Scene *"));
    tabs->setTabText(0, "Scene * *");  // added twice by hand
    work.SetIsEdited(false);
    QCOMPARE(tabs->tabText(0), QString("Scene"));
    QVERIFY(work.setProperty("IsEdited", true));  // published for the tables
    QCOMPARE(tabs->tabText(0), QString("Scene *"));
    QVERIFY(work.SaveProject());
    QCOMPARE(tabs->tabText(0), QString("Scene"));
  }

  // Embedding docks the window into the page. Float shows the window on its own and hides its tab,
  // and Dock brings the tab back. HideByUser hides the window, clears WantVisible and hides the
  // tab, and ToggleVisible restores both.
  void dockFloatHide() {
    QWidget host;
    auto* tabs = new QTabWidget(&host);
    auto* page = new QWidget;
    tabs->addTab(page, "Layers");
    // The host is shown because QWidget::isVisible is true only when every ancestor is visible
    // too.
    host.show();
    TfrmSide side(&host);
    side.EmbedInto(page);
    QVERIFY(side.IsDocked());
    QVERIFY(side.WantVisible());
    QCOMPARE(side.parentWidget(), page);

    side.Float();
    QVERIFY(side.IsFloating());
    QVERIFY(side.isVisible());
    QVERIFY(!tabs->isTabVisible(0));

    side.Dock();
    QVERIFY(side.IsDocked());
    QVERIFY(tabs->isTabVisible(0));

    side.HideByUser();
    QVERIFY(!side.isVisible());
    QVERIFY(!side.WantVisible());
    QVERIFY(!tabs->isTabVisible(0));
    side.ToggleVisible();
    QVERIFY(side.WantVisible());
    QVERIFY(tabs->isTabVisible(0));
  }

  // Hiding the last visible tab hides the tab control's host and the splitter.
  void containerVisibilityFollowsTabs() {
    QWidget top;
    auto* host = new QWidget(&top);
    auto* tabs = new QTabWidget(host);
    auto* splitter = new QWidget(&top);
    auto* p1 = new QWidget;
    auto* p2 = new QWidget;
    tabs->addTab(p1, "one");
    tabs->addTab(p2, "two");
    // Shown for the same reason as in dockFloatHide, so isVisible reflects the hiding.
    top.show();
    TfrmSide side(&top);
    side.SetHomeSplitter(splitter);
    side.SetContainerVisible(p1, false);
    QVERIFY(host->isVisible());  // tab two still shows
    side.SetContainerVisible(p2, false);
    QVERIFY(!host->isVisible());
    QVERIFY(!splitter->isVisible());
    side.SetContainerVisible(p2, true);
    QVERIFY(host->isVisible());
    QVERIFY(splitter->isVisible());
    QCOMPARE(tabs->currentWidget(), p2);
    side.SetContainerVisible(nullptr, true);  // no container: nothing
  }

  // The program's icon file, when readable, becomes every window's icon.
  void iconFromTheProgramFolder() {
    QTemporaryDir program;
    SetProgramDir(program.path());
    QDir().mkpath(program.path() + "/System");
    WriteFile(program.path() + "/System/korvo.ico", "not a picture");
    {
      TfrmProbe w;
      QVERIFY(w.windowIcon().isNull());  // unreadable: the designed (no) icon stays
    }
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    // PNG data saved under the .ico name is read, so the file's contents, not its suffix, decide
    // whether it loads.
    QVERIFY(picture.save(program.path() + "/System/korvo.ico", "PNG"));
    {
      TfrmProbe w;
      QVERIFY(!w.windowIcon().pixmap(16, 16).isNull());
    }
    // Resets the program folder so later tests do not look for an icon in a deleted temporary
    // folder.
    SetProgramDir(QString());
  }

  // AddTreeRow finds the parent by its key in column 0 and makes a top row when no row has that
  // key. Adding the first child turns on root decoration. FocusRow expands the parents of the row
  // it focuses, and FocusedValue is empty while no row is current.
  void treeRowsByKey() {
    QTreeWidget tree;
    tree.setColumnCount(3);
    AddTreeRow(&tree, "", 0, {"layer1", "Layer", "1"});
    AddTreeRow(&tree, "", 0, {"layer2", "Layer", "1"});
    QTreeWidgetItem* child = AddTreeRow(&tree, "layer2", 0, {"spirit7", "Image", "0"});
    QCOMPARE(child->parent(), tree.topLevelItem(1));
    QVERIFY(tree.rootIsDecorated());
    QCOMPARE(AddTreeRow(&tree, "nobody", 0, {"x"})->parent(), nullptr);  // a top row
    QCOMPARE(FocusedValue(&tree, 1), QString());
    QVERIFY(FocusRow(&tree, 0, "spirit7"));
    QVERIFY(tree.topLevelItem(1)->isExpanded());
    QCOMPARE(FocusedValue(&tree, 1), QString("Image"));
    QVERIFY(!FocusRow(&tree, 0, "missing"));

    // Rows of kind 1 take integers only.
    QVERIFY(FilterKey(&tree, QChar('a'), 2));  // kind 0: anything
    // The kind is read from column 2 of the focused row: spirit7 has "0" and accepts anything,
    // while layer1 has "1". Digits, minus and backspace (0x08) pass, and letters, dot and space
    // are refused.
    QVERIFY(FocusRow(&tree, 0, "layer1"));
    for (QChar ok : {QChar('7'), QChar('-'), QChar(0x08)}) QVERIFY(FilterKey(&tree, ok, 2));
    for (QChar bad : {QChar('a'), QChar('.'), QChar(' ')}) QVERIFY(!FilterKey(&tree, bad, 2));
  }

  // Kind "0" leaves both colours invalid. Kind "1" takes the face colour passed in and gets a text
  // colour only in a marked column. Kind "2" gets a fixed highlight background. Selection
  // overrides both colours.
  void cellColors_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("marked");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("text");
    const QColor face(200, 200, 200);
    QTest::newRow("plain") << "0" << false << false << QColor() << QColor();
    QTest::newRow("heading") << "1" << false << false << face << QColor();
    QTest::newRow("heading, marked column") << "1" << true << false << face << QColor(0x7D, 0x7B, 0x6F);
    QTest::newRow("highlighted") << "2" << true << false << QColor(0xFF, 0xFF, 0x80) << QColor();
    QTest::newRow("selected wins") << "2" << false << true << QColor(0x3F, 0x75, 0xCF) << QColor(Qt::white);
  }
  void cellColors() {
    QFETCH(QString, kind);
    QFETCH(bool, marked);
    QFETCH(bool, selected);
    QFETCH(QColor, background);
    QFETCH(QColor, text);
    const TCellColors c = CellColors(kind, marked, selected, QColor(200, 200, 200));
    QCOMPARE(c.Background, background);
    QCOMPARE(c.Text, text);
  }

  // The editor is looked up by the row's column-0 name among the window's components. A name in
  // column 1 is preferred when the column-index argument is 1, and -1 ignores it. An unknown name
  // returns the fallback, which may be null.
  void cellEditorByName() {
    FCurrent = "English";
    TfrmProbe w;
    QTreeWidget tree;
    tree.setColumnCount(3);
    QTreeWidgetItem* byName = AddTreeRow(&tree, "", 0, {"er_Event", ""});
    QTreeWidgetItem* preferred = AddTreeRow(&tree, "", 0, {"er_Event", "cbKind"});
    QTreeWidgetItem* unknown = AddTreeRow(&tree, "", 0, {"er_None", ""});
    QObject fallback;
    QCOMPARE(CellEditor(&w, byName, 0, 1, &fallback), static_cast<QObject*>(w.def));
    QCOMPARE(CellEditor(&w, preferred, 0, 1, &fallback), static_cast<QObject*>(w.combo));
    QCOMPARE(CellEditor(&w, preferred, 0, -1, &fallback), static_cast<QObject*>(w.def));
    QCOMPARE(CellEditor(&w, unknown, 0, 1, &fallback), &fallback);
    QCOMPARE(CellEditor(&w, unknown, 0, 1, nullptr), nullptr);
  }
};

QTEST_MAIN(TestBaseWindows)
#include "test_basewindows_ui.moc"

/*
 * Drives the options dialog of a fresh editor fixture, which is created before each test and
 * destroyed after it. It checks what the dialog shows, what it writes to Edit/Settings.ini under
 * the program folder, and what the window and its documents take on after Ok. The helpers reach
 * the dialog through the fixture's window, find a shortcut row by its action name and read single
 * settings back from the file.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QTreeWidget>
#include <QtTest>

#include "common/editor_fixture.h"
#include "editor/ui/uOptionsDialog.h"

// The options dialog writes "Settings.ini" and every open editor follows;
// Recovery puts the factory settings back.
class TestOptions : public QObject {
  Q_OBJECT
  std::unique_ptr<TEditorFixture> F;

  // The dialog belongs to the fixture's window, so it is replaced along with the fixture for every
  // test.
  TOptionsDialog* Dialog() const { return F->window->OptionsDialog(); }
  // Scans only top-level rows and matches the action name stored in column 0 under Qt::UserRole;
  // returns null when the action has no row.
  QTreeWidgetItem* Row(const QString& action) const {
    QTreeWidget* list = Dialog()->Shortcuts();
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      if (list->topLevelItem(i)->data(0, Qt::UserRole).toString() == action) return list->topLevelItem(i);
    return nullptr;
  }
  // Opens the file anew on each call, so it reads what Ok wrote to disk rather than the dialog's
  // state, and gives "<absent>" for a missing key.
  QString Setting(const char* section, const char* key) const {
    return TEditorSettings(F->program + "Edit/Settings.ini").ReadString(section, key, "<absent>");
  }

 private slots:
  void init() {
    F = std::make_unique<TEditorFixture>();
    Dialog()->show();  // fills it
  }
  void cleanup() { F.reset(); }

  void filledFromTheFile() {
    QCOMPARE(Dialog()->LanguageCombo()->currentText(), QString("English"));
    QCOMPARE(Dialog()->LanguageCombo()->count(), 2);
    QCOMPARE(Dialog()->DocTypeCombo()->currentText(), QString("JavaScript"));
    QCOMPARE(Dialog()->EncodingCombo()->currentText(), QString("UTF-8"));
    QCOMPARE(Dialog()->TabWidth()->value(), 4);
    QVERIFY(Dialog()->EditorCheck("MatchSymbol")->isChecked());
    QCOMPARE(Dialog()->ColorBox("GutterColor")->Value(), kClBtnFace);
    QCOMPARE(Row("actFileSave")->text(1), QString("Ctrl+S"));
    QVERIFY(!Row("actFileMRUClear"));  // no category, not listed
  }

  // Changes editor and general options, then after Ok checks the file, an editor opened before Ok
  // and a document created after it, which takes the new default encoding and document type.
  void okWritesAndEveryEditorFollows() {
    TDocument* doc = F->Docs().NewDocument();
    Dialog()->TabWidth()->setValue(2);
    Dialog()->EditorCheck("ShowRightMargin")->setChecked(true);
    Dialog()->MarginPosition()->setValue(100);
    Dialog()->EditorCheck("MatchSymbol")->setChecked(false);
    Dialog()->EncodingCombo()->setCurrentText("ANSI");
    Dialog()->DocTypeCombo()->setCurrentIndex(0);
    Dialog()->SetEditorFont("DejaVu Sans Mono", 12);
    Dialog()->Ok();
    QVERIFY(Dialog()->isVisible());  // OK keeps it open
    QCOMPARE(Setting("Editor", "TabWidth"), QString("2"));
    QCOMPARE(Setting("Editor", "ShowRightMargin"), QString("1"));
    QCOMPARE(Setting("Editor", "FontSize"), QString("12"));
    // The gutter colour was not changed here but is still written out in this form.
    QCOMPARE(Setting("Editor", "GutterColor"), QString("$FF00000F"));
    QCOMPARE(Setting("General", "DefaultDocumentEncode"), QString("0"));
    QCOMPARE(Setting("General", "DefaultDocumentType"), QString("-1"));
    QCOMPARE(doc->Editor()->tabWidth(), 2);
    QCOMPARE(doc->Editor()->edgeColumn(), 100);
    QVERIFY(!doc->Editor()->MatchSymbol());
    TDocument* fresh = F->Docs().NewDocument();
    QCOMPARE(fresh->Encoding(), 0);
    QCOMPARE(fresh->DocType(), -1);
    QVERIFY(!fresh->FileName().endsWith(".js"));

    // Recovery makes Settings.ini equal to SettingsDefault.ini byte for byte, and brings the open
    // editor, the dialog and the window's default encoding back to the values from that file.
    Dialog()->Recovery();
    QCOMPARE(F->Read(F->program + "Edit/Settings.ini"), F->Read(F->program + "Edit/SettingsDefault.ini"));
    QCOMPARE(doc->Editor()->tabWidth(), 4);
    QCOMPARE(Dialog()->TabWidth()->value(), 4);
    QCOMPARE(F->window->DefaultEncoding(), 4);
  }

  // Changing a modifier box or the key list rewrites the selected row's shortcut text at once,
  // before Ok.
  void shortcutEditing() {
    QTreeWidgetItem* row = Row("actFileNew");
    Dialog()->Shortcuts()->setCurrentItem(row);
    QVERIFY(Dialog()->ShortcutCtrl()->isChecked());
    QVERIFY(!Dialog()->ShortcutShift()->isChecked());
    QCOMPARE(Dialog()->ShortcutKey()->currentText(), QString("N"));
    Dialog()->ShortcutAlt()->setChecked(true);
    Dialog()->ShortcutKey()->setCurrentText("F5");
    QCOMPARE(row->text(1), QString("Ctrl+Alt+F5"));
    QTreeWidgetItem* save = Row("actFileSave");
    Dialog()->Shortcuts()->setCurrentItem(save);
    Dialog()->ShortcutKey()->setCurrentIndex(0);  // the empty key clears the shortcut
    QVERIFY(save->text(1).isEmpty());
    QVERIFY(!Dialog()->ShortcutCtrl()->isChecked());
    Dialog()->Ok();
    QCOMPARE(Setting("Keyboard", "actFileNew"), QString("Ctrl+Alt+F5"));
    // A cleared shortcut leaves no key in the Keyboard section rather than an empty value.
    QCOMPARE(Setting("Keyboard", "actFileSave"), QString("<absent>"));
    QCOMPARE(F->window->Action("actFileNew")->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F5));
    QVERIFY(F->window->Action("actFileSave")->shortcut().isEmpty());
  }

  // One Ok after a language change retranslates the action texts, the language strings and the
  // dialog's own title together.
  void languageSwitch() {
    Dialog()->LanguageCombo()->setCurrentText("Chinese");
    Dialog()->Ok();
    QCOMPARE(F->window->Action("actFileNew")->text(), QStringLiteral("新建"));
    QCOMPARE(F->window->Language().String(esNewDocument).arg(1), QStringLiteral("未命名1"));
    QCOMPARE(Dialog()->windowTitle(), QStringLiteral("选项"));
  }
};

QTEST_MAIN(TestOptions)
#include "test_options_ui.moc"

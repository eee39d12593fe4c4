// The layer view and the work-layer toolbar on a real design window:
// renumbering, deleting, dragging spirits between layers and into groups,
// the trees following the document, the level rule of the row selection,
// the eye and the lock, and the toolbar's strip and start-ID boxes. The
// checks are on the document, the undo stack and the saved files.
#include <QLineEdit>
#include <QMimeData>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

#include "common/design_window_fixture.h"
#include "design/uSceneTreeModels.h"
#include "design/ui/uLayerToolbar.h"
#include "design/ui/uLayerView.h"
#include "design/ui/uUIDesign.h"
#include "model/commands/uSceneCommands.h"
#include "model/uKelBitmap.h"
#include "model/uSceneDocument.h"
#include "shell/uSettingBitmap.h"
#include "shell/ui/uFormComponents.h"

namespace {

// Tests the layer view and the work-layer toolbar docked in a real design window, checking results
// on the document, the undo stack, the tree models and the saved files. TViewFixture creates
// layers and spirits by pushing scene commands, so each creation is an undo step and the created
// object is taken from the command's outcome. DropOn replays the end of a drag: it builds the
// tree's MIME data for some spirits and hands it to the model's dropMimeData on a target row.
// Tests record the stack count before an action so they can check that it adds exactly one step,
// or none.
struct TViewFixture : TDesignWindowFixture {
  TViewFixture() : TDesignWindowFixture(QSize(1200, 800)) {
    view = Dock(new TfrmUILayerView(window->Document(), window), window->PanelLayerView());
    toolbar = Dock(new TfrmUIToolbar(window, window), window->PanelToolbar());
    tabs.show();
    New();
  }

  QUndoStack& Stack() const { return *D().UndoStack(); }

  TKelLayer* Layer() {
    const TSceneOutcome outcome = D().Push(new TAddLayerCmd(D()));
    // value(0) gives null if the command added nothing, and qobject_cast gives null if the object
    // is not a layer.
    return qobject_cast<TKelLayer*>(outcome.Added.value(0));
  }
  TKelControl* Spirit(TKelLayer* layer, int type = stText) {
    TNewSpirit wanted;
    wanted.SpiritType = type;
    wanted.Layer = layer;
    const TSceneOutcome outcome = D().Push(new TAddSpiritsCmd(D(), {wanted}));
    return qobject_cast<TKelControl*>(outcome.Added.value(0));
  }
  static QList<int> IdsOf(const QList<TKelControl*>& spirits) {
    QList<int> ids;
    for (const TKelControl* s : spirits) ids << s->ID();
    return ids;
  }
  QList<int> LayerIds() const {
    QList<int> ids;
    for (const TKelLayer* layer : P().Layers()) ids << layer->ID();
    return ids;
  }
  // Drops spirits on a row of a tree, as the tree does at the end of a drag.
  bool DropOn(TSceneTreeModel* model, TKelUI* target, const QList<TKelControl*>& spirits, int row = -1) {
    // The caller keeps ownership of the MIME data, as dropMimeData takes it by const pointer;
    // unique_ptr frees it after the drop.
    std::unique_ptr<QMimeData> data(TSceneTreeModel::MimeFor(spirits));
    // With row -1 the drop lands on the target row itself rather than between rows.
    return model->dropMimeData(data.get(), Qt::CopyAction, row, 0, model->IndexOf(target));
  }

  TfrmUILayerView* view;
  TfrmUIToolbar* toolbar;
};

}  // namespace

class TestLayerView : public QObject {
  Q_OBJECT

 private slots:
  void shiftIDs_data() {
    QTest::addColumn<int>("layerCount");
    QTest::addColumn<QList<int>>("shifted");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QList<int>>("expected");
    QTest::addColumn<QString>("error");
    // Upwards the last ID is free first, downwards the first: no order of
    // single changes would collide, and none is needed.
    QTest::newRow("up into own IDs") << 3 << QList<int>{1, 2, 3} << 1 << QList<int>{2, 3, 4} << "";
    // Shifted IDs may reuse IDs the shifted layers already hold; only layers outside the set block
    // a shift.
    QTest::newRow("all up by two") << 4 << QList<int>{1, 2, 3, 4} << 2 << QList<int>{3, 4, 5, 6} << "";
    // Shifting 2 down by one would give 1, which the unshifted layer 1 holds, so nothing changes.
    QTest::newRow("down onto a layer outside") << 4 << QList<int>{2, 3, 4} << -1 << QList<int>{1, 2, 3, 4}
                                              << "InvLayer_IDExist";
    // 3 + 1 = 4 belongs to layer 4, which is not being shifted.
    QTest::newRow("taken by a layer outside") << 4 << QList<int>{1, 2, 3} << 1 << QList<int>{1, 2, 3, 4}
                                             << "InvLayer_IDExist";
    // 3 + 9997 = 10000, above the ID limit of 9999.
    QTest::newRow("beyond 9999") << 3 << QList<int>{1, 2, 3} << 9997 << QList<int>{1, 2, 3} << "InvLayer_IdOversize";
    // 2 - 2 = 0, below the smallest ID of 1.
    QTest::newRow("below 1") << 3 << QList<int>{2, 3} << -2 << QList<int>{1, 2, 3} << "InvLayer_IdOversize";
  }

  void shiftIDs() {
    QFETCH(int, layerCount);
    QFETCH(QList<int>, shifted);
    QFETCH(int, offset);
    QFETCH(QList<int>, expected);
    QFETCH(QString, error);
    TViewFixture fx;
    // Every layer gets one spirit; the new layers take IDs 1 to layerCount.
    for (int i = 0; i < layerCount; ++i) fx.Spirit(fx.Layer());
    QList<TKelUI*> objects;
    for (int id : shifted) objects << fx.P().LayerByID(id);
    const int steps = fx.Stack().count();
    const bool changed = fx.view->ShiftIDs(objects, offset);
    // A refused shift leaves every layer ID as it was.
    QCOMPARE(fx.LayerIds(), expected);
    QCOMPARE(changed, error.isEmpty());
    if (error.isEmpty()) {
      QCOMPARE(fx.messages.Errors(), QStringList());
      // A successful shift is one step for all layers, and undo restores 1 to layerCount.
      QCOMPARE(fx.Stack().count(), steps + 1);  // one step for all
      fx.Stack().undo();
      QList<int> all;
      for (int i = 1; i <= layerCount; ++i) all << i;
      QCOMPARE(fx.LayerIds(), all);
    } else {
      QCOMPARE(fx.messages.Errors().size(), 1);
      // A refusal reports one message, starting with the error key and naming the ID.
      QVERIFY(fx.messages.Errors().first().startsWith(error));
      QVERIFY(fx.messages.Errors().first().contains("ID:"));
      // A refused shift makes no undo step.
      QCOMPARE(fx.Stack().count(), steps);
    }
  }

  void renumberedLayersAreAllWrittenAtSave() {
    TViewFixture fx;
    TKelLayer* empty = fx.Layer();
    TKelLayer* full = fx.Layer();
    fx.Spirit(full);
    QVERIFY(fx.window->SaveProject());
    // Layer files are named by their ID padded to five digits.
    QVERIFY(QFile::exists(fx.SaveFile("Layer00001.xml")));
    QVERIFY(fx.view->ShiftIDs({empty, full}, 10));
    QVERIFY(fx.window->SaveProject());
    // After renumbering, the files under the old IDs are removed at save.
    QVERIFY(!QFile::exists(fx.SaveFile("Layer00001.xml")));
    QVERIFY(!QFile::exists(fx.SaveFile("Layer00002.xml")));
    QVERIFY(QFile::exists(fx.SaveFile("Layer00011.xml")));  // the empty layer too
    QVERIFY(QFile::exists(fx.SaveFile("Layer00012.xml")));

    QVERIFY(fx.window->CloseProject());
    // Reopening from disk shows that the new IDs and the spirit's layer were saved.
    QVERIFY(fx.window->OpenProject(fx.project));
    QCOMPARE(fx.LayerIds(), (QList<int>{11, 12}));
    QCOMPARE(fx.P().LayerByID(12)->SpiritCount(), 1);
    QCOMPARE(fx.messages.Errors(), QStringList());
  }

  void deletingKeepsDependantsInPlaceAsOneStep() {
    TViewFixture fx;
    TKelLayer* first = fx.Layer();
    TKelControl* parent = fx.Spirit(first);
    parent->SetX(100);
    TKelLayer* second = fx.Layer();
    TKelControl* child = fx.Spirit(second);
    QVERIFY(fx.D().Push(new TSetPropertyCmd(fx.D(), {child}, "CoordParentID", parent->ID())).Changed);
    QVERIFY(fx.D().Push(new TSetPropertyCmd(fx.D(), {child}, "CoordRelaX", 30)).Changed);
    // The child's place is its parent's X plus the relative X: 100 + 30 = 130.
    QCOMPARE(child->X(), 130);
    const int steps = fx.Stack().count();

    // The queued answer replies to the delete confirmation; No cancels the delete.
    fx.messages.QueueAnswer(mrNo);
    fx.view->DeleteLayers({first});
    QCOMPARE(fx.P().RealLayerCount(), 2);  // refused: nothing happens

    fx.messages.QueueAnswer(mrYes);
    fx.view->DeleteLayers({first});
    QCOMPARE(fx.P().RealLayerCount(), 1);
    // Deleting the parent's layer clears the child's coordinate parent but keeps its absolute X.
    QCOMPARE(child->CoordParentID(), 0);
    QCOMPARE(child->X(), 130);  // the place stays, the relation goes
    QCOMPARE(fx.Stack().count(), steps + 1);
    // Row 0 under the root is the project, whose children are the layers.
    QCOMPARE(fx.view->LayerModel()->rowCount(fx.view->LayerModel()->index(0, 0)), 1);

    fx.Stack().undo();
    QCOMPARE(fx.P().RealLayerCount(), 2);
    QCOMPARE(child->CoordParentID(), parent->ID());
    QCOMPARE(fx.view->LayerModel()->rowCount(fx.view->LayerModel()->index(0, 0)), 2);
    // Undo puts the parent back under its own layer's row in the tree.
    QCOMPARE(fx.view->LayerModel()->IndexOf(parent).parent(), fx.view->LayerModel()->IndexOf(first));

    fx.messages.QueueAnswer(mrYes);
    // Deleting the parent spirit alone has the same effect on its dependant as deleting its layer.
    fx.view->DeleteSpirits({static_cast<TKelSpirit*>(parent)});
    QVERIFY(!fx.P().SpiritByID(parent->ID()));
    QCOMPARE(child->CoordParentID(), 0);
    QCOMPARE(child->X(), 130);
  }

  void droppingOnALayerRowAppendsInOrder() {
    TViewFixture fx;
    TKelLayer* one = fx.Layer();
    QList<TKelControl*> moved{fx.Spirit(one), fx.Spirit(one), fx.Spirit(one)};
    TKelLayer* two = fx.Layer();
    TKelControl* stays = fx.Spirit(two);
    const int steps = fx.Stack().count();
    QVERIFY(fx.DropOn(fx.view->LayerModel(), two, moved));
    // Spirits dropped on a layer row are appended after its existing spirits, in drop order, as
    // one step.
    QCOMPARE(fx.IdsOf(two->Spirits()), (QList<int>{stays->ID(), moved[0]->ID(), moved[1]->ID(), moved[2]->ID()}));
    QCOMPARE(one->SpiritCount(), 0);
    QCOMPARE(fx.Stack().count(), steps + 1);
    // The tree shows what the document holds.
    TSceneTreeModel* model = fx.view->LayerModel();
    // The tree follows the document, and the last row is the last spirit appended.
    QCOMPARE(model->rowCount(model->IndexOf(two)), 4);
    QCOMPARE(model->ObjectOf(model->index(3, 0, model->IndexOf(two))), static_cast<TKelUI*>(moved[2]));

    // On a spirit row: the spirits take that row's place, in order.
    QVERIFY(fx.DropOn(model, stays, {moved[2], moved[1]}));
    // The layer held stays, m0, m1, m2; the dropped m2 and m1 go in front of stays, leaving m0
    // last.
    QCOMPARE(fx.IdsOf(two->Spirits()), (QList<int>{moved[2]->ID(), moved[1]->ID(), stays->ID(), moved[0]->ID()}));

    // A spirit dropped on its own row moves nowhere and leaves no step.
    const int before = fx.Stack().count();
    // A spirit dropped on its own row returns false.
    QVERIFY(!fx.DropOn(model, stays, {stays}));
    QCOMPARE(fx.Stack().count(), before);
  }

  void groupRowsTakeDroppedSpiritsAndFollowLayers() {
    TViewFixture fx;
    TKelLayer* one = fx.Layer();
    TKelControl* a = fx.Spirit(one);
    TKelControl* b = fx.Spirit(one);
    TKelControl* member = fx.Spirit(one);
    // Moving a spirit into group ID 5 creates that group, which is then used as the drop target.
    QVERIFY(fx.D().Push(new TMoveToGroupCmd(fx.D(), {member}, 5)).Changed);
    TKelGroup* group = fx.P().GroupByID(5);
    QVERIFY(group);
    const int steps = fx.Stack().count();
    // Dropping on a group row sets each spirit's group ID, as one step.
    QVERIFY(fx.DropOn(fx.view->GroupModel(), group, {a, b}));
    QCOMPARE(a->BelongGroupID(), 5);
    QCOMPARE(b->BelongGroupID(), 5);
    QCOMPARE(fx.Stack().count(), steps + 1);
    TSceneTreeModel* groups = fx.view->GroupModel();
    // The group row now holds the first member and the two dropped spirits.
    QCOMPARE(groups->rowCount(groups->IndexOf(group)), 3);

    // A group-tree spirit row shows the layer its spirit is in.
    TKelLayer* two = fx.Layer();
    QVERIFY(fx.DropOn(fx.view->LayerModel(), two, {a}));
    // In the group tree, column 0 of a spirit row holds the ID of the spirit's layer and follows
    // moves and undo.
    QCOMPARE(groups->data(groups->IndexOf(a, 0)).toInt(), two->ID());
    fx.Stack().undo();
    QCOMPARE(groups->data(groups->IndexOf(a, 0)).toInt(), one->ID());
  }

  void hideAllHidesEverySpiritShowAllBringsThemBack() {
    TViewFixture fx;
    TKelLayer* layer = fx.Layer();
    TKelControl* grouped = fx.Spirit(layer);
    TKelControl* alone = fx.Spirit(layer);
    TKelControl* invisible = fx.Spirit(layer);
    QVERIFY(fx.D().Push(new TMoveToGroupCmd(fx.D(), {grouped}, 2)).Changed);
    // A spirit with IsVisible 0 is used to check that Show All does not override its own setting.
    QVERIFY(fx.D().Push(new TSetPropertyCmd(fx.D(), {invisible}, "IsVisible", 0)).Changed);
    const int steps = fx.Stack().count();
    // Hide All hides the group and every spirit on the canvas, including spirits in no group, as
    // one step.
    fx.view->actGroup_HideAll->trigger();
    QVERIFY(!fx.P().GroupByID(2)->Visible());
    QCOMPARE(fx.Stack().count(), steps + 1);
    QVERIFY(!grouped->BitmapItem()->Visible());
    QVERIFY(!alone->BitmapItem()->Visible());
    // Hiding acts on the canvas item only; the spirit's IsVisible property stays 1.
    QCOMPARE(alone->IsVisible(), 1);  // its own value stays
    fx.view->actGroup_ShowAll->trigger();
    QVERIFY(grouped->BitmapItem()->Visible());
    QVERIFY(alone->BitmapItem()->Visible());
    // Show All shows only what the spirits' own values allow.
    QVERIFY(!invisible->BitmapItem()->Visible());
  }

  void rowsShowTheCanvasState() {
    TViewFixture fx;
    TKelLayer* layer = fx.Layer();
    TKelControl* text = fx.Spirit(layer, stText);
    QVERIFY(fx.D().Push(new TSetPropertyCmd(fx.D(), {text}, "Text", "")).Changed);
    TSceneTreeModel* model = fx.view->LayerModel();
    // An empty text shows nothing: magenta.
    QCOMPARE(model->data(model->IndexOf(text), Qt::ForegroundRole).value<QBrush>().color(),
             TSceneTreeModel::MissingColor());
    QVERIFY(fx.D().Push(new TSetPropertyCmd(fx.D(), {text}, "Text", "Hello")).Changed);
    // A text that shows something gets no foreground role, so the row keeps the default colour.
    QVERIFY(!model->data(model->IndexOf(text), Qt::ForegroundRole).isValid());
    // Closing the layer greys both its row and its spirits' rows.
    fx.D().SetLayerOpen(layer, false);
    QCOMPARE(model->data(model->IndexOf(layer), Qt::ForegroundRole).value<QBrush>().color(),
             TSceneTreeModel::GrayColor());
    QCOMPARE(model->data(model->IndexOf(text), Qt::ForegroundRole).value<QBrush>().color(),
             TSceneTreeModel::GrayColor());
  }

  // Each row shows the picture its class's image index names, beside the
  // show text (in the group tree a spirit's show text is in column 1).
  void rowsShowTheirClassPicture() {
    TViewFixture fx;
    TKelLayer* layer = fx.Layer();
    TKelControl* text = fx.Spirit(layer, stText);
    TKelControl* image = fx.Spirit(layer, stImage);
    QVERIFY(fx.D().Push(new TMoveToGroupCmd(fx.D(), {text}, 3)).Changed);
    auto* images = fx.view->findChild<TImageList*>("imglstTree");
    QVERIFY(images);
    const auto colourOf = [](const QVariant& picture) {
      return picture.value<QPixmap>().toImage().pixelColor(4, 4).red();
    };
    // Each row is paired with the image index its class uses: project 0, layer 1, image 3, text 4;
    // the group row uses 2.
    const QList<QPair<QObject*, int>> rows = {{&fx.P(), 0}, {layer, 1}, {image, 3}, {text, 4}};
    TSceneTreeModel* layers = fx.view->LayerModel();
    // After the list is cleared, rows have no picture, which shows the rows read the list on each
    // request.
    images->Clear();
    QVERIFY(!layers->data(layers->IndexOf(layer), Qt::DecorationRole).isValid());  // the rows follow the list
    // Ten pictures with a red value of index x 20, so the red value read back shows which index a
    // row uses.
    for (int i = 0; i < 10; ++i) {
      QPixmap picture(16, 16);
      picture.fill(QColor(i * 20, 0, 0));
      images->Add(picture);
    }
    for (const auto& [object, index] : rows)
      QCOMPARE(colourOf(layers->data(layers->IndexOf(static_cast<TKelUI*>(object)), Qt::DecorationRole)), index * 20);
    // The eye column has no class picture.
    QVERIFY(!layers->data(layers->IndexOf(layer, TLayerTreeModel::colEye), Qt::DecorationRole).isValid());
    TSceneTreeModel* groups = fx.view->GroupModel();
    QCOMPARE(colourOf(groups->data(groups->IndexOf(fx.P().GroupByID(3)), Qt::DecorationRole)), 2 * 20);
    // In the group tree, a spirit row's picture is in column 1, beside its text, and not in column
    // 0.
    QVERIFY(!groups->data(groups->IndexOf(text, 0), Qt::DecorationRole).isValid());
    QCOMPARE(colourOf(groups->data(groups->IndexOf(text, 1), Qt::DecorationRole)), 4 * 20);
  }

  // Without a bitmap table every kind of row shows a picture of its own.
  void everyKindHasItsOwnBuiltInPicture_data() {
    QTest::addColumn<QString>("kind");
    // Ten kinds: each row builds all ten pictures and checks that its own one differs from the
    // other nine.
    for (const char* kind : {"project", "layer", "group", "image", "text", "image text", "multi-frame",
                             "number", "nine-grid", "panel"})
      QTest::newRow(kind) << QString::fromLatin1(kind);
  }

  void everyKindHasItsOwnBuiltInPicture() {
    QFETCH(QString, kind);
    TViewFixture fx;
    TKelLayer* layer = fx.Layer();
    QHash<QString, QImage> pictures;
    TSceneTreeModel* layers = fx.view->LayerModel();
    const auto pictureOf = [](TSceneTreeModel* model, const QModelIndex& row) {
      return model->data(row, Qt::DecorationRole).value<QPixmap>().toImage();
    };
    pictures["project"] = pictureOf(layers, layers->IndexOf(&fx.P()));
    pictures["layer"] = pictureOf(layers, layers->IndexOf(layer));
    const QList<QPair<const char*, int>> spirits = {{"image", stImage},           {"text", stText},
                                                    {"image text", stImageText}, {"multi-frame", stMultiFrame},
                                                    {"number", stNumber},        {"nine-grid", st9Grid},
                                                    {"panel", stPanel}};
    for (const auto& [name, type] : spirits) {
      TKelControl* spirit = fx.Spirit(layer, type);
      QVERIFY(spirit);
      pictures[name] = pictureOf(layers, layers->IndexOf(spirit));
      // Moving the text spirit to group 3 creates the group whose row gives the "group" picture.
      if (type == stText) QVERIFY(fx.D().Push(new TMoveToGroupCmd(fx.D(), {spirit}, 3)).Changed);
    }
    TSceneTreeModel* groups = fx.view->GroupModel();
    pictures["group"] = pictureOf(groups, groups->IndexOf(fx.P().GroupByID(3)));
    const QImage own = pictures.value(kind);
    QVERIFY(!own.isNull());
    // The picture is 16 x 16 logical pixels, so its image is scaled by the device pixel ratio.
    QCOMPARE(own.size(), QSize(16, 16) * fx.view->devicePixelRatioF());
    for (auto other = pictures.cbegin(); other != pictures.cend(); ++other)
      if (other.key() != kind) QVERIFY2(other.value() != own, qPrintable(other.key()));
  }

  // A bitmap table that names the tree's image list or a spirit button
  // replaces the built-in pictures: the list holds only its files.
  void bitmapTableReplacesTheBuiltInPictures() {
    // The BMP files and the Bitmap.xml table are written to a temporary directory.
    QTemporaryDir bmp;
    const auto writePicture = [&bmp](const char* name, QColor colour) {
      QImage image(16, 16, QImage::Format_RGB32);
      image.fill(colour);
      image.setPixelColor(0, 0, Qt::white);  // the transparent corner
      QVERIFY(image.save(bmp.filePath(name), "BMP"));
    };
    writePicture("red.bmp", Qt::red);
    writePicture("blue.bmp", Qt::blue);
    QFile xml(bmp.filePath("Bitmap.xml"));
    QVERIFY(xml.open(QIODevice::WriteOnly));
    // The tree list names only two files, red then blue, and the toolbar's btnImage is set to
    // blue.
    xml.write("<B><FormClass Name=\"TfrmUILayerView\"><TImageList>"
              "<ImageList Name=\"imglstTree\"><Bmp BmpFile=\"red.bmp\"/><Bmp BmpFile=\"blue.bmp\"/>"
              "</ImageList></TImageList></FormClass>"
              "<FormClass Name=\"TfrmUIToolbar\"><TSpeedButton>"
              "<SpeedButton Name=\"btnImage\" BmpFile=\"blue.bmp\"/></TSpeedButton></FormClass></B>");
    xml.close();
    TSettingBitmap table(bmp.filePath("Bitmap.xml"));
    // The table is hooked only while the fixture is built, because the pictures are loaded then;
    // it is unhooked before the local table goes away.
    App().Bitmap = &table;
    TViewFixture fx;
    App().Bitmap = nullptr;
    // The centre pixel is read, away from the white corner pixel.
    const auto colourOf = [](const QVariant& picture) {
      return picture.value<QPixmap>().toImage().pixelColor(8, 8);
    };
    TKelLayer* layer = fx.Layer();
    TKelControl* image = fx.Spirit(layer, stImage);
    TSceneTreeModel* layers = fx.view->LayerModel();
    QCOMPARE(colourOf(layers->data(layers->IndexOf(&fx.P()), Qt::DecorationRole)), QColor(Qt::red));
    QCOMPARE(colourOf(layers->data(layers->IndexOf(layer), Qt::DecorationRole)), QColor(Qt::blue));
    // Index 3 is past the two-entry list, so the image spirit row has no picture.
    QVERIFY(!layers->data(layers->IndexOf(image), Qt::DecorationRole).isValid());
    auto* imageButton = fx.toolbar->findChild<QToolButton*>("btnImage");
    auto* textButton = fx.toolbar->findChild<QToolButton*>("btnText");
    QVERIFY(imageButton && textButton);
    // The button named in the table shows the table's blue picture.
    QCOMPARE(imageButton->icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::blue));
    QVERIFY(!textButton->icon().isNull());  // not named: keeps its built-in picture
    QVERIFY(textButton->icon().pixmap(16, 16).toImage().pixelColor(8, 8) != QColor(Qt::blue));
  }

  void pageCloseButtonHidesTheDockedWindowOnly() {
    TViewFixture fx;
    auto* pages = fx.view->findChild<QTabWidget*>("tabLayerView");
    QVERIFY(pages);
    QVERIFY(fx.view->IsDocked());
    QVERIFY(pages->tabsClosable());
    // Closing a page of the docked view hides the whole view but keeps both pages.
    emit pages->tabCloseRequested(1);
    QVERIFY(!fx.view->isVisible());
    QCOMPARE(pages->count(), 2);
    // Floating shows the view again and drops the close buttons from the pages.
    fx.view->Float();
    QVERIFY(fx.view->isVisible());
    QVERIFY(!pages->tabsClosable());
    fx.view->Dock();
    QVERIFY(pages->tabsClosable());
  }

  void eyeAndLockAreViewStateOfTheLayer() {
    TViewFixture fx;
    TKelLayer* layer = fx.Layer();
    TKelControl* spirit = fx.Spirit(layer);
    TSceneTreeModel* model = fx.view->LayerModel();
    const int steps = fx.Stack().count();
    // Unticking the eye column hides the layer and its spirits on the canvas.
    QVERIFY(model->setData(model->IndexOf(layer, TLayerTreeModel::colEye), Qt::Unchecked, Qt::CheckStateRole));
    QVERIFY(!layer->Shown());
    QVERIFY(!spirit->BitmapItem()->Visible());
    // Ticking the lock keeps the layer's spirits from being hit on the canvas.
    QVERIFY(model->setData(model->IndexOf(layer, TLayerTreeModel::colLock), Qt::Checked, Qt::CheckStateRole));
    QVERIFY(layer->Locked());
    QVERIFY(!spirit->BitmapItem()->HitTest());
    // The eye and the lock change the view only and add no undo step.
    QCOMPARE(fx.Stack().count(), steps);  // not scene edits
    QVERIFY(model->setData(model->IndexOf(layer, TLayerTreeModel::colLock), Qt::Unchecked, Qt::CheckStateRole));
    QVERIFY(spirit->BitmapItem()->HitTest());
  }

  void ctrlClickKeepsTheSelectionOnOneLevel() {
    TViewFixture fx;
    TKelLayer* layer = fx.Layer();
    TKelControl* spirit = fx.Spirit(layer);
    TSceneTreeView* tree = fx.view->LayerTree();
    tree->expandAll();
    QCoreApplication::processEvents();
    TSceneTreeModel* model = fx.view->LayerModel();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(model->IndexOf(layer)).center());
    // QTRY_COMPARE waits until the click's selection reaches the document.
    QTRY_COMPARE(fx.D().SelectedObjects(), QList<TKelUI*>{layer});
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      tree->visualRect(model->IndexOf(spirit)).center());
    // Gives a late selection change time to arrive before checking that none happened.
    QTest::qWait(20);
    // The spirit row is on a lower level than the selected layer, so Ctrl+click does not add it.
    QCOMPARE(fx.D().SelectedObjects(), QList<TKelUI*>{layer});
    QCOMPARE(tree->selectionModel()->selectedRows().size(), 1);
  }

  void filterFindsSpiritsByIdOrName() {
    TViewFixture fx;
    TKelLayer* layer = fx.Layer();
    TKelControl* a = fx.Spirit(layer);
    TKelControl* b = fx.Spirit(layer);
    QVERIFY(fx.D().Push(new TSetPropertyCmd(fx.D(), {b}, "Name", "hero")).Changed);
    // A partial name, "her", is enough to select "hero".
    QTest::keyClicks(fx.view->FilterBox(), "her");
    QCOMPARE(fx.D().SelectedObjects(), QList<TKelUI*>{b});
    fx.view->FilterBox()->clear();
    QTest::keyClicks(fx.view->FilterBox(), QString::number(a->ID()));
    // Only the first selected object is checked when filtering by ID.
    QCOMPARE(fx.D().SelectedObjects().value(0), static_cast<TKelUI*>(a));
  }

  void toolbarStartIdsStayInTheIdRange() {
    TViewFixture fx;
    for (QSpinBox* box : {fx.toolbar->LayerStartID(), fx.toolbar->SpiritStartID(), fx.toolbar->DefGroupID()}) {
      // A value above the ID range is clamped to KelMaxID in each box.
      box->setValue(12000);
      QCOMPARE(box->value(), KelMaxID);
    }
    // The layer start ID box writes its value through to the project.
    QCOMPARE(fx.P().LayerStartID(), KelMaxID);
    QCOMPARE(fx.toolbar->LayerStartID()->minimum(), 1);
    QCOMPARE(fx.toolbar->DefGroupID()->minimum(), 0);
    // A new project resets the spirit start ID to 1 and the default group to 0.
    fx.toolbar->DoProjectNew();
    QCOMPARE(fx.P().SpiritStartID(), 1);
    QCOMPARE(fx.P().DefaultGroupID(), 0);
  }

  void toolbarStripScrollsToItsEnds() {
    TViewFixture fx;
    for (int i = 0; i < 10; ++i) fx.Layer();
    fx.toolbar->StripArea()->setFixedWidth(327);
    QCoreApplication::processEvents();
    // Ten layer buttons give a strip 660 wide, 66 per button.
    QCOMPARE(fx.toolbar->Strip()->width(), 660);
    QToolButton* right = fx.toolbar->findChild<QToolButton*>("btnRightScroll");
    fx.toolbar->SetStripLeft(0);
    for (int i = 0; i < 20 && right->isEnabled(); ++i) right->click();
    // Scrolling stops when the strip's right end meets the area's edge: 327 - 660 = -333.
    QCOMPARE(fx.toolbar->StripLeft(), -333);
    QVERIFY(!right->isEnabled());
    QVERIFY(!fx.toolbar->findChild<QToolButton*>("btnRightPage")->isEnabled());
    fx.toolbar->SetStripLeft(-100);
    // A page to the left from -100 stops at 0 and does not go past the strip's start.
    fx.toolbar->findChild<QToolButton*>("btnLeftPage")->click();
    QCOMPARE(fx.toolbar->StripLeft(), 0);
  }

  // Dragging a button over an edge clicks its scroll button, 50 ms faster
  // each time down to 100 ms, and stops once the strip's end shows.
  void toolbarEdgeScrollsFasterUntilTheEnd() {
    TViewFixture fx;
    for (int i = 0; i < 12; ++i) fx.Layer();
    fx.toolbar->StripArea()->setFixedWidth(100);
    QCoreApplication::processEvents();
    fx.toolbar->SetStripLeft(0);
    TKelImage* left = fx.toolbar->LeftEdge();
    // At position 0 there is nothing to the left, so the left edge does not start its timer.
    left->StartRepeat();  // nothing to scroll to the left
    QVERIFY(!left->RepeatTimer()->isActive());
    TKelImage* right = fx.toolbar->RightEdge();
    right->StartRepeat();
    QVERIFY(right->RepeatTimer()->isActive());
    QList<int> intervals;
    for (int i = 0; i < 11; ++i) {
      right->Tick();
      intervals << right->RepeatTimer()->interval();
      // Each tick moves the strip 44 further left.
      QCOMPARE(fx.toolbar->StripLeft(), -44 * (i + 1));
    }
    // The interval starts at 500, drops by 50 on each tick, and stays at 100 once it gets there.
    QCOMPARE(intervals, (QList<int>{450, 400, 350, 300, 250, 200, 150, 100, 100, 100, 100}));
    while (right->ScrollButton()->isEnabled()) right->Tick();
    // The end is the area width minus the strip width: 100 - 12 x 66 = -692.
    QCOMPARE(fx.toolbar->StripLeft(), 100 - 12 * 66);
    // A tick with nothing left to scroll stops the timer.
    right->Tick();
    QVERIFY(!right->RepeatTimer()->isActive());
    right->StopRepeat();
    // Stopping the repeat resets the interval to 500 for the next drag.
    QCOMPARE(right->RepeatTimer()->interval(), 500);
  }

  void toolbarOrderIsTheDrawingOrderAndIsRestored() {
    TViewFixture fx;
    QList<TKelLayer*> layers;
    for (int i = 0; i < 4; ++i) {
      layers << fx.Layer();
      fx.Spirit(layers.last());
    }
    // Moving layer 0's button to layer 3's place puts it last, both in the open list and on the
    // toolbar.
    fx.toolbar->MoveButton(layers[0], layers[3]);
    QCOMPARE(fx.P().OpenLayers(), (QList<TKelLayer*>{layers[1], layers[2], layers[3], layers[0]}));
    QCOMPARE(fx.toolbar->Buttons().last()->Layer(), layers[0]);
    // The first layer's spirit is drawn above all others now.
    QVERIFY(fx.P().DrawIndexOf(layers[0]->Spirits().first()) > fx.P().DrawIndexOf(layers[3]->Spirits().first()));

    // Reopened from the settings list, the order is the listed one, not the IDs'.
    for (TKelLayer* layer : layers) fx.D().SetLayerOpen(layer, false);
    // Layers reopened from a list keep the order of that list, not the order of their IDs.
    fx.D().RestoreOpenLayers({layers[2], layers[0], layers[3]});
    QCOMPARE(fx.P().OpenLayers(), (QList<TKelLayer*>{layers[2], layers[0], layers[3]}));
    QCOMPARE(fx.toolbar->Buttons().size(), 3);
    QCOMPARE(fx.toolbar->Buttons().first()->Layer(), layers[2]);
  }

  void closeOthersAndShowOnly() {
    TViewFixture fx;
    QList<TKelLayer*> layers{fx.Layer(), fx.Layer(), fx.Layer()};
    // Show Only hides the other layers without closing them.
    fx.toolbar->ShowOnly(layers[1]);
    QVERIFY(!layers[0]->Shown() && layers[1]->Shown() && !layers[2]->Shown());
    fx.toolbar->ShowAll();
    QVERIFY(layers[0]->Shown() && layers[2]->Shown());
    // Close Others closes every open layer except the given one.
    fx.toolbar->CloseOthers(layers[1]);
    QCOMPARE(fx.P().OpenLayers(), QList<TKelLayer*>{layers[1]});
    fx.view->OpenLayers({layers[2], layers[0]});
    // Reopened through the view, the open list comes out as layers 0, 1, 2, not in the order
    // given.
    QCOMPARE(fx.P().OpenLayers(), (QList<TKelLayer*>{layers[0], layers[1], layers[2]}));
  }

  void reorderActionsMoveInTheDrawingOrder() {
    TViewFixture fx;
    TKelLayer* layer = fx.Layer();
    QList<TKelControl*> s{fx.Spirit(layer), fx.Spirit(layer), fx.Spirit(layer)};
    fx.D().SelectOnly(s[0]);
    QCoreApplication::processEvents();
    fx.view->UpdateActions();
    // The spirit first in the layer is at the bottom, so To Bottom is disabled and To Top is
    // enabled.
    QVERIFY(!fx.view->actLayer_SpiritToBottom->isEnabled());
    QVERIFY(fx.view->actLayer_SpiritToTop->isEnabled());
    // Up swaps the spirit with the next one above it in the drawing order.
    fx.view->actLayer_SpiritToUp->trigger();
    QCOMPARE(fx.IdsOf(layer->Spirits()), (QList<int>{s[1]->ID(), s[0]->ID(), s[2]->ID()}));
    // To Top moves the spirit to the end of the layer's list, where it is drawn last.
    fx.view->actLayer_SpiritToTop->trigger();
    QCOMPARE(fx.IdsOf(layer->Spirits()), (QList<int>{s[1]->ID(), s[2]->ID(), s[0]->ID()}));
    fx.view->UpdateActions();
    QVERIFY(!fx.view->actLayer_SpiritToTop->isEnabled());
    // To Bottom moves it back to the front of the list.
    fx.view->actLayer_SpiritToBottom->trigger();
    QCOMPARE(fx.IdsOf(layer->Spirits()), (QList<int>{s[0]->ID(), s[1]->ID(), s[2]->ID()}));
  }

  void toolCommandsAreDisabledWithoutTheirHook() {
    TViewFixture fx;
    fx.Spirit(fx.Layer());
    fx.view->UpdateActions();
    // Find stays disabled until a hook is set for it.
    QVERIFY(!fx.view->actLayer_Find->isEnabled());
    int runs = 0;
    fx.view->SetToolCommand("actLayer_Find", [&runs] { ++runs; });
    QVERIFY(fx.view->actLayer_Find->isEnabled());
    // Running the canvas command "find" calls the hook exactly once.
    fx.view->RunCanvasCommand("find");
    QCOMPARE(runs, 1);
  }
};

QTEST_MAIN(TestLayerView)
#include "test_layerview_ui.moc"

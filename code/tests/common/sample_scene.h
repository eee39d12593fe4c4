/*
 * TSampleScene adds to the resource fixture an image and a text collection, a save part for each,
 * a lookup over both, and a scene document whose project a scene part saves and opens. Build fills
 * all of them and ends with a forced save. Save, Reopen and Files then work on that state on disk,
 * so Build must run first. Members are built in declaration order, so the spirit descriptions are
 * loaded into App().Spirit before the document is constructed.
 */
#pragma once
// A sample project on disk for tests that go through the files: a scene
// document with layers, groups, spirits of every kind and relations between
// them, image resources (picture files) and text resources, saved into a
// temporary project folder. Saving and reopening run the same parts the
// project commands drive.
#include <QRegularExpression>
#include <memory>

#include "common/resources_fixture.h"
#include "model/uKelGroup.h"
#include "model/uKelLayer.h"
#include "model/uKelProject.h"
#include "model/uKelScenePart.h"
#include "model/uKelSpiritKinds.h"
#include "model/uSceneDocument.h"
#include "resources/uKelImgRes.h"
#include "resources/uKelResLookup.h"
#include "resources/uKelResPart.h"
#include "resources/uKelTxtRes.h"

class TSampleScene : public TResFixture {
 public:
  TSampleScene() { lookup.Register(); }
  // The document is reset before App().Spirit is cleared, so it is gone while the descriptions it
  // was created with are still alive.
  ~TSampleScene() {
    doc.reset();
    App().Spirit = nullptr;
  }

  TKelProject& P() const { return *doc->Project(); }

  // Builds the sample scene and its resources and saves them.
  void Build() {
    SetProjectState(psNew);
    // Picture i is (20 + 10i) x (16 + 4i) in its own hue at 60i degrees: pic1 is 30 x 20, pic4 is
    // 60 x 32.
    for (int i = 1; i <= 4; ++i)
      images.AddFromFile(Png(QString("pic%1.png").arg(i), 20 + 10 * i, 16 + 4 * i,
                             QColor::fromHsv(60 * i, 200, 200)),
                         ImageAssetsDir(), 1, false);
    images.ImgItem(3)->SetHorzFrameCount(2);  // 60 x 32: two frames of 30 x 32
    images.ImgItem(3)->SetImageContent("ab");
    for (int i = 1; i <= 3; ++i) {
      TKelTxtResItem* text = texts.AddNew(false, 1);
      text->SetText(QString("Text %1").arg(i));
      text->SetFontSize(10 + 2 * i);
    }
    TKelProject& p = P();
    // The project folder ends in "/", which cleanPath strips, so a folder ".../proj/" gives the
    // name "proj".
    p.SetName(QFileInfo(QDir::cleanPath(project)).fileName());
    p.SetScreenWidth(640);
    p.SetScreenHeight(480);
    p.SetSceneWidth(800);
    p.SetSceneHeight(600);
    p.SetWebTitle("Sample");
    TKelLayer* back = p.NewLayer();
    TKelLayer* middle = p.NewLayer();
    TKelLayer* panels = p.NewLayer();
    // A group of 0 leaves the spirit ungrouped. Hero and frames go into group 3, which
    // GroupByID(3) relies on further down.
    auto add = [&](int type, TKelLayer* layer, int x, int y, int group = 0) {
      auto* c = qobject_cast<TKelControl*>(p.NewSpirit(type, layer));
      c->SetX(x);
      c->SetY(y);
      if (group) c->SetBelongGroupID(group);
      return c;
    };
    auto* bg = qobject_cast<TKelSpiritImage*>(add(stImage, back, 0, 0));
    bg->SetImgResID(1);
    bg->SetSizeCalcMode(2);
    auto* hero = qobject_cast<TKelSpiritImage*>(add(stImage, middle, 100, 80, 3));
    hero->SetImgResID(2);
    auto* frames = qobject_cast<TKelSpiritMultiFrame*>(add(stMultiFrame, middle, 200, 40, 3));
    frames->SetImgResID(4);
    frames->SetFrame(2);
    auto* number = qobject_cast<TKelSpiritNumber*>(add(stNumber, middle, 300, 40));
    number->SetImgResID(4);
    number->SetFrameText("ba");
    auto* grid = qobject_cast<TKelSpirit9Grid*>(add(st9Grid, back, 20, 300));
    grid->SetImgResID(3);
    grid->SetWidth(120);
    grid->SetHeight(60);
    grid->SetLeftEdge(4);
    grid->SetRightEdge(4);
    auto* label = qobject_cast<TKelSpiritText*>(add(stText, middle, 0, 0, 5));
    label->SetText("Score");
    // The label is placed against hero's right-top corner, 8 to the right, so it moves with hero.
    label->SetCoordParentID(hero->ID());
    label->SetCoordParentPos(rpRightTop);
    label->SetCoordRelaX(8);
    auto* caption = qobject_cast<TKelSpiritImageText*>(add(stImageText, middle, 400, 200, 5));
    caption->SetTxtResID(2);
    auto* bar = add(stImage, middle, 10, 440);
    bar->SetSizeCalcMode(1);
    bar->SetSizeParentID(grid->ID());
    bar->SetSizeRelaWidth(5000);
    auto* top = qobject_cast<TKelSpiritPanel*>(add(stPanel, panels, 0, 0));
    top->SetSize(60);
    auto* left = qobject_cast<TKelSpiritPanel*>(add(stPanel, panels, 0, 0));
    left->SetAlign(TKelSpiritPanel::alLeft);
    left->SetSizeMode(TKelSpiritPanel::smBlank);
    left->SetSize(2500);
    // The event value is hero's own ID as text.
    hero->SetEventValue("MouseDown", QString::number(hero->ID()));
    hero->SetOptionValue("tag", "player");
    p.GroupByID(3)->SetDescription("Actors");
    Save(true);
  }

  // Saves the scene and the resources. A forced save writes every file,
  // edited or not, so that two states can be compared file by file.
  void Save(bool force) {
    // Edits are marked on the scene objects and on both resource parts, so every part writes all
    // its files.
    if (force) {
      MarkAll();
      imagePart.SetEdited(true);
      textPart.SetEdited(true);
    }
    // QVERIFY returns from Save on the first failure, so later parts are not saved and MarkSaved
    // is not reached.
    QVERIFY(scenePart.SaveProject());
    QVERIFY(imagePart.SaveProject());
    QVERIFY(textPart.SaveProject());
    doc->MarkSaved();
  }

  // Closes and opens the project again, resources first.
  void Reopen() {
    // The scene part is closed before the resources and opened after them. Each scene step is
    // wrapped in BeginReset and EndReset on the document.
    doc->BeginReset();
    QVERIFY(scenePart.CloseProject());
    doc->EndReset();
    QVERIFY(imagePart.CloseProject());
    QVERIFY(textPart.CloseProject());
    QVERIFY(imagePart.OpenProject(project));
    QVERIFY(textPart.OpenProject(project));
    doc->BeginReset();
    QVERIFY(scenePart.OpenProject(project));
    doc->EndReset();
    // This matches the psNew state that Build sets, now as a reopened project.
    SetProjectState(psOpened);
  }

  // Tables may hold empty slots, which are skipped.
  void MarkAll() {
    TKelProject& p = P();
    p.SetIsEdited(true);
    for (TKelLayer* layer : p.LayerTable())
      if (layer) layer->SetIsEdited(true);
    for (TKelGroup* group : p.GroupTable())
      if (group) group->SetIsEdited(true);
    for (TKelSpirit* spirit : p.SpiritTable())
      if (spirit) spirit->SetIsEdited(true);
  }

  // Every file of the project's save and asset folders, with the save times
  // taken out.
  QMap<QString, QByteArray> Files() const {
    // This strips an attribute such as SaveTime="...", so two saves made at different times
    // compare equal.
    static const QRegularExpression saveTime(QStringLiteral(" SaveTime=\"[^\"]*\""));
    QMap<QString, QByteArray> files;
    for (const QString& folder : {QStringLiteral("save/"), QStringLiteral("assets/")}) {
      QDirIterator it(project + folder, QDir::Files, QDirIterator::Subdirectories);
      while (it.hasNext()) {
        const QString path = it.next();
        QString text = QString::fromUtf8(Bytes(path));
        if (path.endsWith(QLatin1String(".xml"))) text.remove(saveTime);
        // Keys are relative to the project folder, so they start with "save/" or "assets/".
        files[QDir(project).relativeFilePath(path)] = text.toUtf8();
      }
    }
    return files;
  }

  std::unique_ptr<TSettingSpirit> spiritDescriptions = LoadSpiritDescriptions();
  TKelImgRes images;
  TKelTxtRes texts;
  // Each part refers to the collection declared just above it, so the parts must stay declared
  // after the collections.
  TKelResPart imagePart{images};
  TKelResPart textPart{texts};
  TKelResCollectionsLookup lookup{&images, &texts};
  std::unique_ptr<TSceneDocument> doc = std::make_unique<TSceneDocument>();
  // The scene part uses the document's project, so the document must be declared before it.
  TKelScenePart scenePart{*doc->Project()};

 private:
  // Loading also sets the global App().Spirit, which the destructor clears.
  static std::unique_ptr<TSettingSpirit> LoadSpiritDescriptions() {
    auto loaded = std::make_unique<TSettingSpirit>(qEnvironmentVariable("QX_PROGRAM_SOURCE") +
                                                   "/System/KelClass/KelUI/");
    App().Spirit = loaded.get();
    return loaded;
  }
};

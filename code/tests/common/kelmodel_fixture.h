#pragma once
// A scene to test the design model against: a scene document whose project
// has the shipped class descriptions loaded (so default names and
// option/event values are real), a message recorder (texts are the message
// keys: no language tables), fake resource items, and a recorder of what the
// document tells its views.
#include <QImage>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "model/uKelGroup.h"
#include "model/uKelLayer.h"
#include "model/uKelProject.h"
#include "model/uKelResRef.h"
#include "model/uKelSpirit.h"
#include "model/uKelSpiritKinds.h"
#include "model/uSceneDocument.h"
#include "model/uSettingSpirit.h"
#include "shell/uAppContext.h"
#include "shell/uMessages.h"

// An image resource item: a sheet of HorzFrameCount x VertFrameCount cells.
class TFakeImgRes : public TKelImgResRef {
 public:
  TFakeImgRes(int id, int frameW, int frameH, int horz = 1, int vert = 1, QString content = {})
      : FId(id), FFw(frameW), FFh(frameH), FHorz(horz), FVert(vert), FContent(std::move(content)) {
    FPicture = QImage(FFw * FHorz, FFh * FVert, QImage::Format_ARGB32_Premultiplied);
    FPicture.fill(0xFF0000FFu);  // opaque blue
  }
  int ResID() const override { return FId; }
  QString PictureFile() const override { return QString(); }
  int ImageWidth() const override { return FFw * FHorz; }
  int ImageHeight() const override { return FFh * FVert; }
  int HorzFrameCount() const override { return FHorz; }
  int VertFrameCount() const override { return FVert; }
  int TotalFrameCount() const override { return FHorz * FVert; }
  int SingleFrameWidth() const override { return FFw; }
  int SingleFrameHeight() const override { return FFh; }
  QString ImageContent() const override { return FContent; }
  bool IsBlank() const override { return blank; }
  bool IsShownInProperty() const override { return shown; }
  QImage Picture() const override { return FPicture; }
  QList<TKelSpirit*>& SpiritImageList() override { return users; }

  QImage& MutablePicture() { return FPicture; }
  QList<TKelSpirit*> users;
  bool blank = false;
  bool shown = false;

 private:
  int FId, FFw, FFh, FHorz, FVert;
  QString FContent;
  QImage FPicture;
};

class TFakeTxtRes : public TKelTxtResRef {
 public:
  explicit TFakeTxtRes(int id) : FId(id) {}
  int ResID() const override { return FId; }
  QString Text() const override { return text; }
  int FontSize() const override { return fontSize; }
  int FontBold() const override { return fontBold; }
  quint32 FontColor() const override { return fontColor; }
  int FontColorA() const override { return fontColorA; }
  quint32 BackColor() const override { return backColor; }
  int BackColorA() const override { return backColorA; }
  QList<TKelSpirit*>& SpiritImageTextList() override { return users; }

  QString text = QStringLiteral("Hello");
  int fontSize = 12, fontBold = 1;
  quint32 fontColor = 0x0080FF;
  int fontColorA = 200;
  quint32 backColor = 0x102030;
  int backColorA = 100;
  QList<TKelSpirit*> users;

 private:
  int FId;
};

class TFakeResLookup : public TKelResLookup {
 public:
  TKelImgResRef* ImageItemByID(int id) const override { return images.value(id); }
  TKelTxtResRef* TextItemByID(int id) const override { return texts.value(id); }
  QMap<int, TKelImgResRef*> images;
  QMap<int, TKelTxtResRef*> texts;
};

// Records what the document tells the views.
class TSceneRecorder {
 public:
  explicit TSceneRecorder(TSceneDocument& doc) {
    QObject::connect(&doc, &TSceneDocument::Changed, [this](const TSceneChange& c) { changes << c; });
    QObject::connect(&doc, &TSceneDocument::SelectionChanged, [this] { ++selectionChanges; });
    QObject::connect(&doc, &TSceneDocument::EditedChanged, [this](bool e) { edited = e; });
  }
  // The changes of one kind, in the order they came.
  QList<TSceneChange> Of(TSceneChange::TKind kind) const {
    QList<TSceneChange> list;
    for (const TSceneChange& c : changes)
      if (c.Kind == kind) list << c;
    return list;
  }
  QList<TSceneChange> changes;
  int selectionChanges = 0;
  bool edited = false;
};

// The project of the fixture's document, used like the owning pointer it was.
struct TProjectRef {
  TKelProject* p;
  TKelProject* operator->() const { return p; }
  TKelProject& operator*() const { return *p; }
  TKelProject* get() const { return p; }
};

class TKelModelFixture {
 public:
  TKelModelFixture() {
    SpiritDefaults() = TKelSpiritDefaults();
    SpiritDefaults().ImageWidth = 64;
    SpiritDefaults().ImageHeight = 48;
    SpiritDefaults().ImgTxtWidth = 120;
    SpiritDefaults().ImgTxtHeight = 24;
    SetResLookup(&lookup);
    SetProjectState(psNone);
    project->SetAutoRebuild(false);
    project->SetScreenWidth(640);
    project->SetScreenHeight(480);
    project->SetAutoRebuild(true);
  }
  ~TKelModelFixture() {
    doc.reset();
    SetResLookup(nullptr);
    App().Spirit = nullptr;
  }

  template <class T>
  T* New(int type) {
    return qobject_cast<T*>(project->NewSpirit(type));
  }
  TKelSpiritImage* Image() { return New<TKelSpiritImage>(stImage); }
  TKelSpiritText* Text() { return New<TKelSpiritText>(stText); }
  TKelSpiritPanel* Panel() { return New<TKelSpiritPanel>(stPanel); }

  // A spirit at a rectangle, geometry set without relations.
  TKelControl* Place(TKelControl* c, int x, int y, int w, int h) {
    c->SetWidth(w);
    c->SetHeight(h);
    c->SetX(x);
    c->SetY(y);
    return c;
  }

  // The message key of a refusal `edit` raises, empty when it went through.
  static QString RefusalOf(const std::function<void()>& edit) {
    try {
      edit();
    } catch (const TKelRefusal& e) {
      return e.Key;
    }
    return QString();
  }

  QStringList Keys() const {
    QStringList keys;
    for (const auto& e : messages.Entries()) keys << e.lines.join(QLatin1Char('|'));
    return keys;
  }

  TScopedScriptedMessages messages;
  std::unique_ptr<TSettingSpirit> descriptions = LoadDescriptions();
  TFakeResLookup lookup;
  std::unique_ptr<TSceneDocument> doc = std::make_unique<TSceneDocument>();
  TProjectRef project{doc->Project()};
  TSceneRecorder rec{*doc};

 private:
  static std::unique_ptr<TSettingSpirit> LoadDescriptions() {
    auto loaded = std::make_unique<TSettingSpirit>(qEnvironmentVariable("QX_PROGRAM_SOURCE") +
                                                   "/System/KelClass/KelUI/");
    App().Spirit = loaded.get();
    return loaded;
  }
};

/*
 * TSceneFixture lays out a temporary program and project folder, points the program and project
 * directories at it, and resets the project state. It loads class descriptions only when none are
 * loaded yet, and its destructor undoes these settings. The free functions build scene content.
 * AddSpirit places spirits in a live project. XmlBlock, LayerXml and ImageSpiritXml produce raw
 * scene-file text that tests write with Write.
 */
#pragma once
// A throw-away scene for scene-file, JSON and design-window tests: a
// temporary program folder with a "Projects/" folder, one project folder set
// as ProjectDir, the shipped class descriptions of the design objects, and a
// message recorder whose texts are the message keys (no language tables).
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

#include "model/uKelGroup.h"
#include "model/uKelLayer.h"
#include "model/uKelProject.h"
#include "model/uKelSpirit.h"
#include "model/uKelSpiritKinds.h"
#include "model/uSettingSpirit.h"
#include "shell/uAppContext.h"
#include "shell/uMessages.h"

class TSceneFixture {
 public:
  explicit TSceneFixture(const QString& projectName = QStringLiteral("Game")) {
    program = tmp.path() + "/program/";
    projects = program + "Projects/";
    // With the default name the project is <tmp>/program/Projects/Game/. mkpath creates every
    // folder down to its "save" folder.
    project = projects + projectName + "/";
    QDir().mkpath(project + "save");
    SetProgramDir(program);
    SetProjectDir(project);
    SetProjectState(psNone);
    // A fixture built while descriptions are already loaded reuses them and keeps descriptions
    // empty. That way the destructor leaves App().Spirit alone.
    if (!App().Spirit) {
      descriptions = std::make_unique<TSettingSpirit>(qEnvironmentVariable("QX_PROGRAM_SOURCE") +
                                                      "/System/KelClass/KelUI/");
      App().Spirit = descriptions.get();
    }
  }
  ~TSceneFixture() {
    if (descriptions) App().Spirit = nullptr;
    SetProjectDir(QString());
    SetProjectState(psNone);
  }

  // SaveFile("a.xml") gives <project>save/a.xml.
  QString SaveFile(const QString& name) const { return project + "save/" + name; }

  // Parent folders are created and an existing file is truncated. Whether the open succeeds is not
  // checked.
  void Write(const QString& path, const QByteArray& bytes) const {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
  }
  // A missing or unreadable file reads as empty.
  static QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  QTemporaryDir tmp;
  QString program, projects, project;
  std::unique_ptr<TSettingSpirit> descriptions;
  TScopedScriptedMessages messages;
};

// Builders of a scene in a project, for tests.
inline TKelSpirit* AddSpirit(TKelProject& project, TKelLayer* layer, int type, int x = 0,
                             int y = 0, int w = 0, int h = 0) {
  // NewSpirit gets no layer here, so the layer is given by making it current first.
  project.SetCurrentLayer(layer);
  TKelSpirit* spirit = project.NewSpirit(type);
  spirit->SetX(x);
  spirit->SetY(y);
  // A zero width or height leaves the spirit's own size.
  if (w) spirit->SetWidth(w);
  if (h) spirit->SetHeight(h);
  return spirit;
}

// Hand-made scene files: one object block from Name/Value pairs.
inline QByteArray XmlBlock(const QList<QPair<QString, QString>>& props,
                           const QList<QPair<QString, QString>>& options = {},
                           const QList<QPair<QString, QString>>& events = {}) {
  // Names and values are written as given, without XML escaping. Empty lists still give all three
  // elements, e.g. props {{"ID","1"}} alone gives <PropertyList><Property Name="ID"
  // Value="1"/></PropertyList><OptionList></OptionList><EventList></EventList>.
  QByteArray out = "<PropertyList>";
  for (const auto& p : props)
    out += "<Property Name=\"" + p.first.toUtf8() + "\" Value=\"" + p.second.toUtf8() + "\"/>";
  out += "</PropertyList><OptionList>";
  for (const auto& p : options)
    out += "<Option Name=\"" + p.first.toUtf8() + "\" Value=\"" + p.second.toUtf8() + "\"/>";
  out += "</OptionList><EventList>";
  for (const auto& p : events)
    out += "<Event Name=\"" + p.first.toUtf8() + "\" Value=\"" + p.second.toUtf8() + "\"/>";
  out += "</EventList>";
  return out;
}

inline QByteArray LayerXml(int id, const QString& name, const QList<QByteArray>& spiritBlocks) {
  QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Layer Version=\"2\">";
  out += XmlBlock({{"ID", QString::number(id)}, {"Name", name}});
  out += "<SpiritList>";
  // Each block is wrapped in its own Spirit element inside SpiritList.
  for (const QByteArray& b : spiritBlocks) out += "<Spirit>" + b + "</Spirit>";
  out += "</SpiritList></Layer>";
  return out;
}

// The name follows the ID, so ID 7 gives "Image7". A group of 0 is written as is.
inline QByteArray ImageSpiritXml(int id, int layer, int x = 0, int y = 0, int group = 0) {
  return XmlBlock({{"SpiritType", "0"},
                   {"ID", QString::number(id)},
                   {"Name", QStringLiteral("Image%1").arg(id)},
                   {"BelongLayerID", QString::number(layer)},
                   {"BelongGroupID", QString::number(group)},
                   {"X", QString::number(x)},
                   {"Y", QString::number(y)}});
}

#pragma once
// The shared project lifecycle of a resource collection: reading and
// writing its resource file (XML, in the project's "save/" folder),
// building its output file (JSON, in "output/"), and the commit and
// rollback of the resource files. The resource windows drive it; the
// command-line build uses it without windows.
#include <nlohmann/json.hpp>

#include "model/uKelLoadReport.h"
#include "resources/uKelRes.h"
#include "shell/uWorkPart.h"

class TKelResPart : public TWorkPart {
 public:
  explicit TKelResPart(TKelRes& res) : FRes(res) {}

  TKelRes& Res() const { return FRes; }
  const TKelResKind& Kind() const { return FRes.Kind(); }

  // Resource file of a project folder; when only the file of the older
  // name exists it is renamed to the current name first.
  QString ResFilePath(const QString& projectDir) const;
  QString OutputFilePath(const QString& projectDir) const;

  bool NewProject() override;
  bool OpenProject(const QString& folder) override;
  bool SaveProject() override;
  bool CloseProject() override;
  bool BuildOutput() override;
  bool IsEdited() const override { return FEdited; }
  void SetEdited(bool value);

  // The resource file's text for the items, and for a file as read (written
  // back after a repair): "ID" first on every item, then the saved
  // properties in the order of the class description.
  QByteArray SaveXmlBytes();
  QByteArray XmlBytes(const TKelXmlFile& file) const;
  nlohmann::ordered_json BuildJson();
  // What the last open could not load, or found missing (already shown once).
  const TKelLoadReport& LoadReport() const { return FReport; }

  // Called with the new value whenever the edited flag changes.
  std::function<void(bool)> OnEditedChanged;
  // Kind step of a close (the voice window stops its player).
  std::function<void()> OnClosing;

 private:
  QString MsgKey(const QString& prefix) const { return prefix + Kind().FailSuffix; }
  QString WaitKey(const QString& verb) const { return "Wait_" + verb + Kind().WaitStem; }
  QStringList ItemAttributeOrder() const;
  void ReadDocument(const TKelXmlFile& file, const QString& projectDir, bool& repaired);

  TKelRes& FRes;
  bool FEdited = false;
  TKelLoadReport FReport;
  // The resource file holds what the last open could not load: a save keeps
  // a copy of it before writing over it.
  bool FFileIncomplete = false;
  int FBuildingID = 0;  // item being written, for the build failure message
};

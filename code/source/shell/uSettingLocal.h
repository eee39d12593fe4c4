#pragma once
// User preferences, "Local.ini" below the program folder; every change is
// written to the file at once.
#include "shell/uSettingBase.h"

class TSettingLocal : public TBaseIniSetting {
 public:
  TSettingLocal();  // ProgramDir() + "Local.ini"
  explicit TSettingLocal(const QString& fileName);

  // Section names.
  static constexpr const char* kSystem = "System";
  static constexpr const char* kProject = "Project";
  static constexpr const char* kImageRes = "ImageRes";
  static constexpr const char* kVoiceRes = "VoiceRes";
  static constexpr const char* kTextRes = "TextRes";

  // "System"
  QString GetLanguage() const;  // Name of the current language
  bool SetLanguage(const QString& name);
  QString GetExplorer() const;  // full path of the browser used by Run
  bool SetExplorer(const QString& path);
  QString TxtFontFile() const;  // font file below "System/"
  QString TxtFontName() const;  // font used to draw text spirits

  // "Project": sizes of a new project.
  int DefaultSceneWidth() const;
  int DefaultSceneHeight() const;
  int DefaultScreenWidth() const;
  int DefaultScreenHeight() const;

  // The resource sections ("ImageRes", "VoiceRes", "TextRes") hold flags such
  // as "AddResMode", "DelResAsk", "ImpSubDir", "ImpPng": read and write them
  // with GetBool (section, key) / SetBool (section, key, flag).
};

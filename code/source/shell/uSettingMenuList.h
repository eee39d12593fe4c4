#pragma once
// An ini store with one section per interface language, each line of which
// is "menu caption=target"; the demo and help menus are built from it.
#include "shell/uSettingBase.h"

class TSettingMenuList : public TBaseIniSetting {
 public:
  explicit TSettingMenuList(const QString& fileName);

  // The lines of the section named by the current language (Local.ini
  // "System"/"Language"); empty when the file, the section or the language
  // store is missing.
  QStringList CurrentList() const;
  // The lines of the section with exactly this name; empty when missing.
  QStringList ListFor(const QString& languageName) const;

  // Splits a line into its caption (before the first "=") and its target
  // (after it), the target resolved by ResolveTarget against ProgramDir().
  static QString CaptionOf(const QString& line);
  static QString TargetOf(const QString& line);
  // A target to open: web addresses and absolute paths as they are, other
  // paths relative to the program folder (so the shipped files need not know
  // where the program is installed).
  static QString ResolveTarget(const QString& target, const QString& programDir);
  static QString ResolveTarget(const QString& target);  // below ProgramDir()
};

#pragma once
// Recently used project folders, "History.txt" below the program folder: one
// folder per line, most recent first, at most kMaxCount lines.
#include "shell/uSettingBase.h"

class TSettingHistory : public TBaseTxtSetting {
 public:
  static constexpr int kMaxCount = 9;

  TSettingHistory();  // ProgramDir() + "History.txt"
  explicit TSettingHistory(const QString& fileName);

  const QStringList& Folders() const { return Lines(); }
  // Moves the folder to the top (a listed folder matched without regard to
  // letter case takes the new spelling); the oldest line drops out beyond
  // kMaxCount. The file is written unless the folder already was the first
  // line, in which case nothing happens.
  void Add(const QString& folder);
  // Empties the list and writes the file.
  void Clear();
};

#pragma once
// Per-project settings: "Project.txt" in the open project's folder, Name=Value
// lines. Loaded when a project is created or opened, cleared when it closes.
#include <QList>

#include "shell/uSettingBase.h"

class TProjectSetting : public TBaseTxtSetting {
 public:
  TProjectSetting() = default;

  // Keys.
  static constexpr const char* kGameStartFile = "GameStartFile";
  static constexpr const char* kLayerStartID = "LayerStartID";
  static constexpr const char* kSpiritStartID = "SpiritStartID";
  static constexpr const char* kImgResStartID = "ImgResStartID";
  static constexpr const char* kTxtResStartID = "TxtResStartID";
  static constexpr const char* kVoiResStartID = "VoiResStartID";
  static constexpr const char* kOpenLayerList = "OpenLayerList";
  // Open layers whose eye is shut, and layers the canvas mouse leaves alone.
  static constexpr const char* kHiddenLayerList = "HiddenLayerList";
  static constexpr const char* kLockedLayerList = "LockedLayerList";
  // In a copy of a demo: the demo folder it was copied from, relative to the
  // program folder when below it.
  static constexpr const char* kDemoOrigin = "DemoOrigin";

  // Remembers the file name, empties the list and loads the file when it
  // exists.
  void Load(const QString& fileName);
  // Forgets the file name and empties the list.
  void Clear();
  // True when the last Load found its file.
  bool Loaded() const { return FLoaded; }
  // Writes to ProjectDir() + "Project.txt" whatever name was loaded; false
  // (nothing written) when no project is open or the file can't be written.
  bool Save() override;

  // Start page relative to the project folder with "/" separators;
  // "index.html" when empty.
  QString GameStartFile() const;
  void SetGameStartFile(const QString& page);

  // A start ID as the toolbar shows it: a stored 0 (or a missing key) is 1.
  int StartID(const QString& key) const;
  // Stores a start ID; values below 1 are stored as 1.
  void SetStartID(const QString& key, int id);

  // "OpenLayerList": the parts that are integers n with 1 <= n <= slotCount,
  // in stored order (parts are separated by commas or blanks; quoted parts
  // stay whole). The caller drops IDs whose slot holds no layer.
  QList<int> OpenLayerIDs(int slotCount) const;
  void SetOpenLayerIDs(const QList<int>& ids);
  // The same for any list of layer IDs (the hidden and the locked layers).
  QList<int> LayerIDs(const QString& key, int slotCount) const;
  void SetLayerIDs(const QString& key, const QList<int>& ids);

  // Splits like a comma-separated list: commas and blanks separate parts,
  // double-quoted parts stay whole ("" inside quotes is one quote).
  static QStringList SplitCommaText(const QString& text);

 private:
  bool FLoaded = false;
};

#pragma once
// The bitmap table: per window class, the pictures of image lists, action
// image indexes and button glyphs, read from
// ProgramDir + "System/Bitmap/Bitmap.xml" when that file exists.
#include <QList>
#include <QString>
#include <QStringList>

struct TSettLang_Bmp_ImageList {
  QString Name;           // image-list component
  QStringList BmpFiles;   // relative to the bitmap folder, in image order
};

struct TSettLang_Bmp_TImageList {
  QList<TSettLang_Bmp_ImageList> Items;
};

struct TSettLang_Bmp_Action {
  QString Name;
  int ImageIdx = -1;
};

struct TSettLang_Bmp_ActionList {
  QString Name;           // action-list component
  QString ImageListName;  // image-list component the actions draw from
  QList<TSettLang_Bmp_Action> Actions;
};

struct TSettLang_Bmp_TActionList {
  QList<TSettLang_Bmp_ActionList> Items;
};

struct TSettLang_Bmp_Button {
  QString Name;
  QString BmpFile;
};

using TSettLang_Bmp_TSpeedButton = QList<TSettLang_Bmp_Button>;
using TSettLang_Bmp_TAdvToolbarButton = QList<TSettLang_Bmp_Button>;
using TSettLang_Bmp_TAdvToolbarMenuButton = QList<TSettLang_Bmp_Button>;

struct TSettLang_Bmp_FormClass {
  QString ClassName;
  TSettLang_Bmp_TImageList ImageLists;
  TSettLang_Bmp_TActionList ActionLists;
  TSettLang_Bmp_TSpeedButton SpeedButtons;
  TSettLang_Bmp_TAdvToolbarButton ToolBarButtons;
  TSettLang_Bmp_TAdvToolbarMenuButton ToolBarMenuButtons;
};

class TSettingBitmap {
 public:
  // Reads `fileName` when it exists; an empty name gives an empty table.
  explicit TSettingBitmap(const QString& fileName = QString());

  // Reads the table; a file that breaks part way keeps the window classes
  // read before the fault. Returns false when the file could not be read whole.
  bool Load(const QString& fileName);

  // First entry whose class name equals `className` exactly, or nullptr.
  const TSettLang_Bmp_FormClass* FindFormClass(const QString& className) const;

  const QList<TSettLang_Bmp_FormClass>& FormClasses() const { return FFormClasses; }
  // Folder the bitmap file names are relative to (ends with "/").
  QString BitmapDir() const { return FBitmapDir; }

  // The default location below the program folder.
  static QString DefaultFile();

 private:
  QList<TSettLang_Bmp_FormClass> FFormClasses;
  QString FBitmapDir;
};

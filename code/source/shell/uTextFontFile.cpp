/*
 * Registers the chosen text font file with Qt's font database for the object's lifetime and
 * removes it on destruction.
 */
#include "shell/uTextFontFile.h"

#include <QFileInfo>
#include <QFontDatabase>

#include "shell/uAppContext.h"
#include "shell/uSettingLocal.h"

TTextFontFile::TTextFontFile() {
  const TSettingLocal* local = App().Local;
  // Without a local store, a font setting or a program folder, nothing is registered and FFontId
  // stays -1.
  if (!local || local->TxtFontFile().isEmpty() || ProgramDir().isEmpty()) return;
  const QString file = ProgramDir() + QStringLiteral("System/") + local->TxtFontFile();
  // addApplicationFont returns -1 when Qt cannot load the file, so the destructor then has nothing
  // to remove.
  if (QFileInfo(file).isFile()) FFontId = QFontDatabase::addApplicationFont(file);
}

TTextFontFile::~TTextFontFile() {
  if (FFontId >= 0) QFontDatabase::removeApplicationFont(FFontId);
}

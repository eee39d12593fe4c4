/*
 * Sets the application font from the current language: InterfaceFamilyFor chooses between the
 * platform family and another, and the font is replaced only when the family changes.
 */
#include "shell/ui/uInterfaceFont.h"

#include <QApplication>

#include "shell/uAppContext.h"
#include "shell/uFontCoverage.h"
#include "shell/uSettingLanguage.h"

void ApplyInterfaceFont() {
  // The platform's choice, kept for every language it covers.
  static const QString platformFamily = QApplication::font().family();
  const TSettingLanguage* tables = App().Language;
  const TSettLang_Language* language = tables ? tables->CurrentLanguage() : nullptr;
  const QString family = language ? InterfaceFamilyFor(*language, platformFamily) : platformFamily;
  QFont font = QApplication::font();
  // An unchanged family leaves the application font alone.
  if (font.family() == family) return;
  font.setFamilies({family});
  QApplication::setFont(font);
}

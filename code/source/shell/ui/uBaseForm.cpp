/*
 * Base of every window. The constructor adds the window to a static registry and gives it a
 * one-image check-mark list; the destructor removes it. After building its components, a concrete
 * window calls FinishCreate once, which sets the program icon, centres top-level windows and
 * applies the bitmap and language tables for its class name. Static members keep the main window
 * and walk the registry after a language switch.
 */
#include "shell/ui/uBaseForm.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPointer>
#include <QScreen>

#include "shell/uAppContext.h"
#include "shell/uSettingBitmap.h"
#include "shell/uSettingLanguage.h"
#include "shell/ui/uApplyTables.h"
#include "shell/ui/uFormComponents.h"

namespace {

// A function-local static, created on first use; windows are appended on construction, so the list
// runs oldest first.
QList<TfrmBase*>& Registry() {
  static QList<TfrmBase*> windows;
  return windows;
}

// A 16x16 transparent pixmap with a two-stroke black tick, drawn antialiased.
QPixmap CheckMark() {
  QPixmap mark(16, 16);
  mark.fill(Qt::transparent);
  QPainter p(&mark);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 2));
  p.drawPolyline(QPolygon({QPoint(3, 8), QPoint(7, 12), QPoint(13, 4)}));
  return mark;
}

}  // namespace

TfrmBase::TfrmBase(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags),
      FCheckImages(new TImageList(this, QStringLiteral("ImageListCheck"))) {
  FCheckImages->Add(CheckMark());
  Registry().append(this);
}

TfrmBase::~TfrmBase() { Registry().removeAll(this); }

// FCreated makes later calls no-ops. Only top-level windows are centred; embedded ones are placed
// by their parent's layout.
void TfrmBase::FinishCreate() {
  if (FCreated) return;
  FCreated = true;
  LoadIcon();
  if (isWindow()) CenterOn();
  ApplyBitmaps();
  ApplyLanguage();
}

// Nothing is loaded when the program folder is unknown or the icon file is missing.
void TfrmBase::LoadIcon() {
  const QString file = ProgramDir() + QStringLiteral("System/korvo.ico");
  if (ProgramDir().isEmpty() || !QFileInfo(file).isFile()) return;
  const QIcon icon(file);
  // An unreadable file keeps the designed icon.
  if (!icon.availableSizes().isEmpty()) setWindowIcon(icon);
}

// Without a bitmap table, or with no entry for this class, the designed pictures stay.
void TfrmBase::ApplyBitmaps() {
  const TSettingBitmap* table = App().Bitmap;
  if (!table) return;
  if (const auto* entries = table->FindFormClass(FormClassName()))
    ApplyBitmapEntries(this, *entries, table->BitmapDir());
}

// With no language tables, no current language or no entry for this class, the designed texts
// stay.
void TfrmBase::ApplyLanguage() {
  const TSettingLanguage* tables = App().Language;
  const TSettLang_Language* language = tables ? tables->CurrentLanguage() : nullptr;
  if (!language) return;
  if (const auto* entries = language->UI.FindFormClass(FormClassName()))
    ApplyLanguageEntries(this, *entries);
}

namespace {
// A QPointer becomes null by itself when the main window is destroyed.
QPointer<QWidget>& MainFormRef() {
  static QPointer<QWidget> form;
  return form;
}
}  // namespace

QWidget* TfrmBase::MainForm() { return MainFormRef(); }
void TfrmBase::SetMainForm(QWidget* form) { MainFormRef() = form; }

QList<TfrmBase*> TfrmBase::LiveWindows() { return Registry(); }

void TfrmBase::ApplyLanguageToAll() {
  // A window may close another while applying; walk a copy and re-check.
  const QList<TfrmBase*> windows = Registry();
  for (TfrmBase* w : windows)
    if (Registry().contains(w)) w->ApplyLanguage();
}

// Example: on an available area of 1920x1040 at the origin, a 400x300 frame is moved to (760,
// 370). With no screen, or an empty `over`, the window stays where it is.
void TfrmBase::CenterOn(const QWidget* over) {
  QRect area;
  if (over) {
    area = over->frameGeometry();
  } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    area = screen->availableGeometry();
  }
  if (area.isEmpty()) return;
  QRect frame = frameGeometry();
  frame.moveCenter(area.center());
  move(frame.topLeft());
}

/*
 * Implements the image list, the action list that keeps action icons in step with it, and the item
 * list of the image combo. The image list emits Changed on every Clear and Add; the action list is
 * connected to that signal and reapplies each remembered action's stored image index, so actions
 * keep their index while the pictures are refilled or the list is swapped.
 */
#include "shell/ui/uFormComponents.h"

#include <QAction>
#include <QBitmap>
#include <QIcon>
#include <QImage>
#include <QVariant>

namespace {
const char* const kImageIndexProperty = "imageIndex";
}

TImageList::TImageList(QObject* parent, const QString& name) : QObject(parent) {
  setObjectName(name);
}

QPixmap TImageList::Image(int index) const {
  return index >= 0 && index < FImages.size() ? FImages.at(index) : QPixmap();
}

void TImageList::Clear() {
  FImages.clear();
  emit Changed();
}

void TImageList::Add(const QPixmap& image) {
  FImages.append(image);
  emit Changed();
}

bool TImageList::AddFile(const QString& fileName) {
  QImage image(fileName);
  // A file that can't be decoded leaves the list unchanged and emits no Changed.
  if (image.isNull()) return false;
  QPixmap pixmap = QPixmap::fromImage(image);
  if (!image.hasAlphaChannel()) {
    // Pictures without alpha mark their background with the corner colour.
    pixmap.setMask(QBitmap::fromImage(image.createMaskFromColor(image.pixel(0, 0))));
  }
  Add(pixmap);
  return true;
}

TActionList::TActionList(QObject* parent, const QString& name) : QObject(parent) {
  setObjectName(name);
}

void TActionList::SetImageList(TImageList* images) {
  // Only the old list's connections to this object are cut, so the earlier list no longer
  // refreshes these icons.
  if (FImageList) disconnect(FImageList, nullptr, this, nullptr);
  FImageList = images;
  if (images) connect(images, &TImageList::Changed, this, &TActionList::RefreshIcons);
  // Refreshing at once gives every known action its picture from the new list, or an empty icon
  // when the list is null.
  RefreshIcons();
}

void TActionList::SetImageIndex(QAction* action, int index) {
  if (!action) return;
  // The index is kept on the action itself so that RefreshIcons can read it back; an index outside
  // the list gives an empty icon.
  action->setProperty(kImageIndexProperty, index);
  // Each action is recorded once; entries of deleted actions turn null and RefreshIcons skips
  // them.
  if (!FActions.contains(action)) FActions.append(action);
  const QPixmap image = FImageList ? FImageList->Image(index) : QPixmap();
  action->setIcon(image.isNull() ? QIcon() : QIcon(image));
}

int TActionList::ImageIndexOf(const QAction* action) {
  const QVariant v = action ? action->property(kImageIndexProperty) : QVariant();
  // -1 stands for a null action or one that was never given an index.
  return v.isValid() ? v.toInt() : -1;
}

void TActionList::RefreshIcons() {
  for (const auto& action : FActions)
    if (action) SetImageIndex(action, ImageIndexOf(action));
}

TImageComboDefinition::TImageComboDefinition(QObject* parent, const QString& name)
    : QObject(parent) {
  setObjectName(name);
}

void TImageComboDefinition::SetDescription(int index, const QString& text) {
  // Indices outside Items are ignored.
  if (index >= 0 && index < Items.size()) Items[index].Description = text;
}

QString TImageComboDefinition::DescriptionOf(const QString& value) const {
  for (const auto& item : Items)
    if (item.Value == value) return item.Description;
  return value;
}

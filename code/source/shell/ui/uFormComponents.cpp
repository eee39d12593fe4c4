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
  return index >= 0 && index < images_.size() ? images_.at(index) : QPixmap();
}

void TImageList::Clear() {
  images_.clear();
  emit Changed();
}

void TImageList::Add(const QPixmap& image) {
  images_.append(image);
  emit Changed();
}

bool TImageList::AddFile(const QString& fileName) {
  QImage image(fileName);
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
  if (imageList_) disconnect(imageList_, nullptr, this, nullptr);
  imageList_ = images;
  if (images) connect(images, &TImageList::Changed, this, &TActionList::RefreshIcons);
  RefreshIcons();
}

void TActionList::SetImageIndex(QAction* action, int index) {
  if (!action) return;
  action->setProperty(kImageIndexProperty, index);
  if (!actions_.contains(action)) actions_.append(action);
  const QPixmap image = imageList_ ? imageList_->Image(index) : QPixmap();
  action->setIcon(image.isNull() ? QIcon() : QIcon(image));
}

int TActionList::ImageIndexOf(const QAction* action) {
  const QVariant v = action ? action->property(kImageIndexProperty) : QVariant();
  return v.isValid() ? v.toInt() : -1;
}

void TActionList::RefreshIcons() {
  for (const auto& action : actions_)
    if (action) SetImageIndex(action, ImageIndexOf(action));
}

TImageComboDefinition::TImageComboDefinition(QObject* parent, const QString& name)
    : QObject(parent) {
  setObjectName(name);
}

void TImageComboDefinition::SetDescription(int index, const QString& text) {
  if (index >= 0 && index < Items.size()) Items[index].Description = text;
}

QString TImageComboDefinition::DescriptionOf(const QString& value) const {
  for (const auto& item : Items)
    if (item.Value == value) return item.Description;
  return value;
}

/*
 * Maps the language and bitmap tables onto a window's live components. FindComponent locates each
 * named entry. SetComponentProperty handles Caption and Hint itself and sends any other property
 * through Qt's meta-object system. ApplyLanguageEntries runs the controls, then the tree column
 * headers, then the item lists. ApplyBitmapEntries fills the image lists, binds the actions to
 * image indices and sets the button pictures. Lookups that fail are skipped.
 */
#include "shell/ui/uApplyTables.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMetaProperty>
#include <QStackedWidget>
#include <QTabWidget>
#include <QtDebug>

#include "shell/uSettingBitmap.h"
#include "shell/uSettingLanguage.h"
#include "shell/ui/uFormComponents.h"

namespace {

// The direct children are checked before any descent, then each child's subtree in turn. Objects
// inheriting TfrmBase can match by their own name, but their descendants are never searched, so an
// embedded window keeps its component names to itself.
QObject* FindBelow(QObject* parent, const QString& name) {
  for (QObject* child : parent->children()) {
    if (child->objectName() == name) return child;
  }
  for (QObject* child : parent->children()) {
    if (child->inherits("TfrmBase")) continue;  // another window's components
    if (QObject* found = FindBelow(child, name)) return found;
  }
  return nullptr;
}

// Order matters. QMenu, buttons, labels and group boxes are all widgets, so they must be tested
// before the general QWidget branch. That branch treats any other widget as a window or tab page.
// Only objects that are neither actions nor widgets give false.
bool SetCaption(QObject* c, const QString& value) {
  if (auto* a = qobject_cast<QAction*>(c)) {
    a->setText(value);
  } else if (auto* m = qobject_cast<QMenu*>(c)) {
    m->setTitle(value);
  } else if (auto* b = qobject_cast<QAbstractButton*>(c)) {
    b->setText(value);
  } else if (auto* l = qobject_cast<QLabel*>(c)) {
    l->setText(value);
  } else if (auto* g = qobject_cast<QGroupBox*>(c)) {
    g->setTitle(value);
  } else if (auto* w = qobject_cast<QWidget*>(c)) {
    int index = -1;
    if (QTabWidget* tabs = TabOfPage(w, &index)) {
      // A tab caption may carry the unsaved marker; the marker stays.
      const bool marked = tabs->tabText(index).contains(QStringLiteral(" *"));
      // A tab reading "Scene *" given the value "Stage" becomes "Stage *"; a tab without the
      // marker just becomes "Stage".
      tabs->setTabText(index, marked ? value + QStringLiteral(" *") : value);
    }
    w->setWindowTitle(value);
  } else {
    return false;
  }
  return true;
}

// The hint goes to both the tooltip and the status tip. Objects that are neither actions nor
// widgets give false.
bool SetHint(QObject* c, const QString& value) {
  if (auto* a = qobject_cast<QAction*>(c)) {
    a->setToolTip(value);
    a->setStatusTip(value);
    return true;
  }
  if (auto* w = qobject_cast<QWidget*>(c)) {
    w->setToolTip(value);
    w->setStatusTip(value);
    return true;
  }
  return false;
}

// Only bool properties are converted here: "True" and " 1 " give true, and any other text gives
// false. Every other type receives the string, and QMetaProperty::write converts it.
QVariant Converted(const QMetaProperty& prop, const QString& value) {
  if (prop.metaType().id() == QMetaType::Bool) {
    const QString v = value.trimmed().toLower();
    return QVariant(v == QLatin1String("true") || v == QLatin1String("1"));
  }
  return QVariant(value);
}

}  // namespace

// A tab page's parent is the tab widget's internal QStackedWidget, so the tab widget is two levels
// up. The index is written only once such a tab widget is found, and a page it does not contain
// (index -1) gives null.
QTabWidget* TabOfPage(QWidget* page, int* index) {
  if (!page) return nullptr;
  QWidget* stack = page->parentWidget();
  if (!qobject_cast<QStackedWidget*>(stack)) return nullptr;
  auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget());
  if (!tabs) return nullptr;
  *index = tabs->indexOf(page);
  return *index >= 0 ? tabs : nullptr;
}

QObject* FindComponent(QWidget* form, const QString& name) {
  // A null form or an empty name finds nothing. "Self" always returns the window, so a child
  // actually named "Self" cannot be reached.
  if (!form || name.isEmpty()) return nullptr;
  if (name == QLatin1String("Self")) return form;
  return FindBelow(form, name);
}

bool SetComponentProperty(QObject* component, const QString& property, const QString& value) {
  if (!component) return false;
  // "Caption" and "Hint" match in any letter case and go to the handlers above.
  if (property.compare(QLatin1String("Caption"), Qt::CaseInsensitive) == 0)
    return SetCaption(component, value);
  if (property.compare(QLatin1String("Hint"), Qt::CaseInsensitive) == 0)
    return SetHint(component, value);
  // Any other published property: the Qt name starts with a lower-case letter.
  QString qtName = property;
  if (!qtName.isEmpty()) qtName[0] = qtName[0].toLower();
  const QMetaObject* meta = component->metaObject();
  int index = meta->indexOfProperty(qtName.toLatin1().constData());
  // If the lower-cased name is unknown, the name as written is tried next: "Enabled" is looked up
  // as "enabled", then as "Enabled".
  if (index < 0) index = meta->indexOfProperty(property.toLatin1().constData());
  if (index < 0) return false;
  const QMetaProperty prop = meta->property(index);
  // Also false for a read-only property or a write that fails.
  return prop.isWritable() && prop.write(component, Converted(prop, value));
}

void ApplyLanguageEntries(QWidget* form, const TSettLang_UI_FormClass& entries) {
  for (const auto& control : entries.Controls) {
    QObject* target = FindComponent(form, control.Name);
    // A component that is not found is skipped silently. Only a found component lacking the
    // property produces a warning naming the class, the component and the property.
    if (target && !SetComponentProperty(target, control.Property, control.Value)) {
      qWarning().noquote() << "Language table:" << entries.ClassName << control.Name
                           << "has no property" << control.Property;
    }
  }
  for (const auto& tree : entries.Trees) {
    auto* view = qobject_cast<QAbstractItemView*>(FindComponent(form, tree.Name));
    // A view without a model has no headers to set.
    if (!view || !view->model()) continue;
    for (const auto& column : tree.Columns) {
      // Indices outside the model's current columns are skipped, so applying the table before the
      // model has its columns sets no headers.
      if (column.Idx < 0 || column.Idx >= view->model()->columnCount()) continue;
      view->model()->setHeaderData(column.Idx, Qt::Horizontal, column.Caption);
    }
  }
  for (const auto& rep : entries.Reps) {
    QObject* target = FindComponent(form, rep.Name);
    // TImageComboDefinition is tested before QComboBox and takes every description by index
    // through its own setter. A plain QComboBox only has existing items renamed; indices at or
    // beyond count are ignored.
    if (auto* def = qobject_cast<TImageComboDefinition*>(target)) {
      for (const auto& item : rep.Items) def->SetDescription(item.Idx, item.Description);
    } else if (auto* combo = qobject_cast<QComboBox*>(target)) {
      for (const auto& item : rep.Items)
        if (item.Idx >= 0 && item.Idx < combo->count()) combo->setItemText(item.Idx, item.Description);
    }
  }
}

namespace {

// Does nothing unless the component, a non-empty file name and an existing, loadable image are all
// present. Only buttons and actions take the picture.
void SetButtonPicture(QWidget* form, const TSettLang_Bmp_Button& entry, const QString& dir) {
  QObject* target = FindComponent(form, entry.Name);
  const QString file = dir + entry.BmpFile;
  if (!target || entry.BmpFile.isEmpty() || !QFileInfo(file).isFile()) return;
  const QPixmap picture(file);
  if (picture.isNull()) return;
  if (auto* button = qobject_cast<QAbstractButton*>(target)) button->setIcon(QIcon(picture));
  else if (auto* action = qobject_cast<QAction*>(target)) action->setIcon(QIcon(picture));
}

}  // namespace

void ApplyBitmapEntries(QWidget* form, const TSettLang_Bmp_FormClass& entries,
                        const QString& bitmapDir) {
  for (const auto& list : entries.ImageLists.Items) {
    auto* images = qobject_cast<TImageList*>(FindComponent(form, list.Name));
    if (!images) continue;
    // The list is cleared and refilled in table order. A skipped file leaves no placeholder, so
    // the images after it move up one index.
    images->Clear();
    for (const QString& name : list.BmpFiles) {
      const QString file = bitmapDir + name;
      if (!name.isEmpty() && QFileInfo(file).isFile()) images->AddFile(file);
    }
  }
  for (const auto& list : entries.ActionLists.Items) {
    auto* actions = qobject_cast<TActionList*>(FindComponent(form, list.Name));
    if (!actions) continue;
    // The image list is found by its own name; a name that matches no TImageList passes null.
    actions->SetImageList(qobject_cast<TImageList*>(FindComponent(form, list.ImageListName)));
    for (const auto& entry : list.Actions) {
      if (auto* action = qobject_cast<QAction*>(FindComponent(form, entry.Name)))
        actions->SetImageIndex(action, entry.ImageIdx);
    }
  }
  // The three button groups share one handler; each entry names its component and its file.
  for (const auto* group :
       {&entries.SpeedButtons, &entries.ToolBarButtons, &entries.ToolBarMenuButtons})
    for (const auto& entry : *group) SetButtonPicture(form, entry, bitmapDir);
}

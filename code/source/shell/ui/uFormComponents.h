#pragma once
// Small non-visual components the windows own, named by objectName so that
// the language and bitmap tables can reach them.
#include <QHash>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QStringList>

class QAction;

// An ordered list of pictures; actions and menus refer to them by index.
class TImageList : public QObject {
  Q_OBJECT
 public:
  explicit TImageList(QObject* parent = nullptr, const QString& name = QString());

  int Count() const { return FImages.size(); }
  QPixmap Image(int index) const;  // null pixmap for an index out of range
  void Clear();
  void Add(const QPixmap& image);
  // Loads a picture file; the colour of its top-left pixel becomes
  // transparent. False (nothing added) when the file can't be read.
  bool AddFile(const QString& fileName);

 signals:
  void Changed();

 private:
  QList<QPixmap> FImages;
};

// Groups actions that draw their icons from one image list.
class TActionList : public QObject {
  Q_OBJECT
 public:
  explicit TActionList(QObject* parent = nullptr, const QString& name = QString());

  TImageList* ImageList() const { return FImageList; }
  void SetImageList(TImageList* images);
  // Remembers the action's image index and gives it the matching icon.
  void SetImageIndex(QAction* action, int index);
  static int ImageIndexOf(const QAction* action);

 private:
  void RefreshIcons();
  QPointer<TImageList> FImageList;
  QList<QPointer<QAction>> FActions;
};

// The item list of an image-combo cell editor: each item shows a picture
// and a description and stands for a value.
class TImageComboDefinition : public QObject {
  Q_OBJECT
 public:
  struct Item {
    QString Description;
    QString Value;
    int ImageIndex = -1;
  };
  explicit TImageComboDefinition(QObject* parent = nullptr, const QString& name = QString());

  QList<Item> Items;
  int Count() const { return Items.size(); }
  void SetDescription(int index, const QString& text);
  // Description of the item whose value equals `value`, else the value itself.
  QString DescriptionOf(const QString& value) const;
};

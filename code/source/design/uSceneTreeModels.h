#pragma once
// The layer tree and the group tree of the layer view as item models over
// the scene document. Rows are the objects themselves (the project, its
// layers or groups, their spirits); nothing is copied, so a scene of 10,000
// spirits is ready at once and a row is only looked at when the view asks.
//
// The trees change only through the document: a structural change (objects
// came, went, moved, were renumbered) re-reads the tree, a property change
// repaints the rows it touches. A drop pushes the command that moves the
// spirits; the rows follow from the document's change like any other edit.
#include <QAbstractItemModel>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <functional>

#include "model/uSceneChange.h"

class TKelControl;
class TKelGroup;
class TKelLayer;
class TKelProject;
class TKelUI;
class TSceneDocument;

class TSceneTreeModel : public QAbstractItemModel {
  Q_OBJECT
 public:
  // The drag format: the IDs of the dragged spirits, top to bottom.
  static constexpr const char* kSpiritMime = "application/x-quolvex-spirits";
  // Row levels.
  enum { lvProject = 0, lvLogic = 1, lvSpirit = 2 };
  // Colours of rows that are not on the canvas and of spirits that show nothing.
  static QColor GrayColor();
  static QColor MissingColor();

  explicit TSceneTreeModel(TSceneDocument& doc, QObject* parent = nullptr);

  TSceneDocument& Document() const { return FDoc; }
  TKelProject* Project() const;
  TKelUI* ObjectOf(const QModelIndex& index) const;
  int LevelOf(const QModelIndex& index) const;
  // The row of an object (null: none); spirits cost a walk of their parent's rows.
  QModelIndex IndexOf(TKelUI* object, int column = 0) const;
  // The level-1 objects (layers or groups) in row order.
  const QList<TKelUI*>& Level1() const;
  // The spirits under a level-1 object, in row order.
  virtual QList<TKelControl*> Children(TKelUI* level1) const = 0;
  // The level-1 object a spirit's row hangs under (null: none).
  virtual TKelUI* ParentOf(const TKelControl* spirit) const = 0;

  // Whether a spirit shows nothing it should (magenta): an image spirit
  // without a usable picture, a text spirit without text.
  static bool ShowsNothing(const TKelControl* spirit);
  // The spirits named by a drag, in the order they were dragged.
  static QList<TKelControl*> SpiritsOf(const QMimeData* data, const TKelProject& project);
  static QMimeData* MimeFor(const QList<TKelControl*>& spirits);

  // The picture of an object's class beside its row text. The window that
  // shows the tree owns the pictures; a null picture shows none.
  using TClassPictures = std::function<QPixmap(const TKelUI* object)>;
  void SetClassPictures(TClassPictures pictures);

  // QAbstractItemModel
  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;
  Qt::DropActions supportedDropActions() const override;
  Qt::DropActions supportedDragActions() const override;
  bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                       const QModelIndex& parent) const override;
  bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                    const QModelIndex& parent) override;

  // Drops dragged spirits on a row (`row` >= 0: between the rows of
  // `target`, before that row); pushes one command. False when nothing
  // would move.
  virtual bool Drop(const QList<TKelControl*>& spirits, TKelUI* target, int row) = 0;

 protected:
  virtual QList<TKelUI*> ReadLevel1() const = 0;
  // Whether a property change alters what a row shows.
  virtual bool ShowsProperty(const QString& name) const;
  // Re-reads every row (a structural change).
  void Reread();
  // Repaints every row (edited marks, the open and shown state of layers).
  void RepaintAll();
  virtual void ClearCaches() {}
  QVariant ClassPicture(const TKelUI* object) const;

 private:
  void DocumentChanged(const TSceneChange& change);
  int RowOfLevel1(TKelUI* object) const;

  TSceneDocument& FDoc;
  TClassPictures FClassPictures;
  bool FSuspended = false;  // between the document's ResetStarting and its Reset: no rows
  mutable bool FLevel1Read = false;
  mutable QList<TKelUI*> FLevel1;
  mutable QHash<TKelUI*, int> FLevel1Rows;
};

// Project, layers by ascending ID, the spirits of each layer in drawing
// order. Column 0 is the row text; layer rows also carry the eye (column 1:
// the layer is shown on the canvas) and the lock (column 2: the canvas mouse
// leaves its spirits alone), both check boxes.
class TLayerTreeModel : public TSceneTreeModel {
  Q_OBJECT
 public:
  enum { colText = 0, colEye = 1, colLock = 2 };
  explicit TLayerTreeModel(TSceneDocument& doc, QObject* parent = nullptr);

  QList<TKelControl*> Children(TKelUI* level1) const override;
  TKelUI* ParentOf(const TKelControl* spirit) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  // On a layer: the spirits go to its end (in their order); on a spirit:
  // into its layer at its place; between rows of a layer: at that place.
  bool Drop(const QList<TKelControl*>& spirits, TKelUI* target, int row) override;

 protected:
  QList<TKelUI*> ReadLevel1() const override;
};

// Project, groups by ascending ID, the spirits of each group in layer-tree
// order. Column 0: the row text of the project and groups, the layer ID of a
// spirit; column 1: a spirit's row text.
class TGroupTreeModel : public TSceneTreeModel {
  Q_OBJECT
 public:
  explicit TGroupTreeModel(TSceneDocument& doc, QObject* parent = nullptr);

  QList<TKelControl*> Children(TKelUI* level1) const override;
  TKelUI* ParentOf(const TKelControl* spirit) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  // On a group or one of its spirits: the spirits join that group (one step).
  bool Drop(const QList<TKelControl*>& spirits, TKelUI* target, int row) override;

 protected:
  QList<TKelUI*> ReadLevel1() const override;
  bool ShowsProperty(const QString& name) const override;
  void ClearCaches() override { FMembers.clear(); }

 private:
  mutable QHash<TKelUI*, QList<TKelControl*>> FMembers;  // filled when a group is first opened
};

#pragma once
// What one edit changed in the scene, in a form a view can act on cheaply:
// a view that shows positions ignores a change of "Text", the layer tree
// ignores a change of "X". The scene document sends one TSceneChange per
// kind of change an edit made (TSceneDocument::Changed).
#include <QList>
#include <QMetaType>
#include <QStringList>

class TKelUI;

struct TSceneChange {
  enum TKind {
    Property,   // stored values of Objects changed; Names says which
    Added,      // Objects came into the scene (new, pasted, or a deletion undone)
    Removed,    // Objects left the scene; they are out of every table and list
    Moved,      // spirits in Objects changed their layer or their group
    Reordered,  // the member lists of the layers or groups in Objects changed
                // (members joined, left, or changed places)
    IdChanged,  // Objects took other IDs; OldIDs holds the IDs they had
    Reset,      // the whole scene was replaced (new, open, close): re-read everything
  };

  TKind Kind = Property;
  QList<TKelUI*> Objects;
  // Property: the names of the changed values. They are the published
  // property names ("X", "Text", "ImgResID", "Visible"), plus "OptionValues"
  // and "EventValues" for those lists and "IsEdited" for the edited mark.
  QStringList Names;
  QList<int> OldIDs;  // IdChanged: the former ID of each object, in Objects order

  bool Contains(const TKelUI* object) const { return Objects.contains(const_cast<TKelUI*>(object)); }
  // Property: whether the named value is among the changed ones.
  bool Touches(const QString& name) const { return Names.contains(name); }
};

Q_DECLARE_METATYPE(TSceneChange)

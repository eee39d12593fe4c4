#pragma once
// Adds objects to the scene: spirits (placing from the toolbar or the
// canvas keys, pasting) and layers. The new objects take the next free IDs
// from the start IDs and default names; the outcome's Added lists them in
// the order they were made, for the view to select. Undo takes them out of
// the scene (with any group they created), redo brings the same objects
// back with the same IDs.
#include <QVariant>

#include "model/commands/uSceneCommand.h"

class TKelLayer;

// A spirit to make: its kind (SpiritType code), the layer it joins at the
// end (null: the current layer; without one the last open layer or a new
// one), then values written by name in order (position, resource, copied
// properties) and Name=Value option and event entries. A value the spirit
// refuses is reported in the outcome and the rest still goes in, as a paste
// does.
struct TNewSpirit {
  int SpiritType = 0;
  TKelLayer* Layer = nullptr;
  QList<QPair<QString, QVariant>> Values;
  QStringList OptionValues;
  QStringList EventValues;
};

class TAddSpiritsCmd : public TRecordedCmd {
 public:
  TAddSpiritsCmd(TSceneDocument& doc, const QList<TNewSpirit>& spirits,
                 const QString& text = QString());

 protected:
  void Perform(TKelProject& project) override;

 private:
  QList<TNewSpirit> FSpirits;
};

// A new layer: the next free layer ID, default name, open on the canvas.
class TAddLayerCmd : public TRecordedCmd {
 public:
  explicit TAddLayerCmd(TSceneDocument& doc);

 protected:
  void Perform(TKelProject& project) override;
};

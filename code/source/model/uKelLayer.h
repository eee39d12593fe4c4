#pragma once
// A layer orders spirits for drawing and is saved as one file. Its spirits
// and their order live here (first is drawn lowest); a layer is open on the
// canvas exactly while it is in the project's open-layer list.
#include <QList>

#include "model/uKelBase.h"

class TKelControl;

class TKelLayer : public TKelLogic {
  Q_OBJECT
  Q_PROPERTY(int SpiritCount READ SpiritCount)

 public:
  explicit TKelLayer(QObject* owner = nullptr) : TKelLogic(owner) {}
  ~TKelLayer() override;  // leaves the project's table and open layers

  void ResetData() override;
  void SetID(int value) override;
  void VisitFields(TKelFieldVisitor& visitor) override;

  int SpiritCount() const { return FSpirits.size(); }
  // The layer's spirits in drawing order.
  const QList<TKelControl*>& Spirits() const { return FSpirits; }
  int IndexOfSpirit(const TKelControl* spirit) const;

  bool IsOpen() const;
  // Open (button, canvas items) or close it on the canvas.
  void SetLayerOpen(bool value);
  // The toolbar shows the layer's spirits (meaningful while open).
  bool Shown() const { return FShown; }
  void SetShown(bool value);
  // Locked: the mouse leaves its spirits alone on the canvas (they are still
  // drawn and can be edited through the lists).
  bool Locked() const { return FLocked; }
  void SetLocked(bool value);
  // Button hint: the show text without "*".
  QString ButtonHint() const;

 protected:
  TKelUI* LayerParent() const override;

 private:
  friend class TKelControl;
  friend class TKelProject;
  QList<TKelControl*> FSpirits;
  bool FShown = true;
  bool FLocked = false;
  bool FReopen = false;  // open when it left the scene: opens again when it comes back
};

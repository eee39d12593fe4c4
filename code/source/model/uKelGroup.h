#pragma once
// A group collects spirits for showing and hiding together. Groups exist
// only while they have spirits: created on demand when a spirit joins a
// group ID, taken out of the scene when the last one leaves.
#include <QList>

#include "model/uKelBase.h"

class TKelControl;

class TKelGroup : public TKelLogic {
  Q_OBJECT
  Q_PROPERTY(int SpiritCount READ SpiritCount)
  Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)

 public:
  explicit TKelGroup(QObject* owner = nullptr) : TKelLogic(owner) {}
  ~TKelGroup() override;  // leaves the project's table

  void ResetData() override;
  void SetID(int value) override;
  void VisitFields(TKelFieldVisitor& visitor) override;

  int SpiritCount() const { return FSpirits.size(); }
  // Members in the order they joined.
  const QList<TKelControl*>& Spirits() const { return FSpirits; }
  // Members in layer-tree order (layers by ID, then position in the layer).
  QList<TKelControl*> SpiritsInTreeOrder() const;

  bool Visible() const { return FVisible; }
  // Shows or hides every member on the canvas.
  void SetVisible(bool value);

 protected:
  TKelUI* GroupParent() const override;

 private:
  friend class TKelControl;
  friend class TKelProject;
  QList<TKelControl*> FSpirits;
  bool FVisible = true;
};

#pragma once
// The scene the scale benchmarks share: 100 layers with the spirits spread
// over them, every kind in turn. Every seventh spirit is placed relative to
// the one before it, every eleventh sized relative to it; every spirit is in
// one of 50 groups and has data, an option and (texts) a text.
#include <QList>

#include "model/uKelLayer.h"
#include "model/uKelProject.h"
#include "model/uKelSpirit.h"
#include "model/uKelSpiritKinds.h"

inline QList<TKelLayer*> FillBenchScene(TKelProject& p, int spirits) {
  p.SetName("Bench");
  p.SetScreenWidth(640);
  p.SetScreenHeight(480);
  p.SetSceneWidth(1000);
  p.SetSceneHeight(800);
  QList<TKelLayer*> layers;
  for (int i = 0; i < 100; ++i) layers << p.NewLayer();
  const int kinds[] = {stImage, stText, stImageText, stMultiFrame, stNumber, st9Grid, stPanel};
  TKelControl* previous = nullptr;
  for (int i = 0; i < spirits; ++i) {
    p.SetCurrentLayer(layers[(i * 37) % 100]);  // relations cross layer files
    auto* s = qobject_cast<TKelControl*>(p.NewSpirit(kinds[i % 7]));
    s->SetX(i % 600);
    s->SetY(i % 400);
    s->SetWidth(20 + i % 50);
    s->SetHeight(10 + i % 30);
    s->SetBelongGroupID(i % 50 + 1);
    s->SetData(QStringLiteral("data %1").arg(i));
    s->SetOptionValue("tag", QString::number(i));
    if (auto* text = qobject_cast<TKelSpiritText*>(s); text && !qobject_cast<TKelSpiritImageText*>(s))
      text->SetText(QString::fromUtf8("Text %1 文字").arg(i));
    if (previous && s->SpiritType() != stPanel && previous->SpiritType() != stPanel) {
      if (i % 7 == 0) s->SetCoordParentID(previous->ID());
      if (i % 11 == 0) {
        s->SetSizeCalcMode(1);
        s->SetSizeParentID(previous->ID());
      }
    }
    previous = s;
  }
  return layers;
}

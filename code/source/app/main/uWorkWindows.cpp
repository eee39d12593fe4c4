#include "app/main/uWorkWindows.h"

#include "design/ui/uSpiritTool.h"
#include "design/ui/uUIDesign.h"
#include "model/uKelProject.h"
#include "model/uKelSpirit.h"
#include "model/uSceneDocument.h"
#include "resources/uKelResLookup.h"
#include "resources/uKelImgRes.h"
#include "resources/uKelTxtRes.h"
#include "resources/ui/uDlgPickRes.h"
#include "resources/ui/uFrmResImage.h"
#include "resources/ui/uFrmResProp.h"
#include "resources/ui/uFrmResText.h"
#include "resources/ui/uFrmResVoice.h"
#include "app/main/uMain.h"

namespace {

template <class TWindow>
TWindow* Embed(TfrmMain& main, TfrmMain::TWorkTab tab) {
  auto* window = new TWindow(&main);
  window->EmbedInto(main.WorkContainer(tab));
  main.SetWorkWindow(tab, window);
  return window;
}

// Lets the scene's spirits find the items of the resource windows; lives as
// long as the main window.
class TLookupHolder : public QObject {
 public:
  TLookupHolder(TfrmMain& main, TKelImgRes* images, TKelTxtRes* texts)
      : QObject(&main), FLookup(images, texts) {
    FLookup.Register();
  }

 private:
  TKelResCollectionsLookup FLookup;
};

}  // namespace

void CreateWorkWindows(TfrmMain& main) {
  auto* design = Embed<TfrmUIDesign>(main, TfrmMain::wtScene);
  auto* images = Embed<TfrmResImage>(main, TfrmMain::wtImage);
  auto* texts = Embed<TfrmResText>(main, TfrmMain::wtText);
  auto* voices = Embed<TfrmResVoice>(main, TfrmMain::wtVoice);
  new TLookupHolder(main, &images->ImgRes(), &texts->TxtRes());
  main.SetEditActions(design->actEdit_Undo, design->actEdit_Redo);
  // New image and image-text spirits show resources the user picks.
  design->SetImageChooser([images] {
    return TdlgPickRes::Execute(images->ImgRes(), [](const TKelResItem& item) {
      return static_cast<const TKelImgResItem&>(item).Picture();
    });
  });
  design->SetTextChooser([texts] {
    return TdlgPickRes::Execute(texts->TxtRes(), [](const TKelResItem& item) {
      return static_cast<const TKelTxtResItem&>(item).RenderText();
    });
  });
  // A resource's used-by page goes to the spirit on the scene.
  for (TfrmResBase* window : {static_cast<TfrmResBase*>(images), static_cast<TfrmResBase*>(texts),
                              static_cast<TfrmResBase*>(voices)}) {
    // Resource ID changes are steps of the scene's undo stack: spirits follow them.
    window->SetSceneDocument(design->Document());
    if (!window->PropWindow()) continue;
    QObject::connect(window->PropWindow(), &TfrmResProp::GotoSpirit, design,
                     [&main, design](TKelSpirit* spirit) {
                       main.ActivateTab(TfrmMain::wtScene);
                       design->Document()->SelectOnly(spirit);
                     });
  }
  // The spirit tool, docked below the property list.
  auto* spiritTool = new TfrmUISpiritTool(*design->Document(), *design->Tools(), design);
  spiritTool->EmbedInto(design->PanelSpiritTool());
  design->AddCompanion(spiritTool);
  design->UpdateCompanionLayout();
  main.ActivateTab(TfrmMain::wtScene);
}

std::function<QString()> NewProjectNameOf(TfrmMain& main) {
  return [&main] {
    auto* design = qobject_cast<TfrmUIDesign*>(main.WorkWindow(TfrmMain::wtScene));
    return design && design->Project() ? design->Project()->Name() : QString();
  };
}

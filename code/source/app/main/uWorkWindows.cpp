#include "app/main/uWorkWindows.h"

#include "design/ui/uDesignTools.h"
#include "design/ui/uLayerToolbar.h"
#include "design/ui/uLayerView.h"
#include "design/ui/uSpiritTool.h"
#include "design/ui/uUIDesign.h"
#include "design/ui/uPropList.h"
#include "model/uKelProject.h"
#include "model/uKelSpirit.h"
#include "model/uSceneDocument.h"
#include "resources/uKelResLookup.h"
#include "resources/uKelImgRes.h"
#include "resources/uKelTxtRes.h"
#include "resources/ui/uDlgPickRes.h"
#include "resources/ui/uDlgSelectRes.h"
#include "resources/ui/uFrmResImage.h"
#include "resources/ui/uFrmResProp.h"
#include "resources/ui/uFrmResText.h"
#include "resources/ui/uFrmResVoice.h"
#include "resources/ui/uResCanvas.h"
#include "app/main/uMain.h"

#include <QAction>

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

// The layer view and the work-layer toolbar, docked into the design window.
void CreateLayerWindows(TfrmMain& main, TfrmUIDesign& design, TfrmResImage& images, TfrmResText& texts) {
  auto* layerView = new TfrmUILayerView(design.Document(), &design);
  layerView->EmbedInto(design.PanelLayerView());
  design.AddCompanion(layerView);
  auto* toolbar = new TfrmUIToolbar(&design, &design);
  toolbar->EmbedInto(design.PanelToolbar());
  design.PanelToolbar()->setFixedHeight(64);  // the toolbar's own height
  design.AddCompanion(toolbar);
  // The layer view's copy, paste, find and free-ID commands are the design tools'.
  TDesignTools& tools = *design.Tools();
  const QList<QPair<const char*, QAction*>> toolCommands = {
      {"actLayer_SpiritCopy", tools.actSpirit_Copy},   {"actLayer_SpiritPaste", tools.actSpirit_Paste},
      {"actLayer_SpiritPasteX", tools.actSpirit_PasteX}, {"actLayer_Find", tools.actSpirit_Find},
      {"actLayer_NullID", tools.actSpirit_NullID}};
  for (const auto& [name, action] : toolCommands)
    layerView->SetToolCommand(QLatin1String(name), [action] { action->trigger(); });
  // The canvas popup and keys run the layer view's actions.
  for (QAction* action : {layerView->actLayer_SpiritCopy, layerView->actLayer_SpiritPaste,
                          layerView->actLayer_SpiritPasteX, layerView->actLayer_SpiritDelete,
                          layerView->actLayer_SpiritLookRes, layerView->actLayer_Find, layerView->actLayer_NullID,
                          layerView->actLayer_SpiritToTop, layerView->actLayer_SpiritToUp,
                          layerView->actLayer_SpiritToDown, layerView->actLayer_SpiritToBottom})
    design.SetLayerViewAction(action->objectName(), action);
  // A spirit's resource shows in its resource window.
  QObject::connect(layerView, &TfrmUILayerView::LookResourceRequested, layerView,
                   [&main, &images, &texts](TKelSpirit* spirit) {
                     const bool text = spirit->SpiritType() == stImageText;
                     const QString id = GetPublishedPropertyText(spirit, text ? "TxtResID" : "ImgResID");
                     main.ActivateTab(text ? TfrmMain::wtText : TfrmMain::wtImage);
                     if (text)
                       texts.SelectByID(id.toInt());
                     else
                       images.SelectByID(id.toInt());
                   });
  design.UpdateCompanionLayout();
}

}  // namespace

void CreateWorkWindows(TfrmMain& main) {
  auto* design = Embed<TfrmUIDesign>(main, TfrmMain::wtScene);
  auto* images = Embed<TfrmResImage>(main, TfrmMain::wtImage);
  auto* texts = Embed<TfrmResText>(main, TfrmMain::wtText);
  auto* voices = Embed<TfrmResVoice>(main, TfrmMain::wtVoice);
  new TLookupHolder(main, &images->ImgRes(), &texts->TxtRes());
  main.SetEditActions(design->actEdit_Undo, design->actEdit_Redo);
  // New image and image-text spirits show resources the user picks in the
  // live resource windows.
  TdlgSelectRes::SetResourceWindows(images, texts);
  design->SetImageChooser([] { return TdlgSelectRes::ChooseIDs(QStringLiteral("image")); });
  design->SetTextChooser([] { return TdlgSelectRes::ChooseIDs(QStringLiteral("text")); });
  CreateLayerWindows(main, *design, *images, *texts);
  images->Canvas()->DragKind = QStringLiteral("image");
  texts->Canvas()->DragKind = QStringLiteral("text");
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
  CreateDesignCompanions(main, *design);
  main.ActivateTab(TfrmMain::wtScene);
}

void CreateDesignCompanions(TfrmMain& main, TfrmUIDesign& design) {
  // F8 to F11 show and hide the companions docked in the four panels, as they come.
  auto registerView = [&main, &design](TfrmBaseFloat* window, QWidget* panel) {
    const char* name = panel == design.PanelLayerView()  ? "actView_UILayerView"
                       : panel == design.PanelToolbar()  ? "actView_UIToolbar"
                       : panel == design.PanelPropList() ? "actView_UIPropList"
                       : panel == design.PanelSpiritTool() ? "actView_UISpiritTool"
                                                           : nullptr;
    if (name) main.SetViewWindow(main.Action(QLatin1String(name)), window);
  };
  for (QWidget* panel : {design.PanelLayerView(), design.PanelToolbar(), design.PanelPropList(), design.PanelSpiritTool()})
    if (TfrmBaseFloat* companion = design.CompanionIn(panel)) registerView(companion, panel);
  QObject::connect(&design, &TfrmUIDesign::CompanionAdded, &main, registerView);

  // The property list in its panel of the design window.
  auto* propList = new TfrmPropList(&design, &main);
  propList->EmbedInto(design.PanelPropList());
  design.AddCompanion(propList);
  design.SetPropList(propList);
  // Resource ID fields pick from the live image and text windows.
  propList->SetResourceIdPicker([](const QString& kind, int& id, QWidget* parent) {
    return TdlgSelectRes::PickID(kind, id, parent);
  });
  // The spirit tool, docked below the property list.
  auto* spiritTool = new TfrmUISpiritTool(*design.Document(), *design.Tools(), &design);
  spiritTool->EmbedInto(design.PanelSpiritTool());
  design.AddCompanion(spiritTool);
  design.UpdateCompanionLayout();
  // Double-click on the canvas: the class's event code, else the code editor.
  QObject::connect(&design, &TfrmUIDesign::OpenEventCodeRequested, propList,
                   [propList](TKelUI* object, const QString& eventName) { propList->JumpToEventCode(object, eventName); });
  QObject::connect(&design, &TfrmUIDesign::ShowCodeEditorRequested, &main, [&main] {
    if (QAction* show = main.Action(QStringLiteral("actView_CodeEdit"))) show->trigger();
  });
}

std::function<QString()> NewProjectNameOf(TfrmMain& main) {
  return [&main] {
    auto* design = qobject_cast<TfrmUIDesign*>(main.WorkWindow(TfrmMain::wtScene));
    return design && design->Project() ? design->Project()->Name() : QString();
  };
}

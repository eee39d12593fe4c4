#include "app/main/uStudioWindows.h"

#include "app/main/uCodeEditorWindow.h"
#include "app/main/uWorkWindows.h"

TStudioWindows::TStudioWindows(const QString& startFolder)
    : FEditor(CreateWindows(FMain)), FController(FMain, NewProjectNameOf(FMain)) {
  FController.SetCodeEditor(FEditor);
  FController.SetStartFolder(startFolder);
}

TfrmMain_edit* TStudioWindows::CreateWindows(TfrmMain& main) {
  // The work windows come first: the code editor follows the scene's document.
  CreateWorkWindows(main);
  return CreateCodeEditor(main);
}

#pragma once
// Creates the work windows in the main window's tabs (scene design first,
// then the image, text and voice resources), as the IDE and its tests do.
#include <QString>
#include <functional>

class TfrmMain;
class TfrmUIDesign;

void CreateWorkWindows(TfrmMain& main);
// The design window's property list, docked; F8 to F11 take every companion
// docked into the design window's panels (also those added later).
void CreateDesignCompanions(TfrmMain& main, TfrmUIDesign& design);
// The folder name the scene design window chose for a new project.
std::function<QString()> NewProjectNameOf(TfrmMain& main);

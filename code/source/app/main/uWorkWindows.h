#pragma once
// Creates the work windows in the main window's tabs (scene design first,
// then the image, text and voice resources), as the IDE and its tests do.
#include <QString>
#include <functional>

class TfrmMain;

void CreateWorkWindows(TfrmMain& main);
// The folder name the scene design window chose for a new project.
std::function<QString()> NewProjectNameOf(TfrmMain& main);

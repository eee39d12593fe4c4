#pragma once
// Demos are opened as the user's own copy: a demo project folder of the
// program is copied into the projects folder and the copy is opened, so the
// shipped demo never changes and the user may edit, save and run the copy.
#include <QString>

class TBaseTxtSetting;

// The demo folder's name when no entry of `projectsDir` has it, else that
// name followed by 2, 3, ... (the first one free).
QString FreeProjectName(const QString& projectsDir, const QString& name);

// Copies the demo in `demoFolder` into `projectsDir` under a free name,
// renames its event script after the copy (as a project rename does) and
// notes in the copy's "Project.txt" which demo it came from. Returns the
// copy's folder with a trailing "/"; on failure reports it, removes the
// half-made copy and returns an empty text.
QString CopyDemoProject(const QString& demoFolder, const QString& projectsDir);

// The demo folder (absolute, with a trailing "/") a project's settings say
// it was copied from; empty when it is no copy of a demo.
QString DemoOriginOf(const TBaseTxtSetting& projectSetting);

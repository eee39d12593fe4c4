#pragma once
// The code editor's window beside the main window: created at start-up,
// hidden until the user asks for it (View > Code editor, F3).
class TfrmMain;
class TfrmMain_edit;

// Creates the window, owned by the main window, and wires it: the command
// that brings it to the front, the window lock and the unsaved-edits test
// of the project, its place at the first show of the main window, and the
// keys both windows bind (the editor's own win while it is active).
TfrmMain_edit* CreateCodeEditor(TfrmMain& main);

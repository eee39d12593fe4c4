#pragma once
// Opens folders, documents and web addresses with the desktop's own
// programs (the file browser for a folder, the associated program for a
// document, the browser for an address).
#include <QString>
#include <functional>

void OpenInShell(const QString& target);
// Same as OpenInShell; names the intent where a folder is shown.
void ShowFolderInShell(const QString& folder);

// Replaces the desktop call (tests record instead of opening); an empty
// function restores it.
void SetShellOpener(std::function<void(const QString&)> opener);

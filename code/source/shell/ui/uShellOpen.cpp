/*
 * Hands a path or address to the desktop through QDesktopServices unless a replacement opener has
 * been set; the replacement lives in one function-local static that every call shares.
 */
#include "shell/ui/uShellOpen.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace {
std::function<void(const QString&)>& Opener() {
  static std::function<void(const QString&)> opener;
  return opener;
}

QUrl UrlOf(const QString& target) {
  // A text containing "://" is parsed as a URL as it stands, while anything else, such as
  // "C:/docs/a.txt", becomes a file URL.
  if (target.contains(QLatin1String("://"))) return QUrl(target);
  return QUrl::fromLocalFile(target);
}
}  // namespace

void OpenInShell(const QString& target) {
  // An empty target reaches neither the replacement nor the desktop.
  if (target.isEmpty()) return;
  if (Opener()) {
    Opener()(target);
    return;
  }
  QDesktopServices::openUrl(UrlOf(target));
}

void ShowFolderInShell(const QString& folder) { OpenInShell(folder); }

void SetShellOpener(std::function<void(const QString&)> opener) { Opener() = std::move(opener); }

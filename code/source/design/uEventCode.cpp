/*
 * Keeps a single opener in a function-local static and forwards each request to it. While that
 * opener is empty, as it is at start, OpenEventCodeFor returns false.
 */
#include "design/uEventCode.h"

namespace {

TEventCodeOpener& Opener() {
  static TEventCodeOpener opener;
  return opener;
}

}  // namespace

void SetEventCodeOpener(TEventCodeOpener opener) { Opener() = std::move(opener); }

bool OpenEventCodeFor(const QString& faceName, int objectID, const QString& eventName, const QString& paramText,
                      const QString& bodyText) {
  if (!Opener()) return false;
  Opener()(faceName, objectID, eventName, paramText, bodyText);
  return true;
}

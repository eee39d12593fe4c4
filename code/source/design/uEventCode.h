#pragma once
// The way from a design object's event to its handler in the code editor.
// The design windows ask for an event's code; the code editor, which lives
// in a layer above them, registers itself as the opener at start-up. Until
// it does, asking opens nothing.
#include <QString>
#include <functional>

// faceName: the engine class name the game code uses ("quolvexClassName" of
// the program settings); objectID: 0 for the project (main script), else the
// object whose event script holds the handler; eventName in lower case;
// paramText and bodyText: the event template's parameter list and body.
using TEventCodeOpener = std::function<void(const QString& faceName, int objectID, const QString& eventName,
                                            const QString& paramText, const QString& bodyText)>;

void SetEventCodeOpener(TEventCodeOpener opener);
// False when no opener is registered.
bool OpenEventCodeFor(const QString& faceName, int objectID, const QString& eventName, const QString& paramText,
                      const QString& bodyText);

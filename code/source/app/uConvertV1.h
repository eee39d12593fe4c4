#pragma once
// Conversion of projects of the first format version, which kept their
// design only as the engine's JSON files in "output/", into the current
// XML files of "save/".
#include <QString>

// True when the folder may now be opened as a current project: either it
// already has "save/", or every step converted. The files are written into a
// staging folder that becomes "save/" only when all steps succeeded, so a
// failed conversion leaves the old project exactly as it was and the next
// open tries again.
bool ConvertV1Project(const QString& folder);

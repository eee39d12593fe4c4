#pragma once
// What the web server answers, decided apart from the HTTP layer so that the
// rules can be checked without a network.
#include <QByteArray>
#include <QString>

#include "run/uServedFile.h"

struct TServerReply {
  int Status = 200;
  QByteArray ContentType;  // empty: no content type
  QByteArray Body;         // used when no file is open
  TServedFile File;        // when open, the file whose content is the body
  QByteArray Location;     // for a redirect: the address to go to
};

// The full, normalised path of relative below root ("\" counts as "/", "."
// and ".." are resolved; a leading "/" means the root itself). Empty when the
// path leads out of root, or names root itself and allowRoot is not set, or
// holds a NUL character. root must be an absolute folder ending with "/".
// Only the text is looked at: symbolic links are judged when a file is
// opened (uServedFile.h).
QString ResolveBelow(const QString& root, const QString& relative, bool allowRoot);

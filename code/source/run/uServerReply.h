#pragma once
// What the web server answers, decided apart from the HTTP layer so that the
// rules can be checked without a network.
#include <QByteArray>
#include <QString>

struct TServerReply {
  int Status = 200;
  QString ContentType;  // empty: no body, no content type
  QByteArray Body;      // used when File is empty
  QString File;         // when set, the file whose content is the body
};

// The full, normalised path of relative below root ("\" counts as "/", "."
// and ".." are resolved; a leading "/" means the root itself). Empty when the
// path leads out of root, or names root itself and allowRoot is not set, or
// holds a NUL character. root must be an absolute folder ending with "/".
QString ResolveBelow(const QString& root, const QString& relative, bool allowRoot);

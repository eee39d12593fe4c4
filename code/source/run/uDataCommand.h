#pragma once
// The data command: a running game reads and writes text files below its
// project's "WebFile/" folder by sending a JSON object in the request
// parameter "data":
//   "cmm"  0 read (also when missing), 1 write; other values do nothing
//   "ident" accepted, not used
//   "file" path relative to "WebFile/", subfolders allowed
//   "text" for a write: the complete new content of the file
// A file name that is absolute or leads out of "WebFile/" is refused (403),
// also when it does so through a symbolic link (or "WebFile" itself is one),
// as is every command while no project is open; nothing is read or written
// then. Malformed JSON gets 400, a failed write 500. A read of a missing file
// gets an empty 200 reply, which games take for "nothing saved yet".
// Writes replace the file in one rename, so concurrent writers never leave a
// mixed or half-written file: the last complete text wins.
#include <QByteArray>
#include <QString>

#include "run/uServerReply.h"

class TDataCommand {
 public:
  // projectDir: the open project's folder ending with "/", or empty.
  static TServerReply Run(const QByteArray& data, const QString& projectDir);

  static constexpr const char* kWebFileDir = "WebFile/";
};

#pragma once
// The program-wide copy buffer of the scene designer. A copy remembers the
// identifiers of the copied spirits, not a snapshot: pasting reads the
// sources' latest state through their class descriptions.
#include <QList>
#include <QString>

class TCopyCmm {
 public:
  enum : quint8 { ckNothing = 0, ckSpirits = 1 };

  TCopyCmm() = default;

  quint8 CopyKind = ckNothing;
  QList<int> CopyIDs;  // spirit IDs in layer order; resolved at paste time
  // Names the copy's block on the system clipboard: a block with this token
  // is this copy, pasted by ID; any other block came from elsewhere.
  QString Token;

  void Clear() {
    CopyKind = ckNothing;
    CopyIDs.clear();
    Token.clear();
  }
  bool HasSpirits() const { return CopyKind == ckSpirits && !CopyIDs.isEmpty(); }
};

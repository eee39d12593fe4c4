#pragma once
// Sets one option or event value ("Name=Value" lists of TKelUI, named by the
// class description) on one or many objects: the property list's option and
// event rows, and the jump to an event's code that names its handler.
#include "model/commands/uSceneCommand.h"

class TSetListValueCmd : public TRecordedCmd {
 public:
  enum TList { lvOption, lvEvent };
  // Objects whose value already equals `value` are left alone.
  TSetListValueCmd(TSceneDocument& doc, const QList<TKelUI*>& objects, TList list,
                   const QString& name, const QString& value);

 protected:
  void Perform(TKelProject& project) override;

 private:
  QList<TKelUI*> FObjects;
  TList FList;
  QString FName, FValue;
};

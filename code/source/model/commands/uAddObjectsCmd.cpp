/*
 * Commands that add objects to the scene. TAddSpiritsCmd creates each requested spirit and then
 * writes its values, options and events in turn; TAddLayerCmd asks the project for one new layer.
 */
#include "model/commands/uAddObjectsCmd.h"

#include "model/uKelLayer.h"
#include "model/uKelProject.h"
#include "model/uKelSpirit.h"

TAddSpiritsCmd::TAddSpiritsCmd(TSceneDocument& doc, const QList<TNewSpirit>& spirits,
                               const QString& text)
    : TRecordedCmd(doc, text.isEmpty() ? SceneCommandText(QStringLiteral("Undo_AddSpirits")) : text),
      FSpirits(spirits) {}

void TAddSpiritsCmd::Perform(TKelProject& project) {
  for (const TNewSpirit& wanted : FSpirits) {
    TKelSpirit* spirit = project.NewSpirit(wanted.SpiritType, wanted.Layer);
    // An unknown kind stops the whole command, and the spirits made before it stay in the record.
    if (!spirit) throw InvalidValueError(QStringLiteral("unknown spirit type"));
    for (const auto& [name, value] : wanted.Values) {
      try {
        // A rejected value also ends the command, while a refusal is only noted and the next value
        // is still written.
        if (WritePublishedProperty(spirit, name, value) == TSetPropResult::BadValue)
          throw InvalidValueError(name);
      } catch (const TKelRefusal& e) {
        NoteRefusal(e.Lines());
      }
    }
    for (const QString& entry : wanted.OptionValues)
      spirit->SetOptionValue(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    for (const QString& entry : wanted.EventValues)
      spirit->SetEventValue(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
  }
}

TAddLayerCmd::TAddLayerCmd(TSceneDocument& doc)
    : TRecordedCmd(doc, SceneCommandText(QStringLiteral("Undo_AddLayer"))) {}

void TAddLayerCmd::Perform(TKelProject& project) { project.NewLayer(); }

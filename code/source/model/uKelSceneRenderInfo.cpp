/*
 * Builds and writes the render JSON. Build reads the text font name and font file once, along with
 * the panel color, then adds one record per non-null spirit in the project's spirit table. Each
 * record has the ID and kind, plus fields chosen by the spirit's class. Write stores the result
 * under OutputDir() and reports any failure with a message that includes the writer's error text.
 */
#include "model/uKelSceneRenderInfo.h"

#include <QColor>
#include <QFontMetrics>

#include "model/uKelDraw.h"
#include "model/uKelProject.h"
#include "model/uKelSpiritKinds.h"
#include "shell/uAppContext.h"
#include "shell/uFileHelpers.h"
#include "shell/uMessages.h"
#include "shell/uProjectFolders.h"
#include "shell/uSettingLocal.h"

namespace {

using TJson = nlohmann::ordered_json;

// The relation values go out as stored (IDs, point codes, relative numbers), not resolved into
// positions.
void AddRelations(TJson& r, const TKelControl& c) {
  r["CoordParentID"] = c.CoordParentID();
  r["CoordParentPos"] = c.CoordParentPos();
  r["CoordSelfPos"] = c.CoordSelfPos();
  r["CoordRelaX"] = c.CoordRelaX();
  r["CoordRelaY"] = c.CoordRelaY();
  r["SizeCalcMode"] = c.SizeCalcMode();
  r["SizeParentID"] = c.SizeParentID();
  r["WidthCalcMode"] = c.WidthCalcMode();
  r["HeightCalcMode"] = c.HeightCalcMode();
  r["SizeRelaWidth"] = c.SizeRelaWidth();
  r["SizeRelaHeight"] = c.SizeRelaHeight();
}

void AddText(TJson& r, const TKelSpiritText& t) {
  r["AlignHorz"] = t.AlignHorz();
  r["AlignVert"] = t.AlignVert();
  r["WordWrap"] = t.WordWrap();
  r["AutoSize"] = t.AutoSize();
  r["FontColorA"] = t.FontColorA();
  r["LineSpace"] = t.LineSpace();
  // The browser measures with its own font engine; lines are placed with
  // the designer's metrics so that they start where the designer puts them.
  const QFontMetrics fm(KelDraw::KelTextFont(t.FontName(), t.FontSize(), t.FontBold() != 0, t.TextStyle()));
  // These are pixel metrics of the font the designer itself draws with, built from the spirit's
  // name, size, bold flag and style.
  r["Ascent"] = fm.ascent();
  r["LineHeight"] = fm.height();
  r["UnderlinePos"] = fm.underlinePos();
  r["StrikeOutPos"] = fm.strikeOutPos();
  r["LineWidth"] = fm.lineWidth();
}

TJson SpiritRecord(const TKelSpirit& spirit) {
  TJson r;
  r["ID"] = spirit.ID();
  r["Kind"] = spirit.SpiritType();
  // A panel's record stops here: it gets Transparent and none of the relation or text fields.
  if (const auto* panel = qobject_cast<const TKelSpiritPanel*>(&spirit)) {
    r["Transparent"] = panel->Transparent();
    return r;
  }
  if (const auto* control = qobject_cast<const TKelControl*>(&spirit)) AddRelations(r, *control);
  // A text spirit that is also a control gets both sets of fields; ordered_json keeps the keys in
  // the order they are added.
  if (const auto* text = qobject_cast<const TKelSpiritText*>(&spirit)) AddText(r, *text);
  return r;
}

}  // namespace

nlohmann::ordered_json TKelSceneRenderInfo::Build(const TKelProject& project) {
  TJson root;
  root["FontName"] = CurrentSpiritDefaults().TxtFontName.toStdString();
  // Without local settings the file name is an empty string, not a missing key.
  root["FontFile"] = App().Local ? App().Local->TxtFontFile().toStdString() : std::string();
  // Written as uppercase "#RRGGBB".
  root["PanelColor"] = QColor(KelDraw::ButtonFaceColor()).name(QColor::HexRgb).toUpper().toStdString();
  TJson spirits = TJson::array();
  for (const TKelSpirit* spirit : project.SpiritTable())
    if (spirit) spirits.push_back(SpiritRecord(*spirit));
  root["Spirits"] = std::move(spirits);
  return root;
}

bool TKelSceneRenderInfo::Write(const TKelProject& project) {
  const QString output = OutputDir();
  QString error;
  // An empty OutputDir skips the write and falls through to the error message; on a write failure
  // the error text from WriteJsonFile follows the message key.
  if (!output.isEmpty() && WriteJsonFile(Build(project), output + kFile, &error)) return true;
  ShowError({KelMsgText(QStringLiteral("Err_BuildJS_Render")), error});
  return false;
}

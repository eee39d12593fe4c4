/*
 * Builds the engine's four JSON documents from the project's layer, group and spirit tables and
 * writes each to the output folder. BuildAll runs the four Build methods in order. Each one shows
 * a wait or progress window and hands a builder to RunBuild. Builders that walk a table call a
 * step callback before each object; it records the current ID and advances the progress bar, so a
 * failure can be reported with that ID. Described values come from the class description's Output
 * lists; SpiritJson adds fixed keys chosen by spirit kind.
 */
#include "model/uKelSceneJson.h"

#include <QDir>
#include <QVariant>

#include "model/uKelGroup.h"
#include "model/uKelLayer.h"
#include "model/uKelProject.h"
#include "model/uKelSpirit.h"
#include "model/uKelSpiritKinds.h"
#include "model/uSettingSpirit.h"
#include "shell/uFileHelpers.h"
#include "shell/uMessages.h"
#include "shell/uSettingLanguage.h"

namespace {

using TJson = TKelSceneJson::TJson;

// The size is passed explicitly so every UTF-8 byte is copied, including any embedded NUL, into
// the string that the JSON library stores.
std::string Utf8(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  return std::string(bytes.constData(), size_t(bytes.size()));
}

// A described value as the integer the engine expects.
qint64 IntegerOf(const TKelUI& object, const QString& name, const QVariant& value) {
  // An invalid QVariant means the object has no property of that name. Integral types and Bool
  // convert directly (true gives 1); anything else, such as a QString "42", goes through
  // TryStrToInt, so "42" gives 42 and "abc" throws with the object's ID.
  if (!value.isValid())
    throw TSceneJsonError(object.ID(), QStringLiteral("no property %1").arg(name));
  switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
      return value.toLongLong();
    default:
      break;
  }
  int number = 0;
  if (TryStrToInt(value.toString(), &number)) return number;
  throw TSceneJsonError(object.ID(), QStringLiteral("%1 is not an integer").arg(name));
}

// An event or option value: empty gives `whenEmpty`, else it must be an integer.
qint64 ValueOrDefault(const TKelUI& object, const QString& name, const QString& value,
                      qint64 whenEmpty) {
  // An empty text gives the caller's default. OutputEvents passes the object's own ID, so an empty
  // event on object 7 is written as 7; OutputOptions passes 0.
  if (value.isEmpty()) return whenEmpty;
  int number = 0;
  if (TryStrToInt(value, &number)) return number;
  throw TSceneJsonError(object.ID(), QStringLiteral("%1 is not an integer").arg(name));
}

bool IsImageKind(int type) {
  return type == stImage || type == stMultiFrame || type == stNumber || type == st9Grid;
}

// The four image kinds share engine type 2; image text is 3, text 4 and panel 6. Any other kind is
// written as 0.
int ObjectTypeOf(int type) {
  if (IsImageKind(type)) return 2;
  switch (type) {
    case stImageText: return 3;
    case stText: return 4;
    case stPanel: return 6;
    default: return 0;
  }
}

// The wait window stays open for one build and closes also on failure.
class TWaitScope {
 public:
  // The destructor runs when RunBuild returns, so the wait window closes after any error message
  // has been shown and also after a successful write.
  ~TWaitScope() { CloseWait(); }
};

// Runs one build: the document is made in memory first, so a failed build
// writes nothing; the file replaces the old one in a single rename.
bool RunBuild(const QString& errorKey, const std::function<TJson(int& currentId)>& build,
              const QString& file, bool reportId) {
  TWaitScope wait;
  // The builder sets currentId: BuildProject sets it to the project ID, and the table builders set
  // it through the step callback. A TSceneJsonError replaces it with the ID it carries; any other
  // exception keeps the last object started.
  int currentId = 0;
  QString error;
  try {
    // The whole document exists in memory before WriteJsonFile is called, so an exception from the
    // builder means no write is attempted. A write that returns false falls through to the same
    // message.
    const TJson json = build(currentId);
    if (WriteJsonFile(json, file, &error)) return true;
  } catch (const TSceneJsonError& e) {
    currentId = e.ObjectID;
  } catch (const std::exception&) {
    // Reported below like any other failed build.
  }
  QString line = KelMsgText(errorKey);
  // For example, a failure on object 12 reports the message text followed by " ID:12". Without
  // reportId, the message carries no ID.
  if (reportId) line += QStringLiteral(" ID:") + QString::number(currentId);
  ShowError(QStringList{line});
  return false;
}

QString OutputFile(const QString& outputDir, const char* name) {
  return IncludeTrailingSlash(outputDir) + QString::fromLatin1(name);
}

}  // namespace

// Corners map to 1 to 4 and the centre to 5. Any other code falls back to 1, the same as left-top.
int TKelSceneJson::EnginePos(int designCode) {
  switch (designCode) {
    case rpLeftTop: return 1;
    case rpRightTop: return 2;
    case rpRightBottom: return 3;
    case rpLeftBottom: return 4;
    case rpCenter: return 5;
    default: return 1;  // the side centres have no engine code of their own
  }
}

// Each Output property is read from the object by its Name and stored under its ToName. Text
// values must exist. Booleans are normalised, so a stored 5 is written as 1. Entries of other data
// types are skipped. Without a class description, the result is empty and adds nothing.
TJson TKelSceneJson::OutputProperties(const TKelUI& object) {
  TJson result = TJson::object();
  const TSettSpir_Class* desc = object.ClassDesc();
  if (!desc) return result;
  for (const TSettSpir_Output_Property& entry : desc->Output.PropList) {
    // QObject::property takes a const char* name, hence the Latin-1 conversion.
    const QVariant value = object.property(entry.Name.toLatin1().constData());
    const std::string key = Utf8(entry.ToName);
    if (entry.DataType == sdtText) {
      if (!value.isValid())
        throw TSceneJsonError(object.ID(), QStringLiteral("no property %1").arg(entry.Name));
      result[key] = Utf8(value.toString());
    } else if (entry.DataType == sdtInteger) {
      result[key] = IntegerOf(object, entry.Name, value);
    } else if (entry.DataType == sdtBoolean) {
      result[key] = IntegerOf(object, entry.Name, value) != 0 ? 1 : 0;
    }
  }
  return result;
}

TJson TKelSceneJson::OutputEvents(const TKelUI& object) {
  TJson result = TJson::object();
  const TSettSpir_Class* desc = object.ClassDesc();
  if (!desc) return result;
  for (const TSettSpir_Output_Item& entry : desc->Output.EventList)
    result[Utf8(entry.ToName)] =
        ValueOrDefault(object, entry.Name, object.EventValue(entry.Name), object.ID());
  return result;
}

TJson TKelSceneJson::OutputOptions(const TKelUI& object) {
  TJson result = TJson::object();
  const TSettSpir_Class* desc = object.ClassDesc();
  if (!desc) return result;
  for (const TSettSpir_Output_Item& entry : desc->Output.OptiList)
    result[Utf8(entry.ToName)] =
        ValueOrDefault(object, entry.Name, object.OptionValue(entry.Name), 0);
  return result;
}

// Empty sections are left out entirely, so the key is absent rather than holding {}.
void TKelSceneJson::AddDescribedValues(TJson& target, const TKelUI& object) {
  TJson properties = OutputProperties(object);
  TJson events = OutputEvents(object);
  TJson options = OutputOptions(object);
  if (!properties.empty()) target["Property"] = std::move(properties);
  if (!events.empty()) target["Event"] = std::move(events);
  if (!options.empty()) target["Option"] = std::move(options);
}

TJson TKelSceneJson::ProjectJson(const TKelProject& project) {
  TJson result = TJson::object();
  AddDescribedValues(result, project);
  return result;
}

// The array keeps the table's positions: entry 0 is an empty placeholder and table slot i becomes
// entry i+1. Empty slots become {} and get no step call. An empty table gives an empty array with
// no placeholder.
TJson TKelSceneJson::LayerJson(const TKelProject& project, const TStep& step) {
  TJson list = TJson::array();
  const QList<TKelLayer*>& table = project.LayerTable();
  if (!table.isEmpty()) {
    list.push_back(TJson::object());  // index 0 stands for no layer
    for (TKelLayer* layer : table) {
      if (!layer) {
        list.push_back(TJson::object());
        continue;
      }
      if (step) step(layer->ID());
      TJson element = TJson::object();
      AddDescribedValues(element, *layer);
      TJson ids = TJson::array();
      // The layer's spirit IDs, in the order Spirits() returns them.
      for (const TKelControl* spirit : layer->Spirits()) ids.push_back(spirit->ID());
      element["ObjectList"] = std::move(ids);
      list.push_back(std::move(element));
    }
  }
  TJson result = TJson::object();
  result["LayerList"] = std::move(list);
  return result;
}

// Unlike the layer list, empty slots are skipped and there is no placeholder. Only properties are
// written, placed directly in the element next to ObjectList rather than under "Property".
TJson TKelSceneJson::GroupJson(const TKelProject& project, const TStep& step) {
  TJson list = TJson::array();
  for (TKelGroup* group : project.GroupTable()) {
    if (!group) continue;
    if (step) step(group->ID());
    TJson element = OutputProperties(*group);
    TJson ids = TJson::array();
    for (const TKelControl* spirit : group->Spirits()) ids.push_back(spirit->ID());
    element["ObjectList"] = std::move(ids);
    list.push_back(std::move(element));
  }
  TJson result = TJson::object();
  result["GroupList"] = std::move(list);
  return result;
}

TJson TKelSceneJson::SpiritJson(const TKelSpirit& spirit) {
  const int type = spirit.SpiritType();
  // For a spirit that is not a TKelControl, the layer, group, coordinate, canclick and visbale
  // keys are all left out.
  const auto* control = qobject_cast<const TKelControl*>(&spirit);
  const bool isPanel = type == stPanel;

  TJson p = TJson::object();
  p["ObjectID"] = spirit.ID();
  p["ObjectType"] = ObjectTypeOf(type);
  p["ObjectName"] = Utf8(spirit.Name());
  p["Left"] = spirit.X();
  p["Top"] = spirit.Y();
  p["Width"] = spirit.Width();
  p["Height"] = spirit.Height();
  if (control) {
    p["BelongLayerID"] = control->BelongLayerID();
    p["IndexOfLayer"] = control->IndexOfLayer();
  }
  if (const auto* image = qobject_cast<const TKelSpiritImage*>(&spirit)) {
    const auto* number = qobject_cast<const TKelSpiritNumber*>(&spirit);
    const auto* multi = qobject_cast<const TKelSpiritMultiFrame*>(&spirit);
    const auto* grid = qobject_cast<const TKelSpirit9Grid*>(&spirit);
    // Number spirits get FrameStyle 1 and FrameIndex 1, and their frame text. Multi-frame spirits
    // give their own frame; other image kinds get 0. The 9-grid edges are non-zero only for 9Grid
    // spirits, and VoiceFileID is always 0.
    p["ImageFileID"] = image->ImgResID();
    p["FrameStyle"] = number ? 1 : 0;
    p["FrameIndex"] = number ? 1 : multi ? multi->Frame() : 0;
    p["TextFrames"] = number ? Utf8(number->FrameText()) : std::string();
    p["L9"] = grid ? grid->LeftEdge() : 0;
    p["T9"] = grid ? grid->TopEdge() : 0;
    p["R9"] = grid ? grid->RightEdge() : 0;
    p["B9"] = grid ? grid->BottomEdge() : 0;
    p["VoiceFileID"] = 0;
  }
  // The image-text check comes first; the text keys are written only when that cast fails.
  if (const auto* imageText = qobject_cast<const TKelSpiritImageText*>(&spirit)) {
    p["GameTxtID"] = imageText->TxtResID();
    p["GameTxtStyle"] = imageText->TextStyle();
  } else if (const auto* text = qobject_cast<const TKelSpiritText*>(&spirit)) {
    p["Text"] = Utf8(text->Text());
    p["FontSize"] = text->FontSize();
    p["FontBold"] = text->FontBold();
    p["FontColorR"] = text->FontColorR();
    p["FontColorG"] = text->FontColorG();
    p["FontColorB"] = text->FontColorB();
    p["FontColor"] = Utf8(text->FontColorStr());
    p["BackColorR"] = text->BackColorR();
    p["BackColorG"] = text->BackColorG();
    p["BackColorB"] = text->BackColorB();
    p["BackColorA"] = text->BackColorA();
    p["BackColor"] = Utf8(text->BackColorStr());
    p["GameTxtStyle"] = text->TextStyle();
    p["LineSpace"] = text->LineSpace();
  }
  if (control) p["GroupID"] = control->BelongGroupID();
  p["TimerInterval"] = spirit.TimerInterval();
  p["Data"] = Utf8(spirit.Data());
  if (const auto* panel = qobject_cast<const TKelSpiritPanel*>(&spirit)) {
    // The engine's alignment numbering is the designer's plus one, so Align 0 is written as 1.
    p["Align"] = panel->Align() + 1;
    p["SizeStyle"] = panel->SizeMode();
    p["Size"] = panel->Size();
  }
  // Panels get neither Parent nor the coordinate keys; every other kind gets Parent 0.
  if (!isPanel) p["Parent"] = 0;
  if (control && !isPanel) {
    p["OriginID"] = control->CoordParentID();
    p["OriginPos"] = EnginePos(control->CoordParentPos());
    p["SelfPos"] = EnginePos(control->CoordSelfPos());
    p["offX"] = control->CoordRelaX();
    p["offY"] = control->CoordRelaY();
  }

  TJson element = TJson::object();
  element["Property"] = std::move(p);
  TJson events = OutputEvents(spirit);
  if (!events.empty()) element["Event"] = std::move(events);
  TJson options = OutputOptions(spirit);
  // These two keys are set after the described options, so they replace any described option with
  // the same ToName. They also make Option appear for controls whose class description lists no
  // options.
  if (control && !isPanel) {
    options["canclick"] = control->CanClick();
    options["visbale"] = control->IsVisible();  // the engine spells the key so
  }
  if (!options.empty()) element["Option"] = std::move(options);
  return element;
}

// Uses the same placeholder and slot layout as LayerJson: entry 0 is empty and slot i is entry
// i+1.
TJson TKelSceneJson::ObjectJson(const TKelProject& project, const TStep& step) {
  TJson list = TJson::array();
  const QList<TKelSpirit*>& table = project.SpiritTable();
  if (!table.isEmpty()) {
    list.push_back(TJson::object());  // index 0 stands for no object
    for (TKelSpirit* spirit : table) {
      if (!spirit) {
        list.push_back(TJson::object());
        continue;
      }
      if (step) step(spirit->ID());
      list.push_back(SpiritJson(*spirit));
    }
  }
  TJson result = TJson::object();
  result["ObjectList"] = std::move(list);
  return result;
}

bool TKelSceneJson::BuildProject(const TKelProject& project, const QString& outputDir) {
  ShowWaiting(KelMsgText(QStringLiteral("Wait_BuildJS_Project")));
  return RunBuild(
      QStringLiteral("Err_BuildJS_Project"),
      [&](int& currentId) {
        // The ID is recorded, but BuildProject passes reportId false, so it never appears in the
        // message.
        currentId = project.ID();
        return ProjectJson(project);
      },
      OutputFile(outputDir, kProjectFile), false);
}

namespace {
// The progress steps of one table build, remembering the object being built.
TKelSceneJson::TStep ProgressStep(const QString& text, int& currentId) {
  // currentId refers to RunBuild's local variable, which lives for the whole builder call. Each
  // existing object advances the progress bar by one step.
  return [text, &currentId](int id) {
    currentId = id;
    StepProgress(text + QStringLiteral(" ID:") + QString::number(id), 1);
  };
}
}  // namespace

bool TKelSceneJson::BuildLayers(const TKelProject& project, const QString& outputDir) {
  const QString text = KelMsgText(QStringLiteral("Wait_BuildJS_Layer"));
  // The progress range counts every table slot, including empty ones, while steps come only for
  // existing layers.
  ShowProgress(text, project.LayerTable().size());
  return RunBuild(
      QStringLiteral("Err_BuildJS_Layer"),
      [&](int& currentId) { return LayerJson(project, ProgressStep(text, currentId)); },
      OutputFile(outputDir, kLayerFile), true);
}

bool TKelSceneJson::BuildGroups(const TKelProject& project, const QString& outputDir) {
  const QString text = KelMsgText(QStringLiteral("Wait_BuildJS_Group"));
  ShowProgress(text, project.GroupTable().size());
  return RunBuild(
      QStringLiteral("Err_BuildJS_Group"),
      [&](int& currentId) { return GroupJson(project, ProgressStep(text, currentId)); },
      OutputFile(outputDir, kGroupFile), true);
}

bool TKelSceneJson::BuildObjects(const TKelProject& project, const QString& outputDir) {
  const QString text = KelMsgText(QStringLiteral("Wait_BuildJS_Spirit"));
  ShowProgress(text, project.SpiritTable().size());
  return RunBuild(
      QStringLiteral("Err_BuildJS_Spirit"),
      [&](int& currentId) { return ObjectJson(project, ProgressStep(text, currentId)); },
      OutputFile(outputDir, kObjectFile), true);
}

// The builds short-circuit. Files written before a failure stay in place, and later builds are not
// attempted.
bool TKelSceneJson::BuildAll(const TKelProject& project, const QString& outputDir) {
  return BuildProject(project, outputDir) && BuildLayers(project, outputDir) &&
         BuildGroups(project, outputDir) && BuildObjects(project, outputDir);
}

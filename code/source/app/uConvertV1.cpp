/*
 * Converts a project of the first format, whose data is the JSON files under "output/", into the
 * XML files of a "save/" folder. ConvertV1Project makes a staging folder inside the project and
 * runs Converter's steps in turn: images, voices, texts, project, layers. Only when all of them
 * succeed is the staging folder renamed to "save". Each step reads JSON through ReadJson and the
 * lenient readers IntOf, TextOf and Sub, builds a TXmlTree and writes it with Save. Missing or
 * malformed input makes a step return false; Save, and an unreadable project or layer file, throw
 * ConvertFailure. Either way one error message ends the conversion.
 */
#include "app/uConvertV1.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

#include "shell/uAppContext.h"
#include "shell/uBusyHooks.h"
#include "shell/uFileHelpers.h"
#include "shell/uMessages.h"
#include "shell/uSettingLanguage.h"
#include "shell/uSettingVersion.h"
#include "shell/uXmlTree.h"

namespace {

using json = nlohmann::json;

// Prefix of the staging folder's name; QTemporaryDir replaces the XXXXXX after it with a unique
// suffix.
const char kStagingName[] = ".save-converting";

// A read, parse or write error of a step; ends the conversion with a report.
struct ConvertFailure {
  QString message;
};

// Treats a non-object and an empty object alike. ResourceList still writes a bare ID for such
// entries, while Layers skips them.
bool IsEmptyItem(const json& item) { return !item.is_object() || item.empty(); }

// Reads a number whatever JSON type holds it, and gives 0 when it is absent or unreadable. For
// example, 3.9 gives 3, true gives 1, " 42 " gives 42 and "4x" gives 0.
int IntOf(const json& obj, const char* key) {
  if (!obj.is_object()) return 0;
  auto it = obj.find(key);
  if (it == obj.end()) return 0;
  const json& v = *it;
  if (v.is_number_integer()) return int(v.get<long long>());
  if (v.is_number_float()) return int(v.get<double>());
  if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
  if (v.is_string()) {
    bool ok = false;
    int n = QString::fromStdString(v.get<std::string>()).trimmed().toInt(&ok);
    return ok ? n : 0;
  }
  return 0;
}

bool Has(const json& obj, const char* key) { return obj.is_object() && obj.contains(key); }

// The text counterpart of IntOf. Null and absent values give an empty string, booleans give "1" or
// "0", numbers print through QString::number, and arrays and objects give their JSON dump.
QString TextOf(const json& obj, const char* key) {
  if (!obj.is_object()) return QString();
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) return QString();
  if (it->is_string()) return QString::fromStdString(it->get<std::string>());
  if (it->is_number_float()) return QString::number(it->get<double>());
  if (it->is_number()) return QString::number(it->get<long long>());
  if (it->is_boolean()) return it->get<bool>() ? QStringLiteral("1") : QStringLiteral("0");
  return QString::fromStdString(it->dump());
}

// A missing key or a non-object gives a reference to one static null. Chained calls such as
// Sub(Sub(doc, "a"), "b") therefore never throw, and the reference outlives the call.
const json& Sub(const json& obj, const char* key) {
  static const json kNull;
  if (!obj.is_object()) return kNull;
  auto it = obj.find(key);
  return it == obj.end() ? kNull : *it;
}

// Wraps any int into 0..255, negatives included: -1 gives 255 and 300 gives 44. Red goes in the
// low byte, so (255,0,0) gives 255 and (0,0,255) gives 16711680.
int Byte(int v) { return ((v % 256) + 256) % 256; }
int ColourNumber(int r, int g, int b) { return Byte(r) + 256 * Byte(g) + 65536 * Byte(b); }

// Old reference-point numbers to the current ones; other values fall back
// to 0, the value written when the key is absent.
int MapPosition(int old) {
  switch (old) {
    case 1: return 0;
    case 2: return 6;
    case 3: return 8;
    case 4: return 2;
    case 5: return 4;
    default: return 0;
  }
}
// Old values 1 to 4 become 0 to 3; any other value, 0 included, becomes 0.
int MapAlign(int old) { return (old >= 1 && old <= 4) ? old - 1 : 0; }

// Reads an old JSON file; false when it is missing (*missing set) or unreadable.
bool ReadJson(const QString& path, json& out, bool* missing) {
  *missing = !QFileInfo(path).isFile();
  // *missing is set first so that callers can tell an absent file from one that exists but cannot
  // be read. Project and Layers treat the two differently.
  if (*missing) return false;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray data = f.readAll();
  // Parses with exceptions turned off; malformed text yields a discarded value, so the function
  // returns false instead of throwing.
  out = json::parse(data.constBegin(), data.constEnd(), nullptr, false);
  return !out.is_discarded();
}

// Holds the project folder to read from (with a trailing slash) and the staging folder to write
// into. The steps share no other state, and none reads another step's output.
class Converter {
 public:
  Converter(const QString& folder, const QString& staging)
      : FFolder(folder), FStaging(staging) {}

  bool Images();
  bool Voices();
  bool Texts();
  bool Project();
  bool Layers();

 private:
  TXmlTree NewDocument(const QString& rootName) const;
  bool Save(const TXmlTree& doc, const QString& fileName);
  // The waiting text is the step's message followed by "id:" and the number being converted.
  void Wait(const QString& key, int id) { SetWaitingText(GetMsg(key) + "id:" + QString::number(id)); }
  bool ReadList(const QString& file, const char* key, json& list);
  bool ResourceList(const QString& assetsSub, const QString& jsonFile, const char* listKey,
                    const QString& waitKey, const QString& rootName, const QString& itemName,
                    const QString& xmlFile,
                    const std::function<void(TXmlTree&, const json&)>& fill);

  QString FFolder;
  QString FStaging;
};

// Every written file's root carries the program version (empty when no version object exists) and
// the current time.
TXmlTree Converter::NewDocument(const QString& rootName) const {
  TXmlTree root(rootName);
  root.Set("SoftVersion", App().Version ? App().Version->GetVersion() : QString());
  root.Set("OpenTime", NowText());
  return root;
}

// Creates the staging folder on demand. Failing to create it or to write the file throws, so Save
// returns only true.
bool Converter::Save(const TXmlTree& doc, const QString& fileName) {
  if (!QDir().mkpath(FStaging)) throw ConvertFailure{FStaging};
  if (!WriteXmlTree(doc, FStaging + fileName)) throw ConvertFailure{FStaging + fileName};
  return true;
}

// Returns false for a missing or unreadable file and for a document without an array under `key`.
// Unlike Project and Layers, an unreadable list does not throw here.
bool Converter::ReadList(const QString& file, const char* key, json& list) {
  json doc;
  bool missing = false;
  if (!ReadJson(FFolder + "output/" + file, doc, &missing)) return false;
  if (!doc.is_object() || !doc.contains(key) || !doc[key].is_array()) return false;
  list = doc[key];
  return true;
}

bool Converter::ResourceList(const QString& assetsSub, const QString& jsonFile,
                             const char* listKey, const QString& waitKey,
                             const QString& rootName, const QString& itemName,
                             const QString& xmlFile,
                             const std::function<void(TXmlTree&, const json&)>& fill) {
  // A step with an assets folder fails when that folder is missing; texts pass an empty path and
  // skip the check.
  if (!assetsSub.isEmpty() && !QFileInfo(FFolder + assetsSub).isDir()) return false;
  json list;
  if (!ReadList(jsonFile, listKey, list)) return false;
  if (list.size() <= 1) return true;  // only the placeholder: nothing to write
  TXmlTree root = NewDocument(rootName);
  // Slot 0 is skipped and entry n becomes ID n, so IDs keep their old positions. A list of four
  // entries writes IDs 1 to 3, and empty entries get only their ID.
  for (size_t n = 1; n < list.size(); ++n) {
    Wait(waitKey, int(n));
    TXmlTree& item = root.Add(itemName).Set("ID", int(n));
    if (!IsEmptyItem(list[n])) fill(item, list[n]);
  }
  return Save(root, xmlFile);
}

bool Converter::Images() {
  return ResourceList("assets/bmp/", "quolvex_Image.json", "ImageFileList",
                      "Wait_Version1To2_ResImage", "ImageResList", "ImageRes", "ResImage.xml",
                      [](TXmlTree& e, const json& old) {
                        // The name is the file name without its last extension: "hero.run.png"
                        // gives "hero.run".
                        const QString file = TextOf(old, "bmp");
                        e.Set("ImageFile", file);
                        e.Set("Name", QFileInfo(file).completeBaseName());
                        e.Set("ImageWidth", IntOf(old, "w_all"));
                        e.Set("ImageHeight", IntOf(old, "h_all"));
                        e.Set("HorzFrameCount", IntOf(old, "w"));
                        e.Set("VertFrameCount", IntOf(old, "h"));
                        e.Set("TotalFrameCount", IntOf(old, "frame_all"));
                        e.Set("ImageContent", QString());
                        e.Set("Description", QString());
                      });
}

bool Converter::Voices() {
  return ResourceList("assets/wav/", "quolvex_Voice.json", "VoiceFileList",
                      "Wait_Version1To2_ResVoice", "VoiceResList", "VoiceRes", "ResVoice.xml",
                      [](TXmlTree& e, const json& old) {
                        const QString file = TextOf(old, "file");
                        e.Set("VoiceFile", file);
                        e.Set("Name", QFileInfo(file).completeBaseName());
                        e.Set("Description", QString());
                      });
}

bool Converter::Texts() {
  return ResourceList(QString(), "quolvex_GameTxt.json", "GameTxtList",
                      "Wait_Version1To2_ResText", "TextResList", "TextRes", "ResText.xml",
                      [](TXmlTree& e, const json& old) {
                        // An entry with empty text keeps only its ID, like an empty item.
                        if (TextOf(old, "Text").isEmpty()) return;
                        e.Set("Text", TextOf(old, "Text"));
                        e.Set("FontSize", IntOf(old, "Size"));
                        e.Set("FontBold", IntOf(old, "Bold"));
                        e.Set("FontColor", ColourNumber(IntOf(old, "ColorR"),
                                                                 IntOf(old, "ColorG"),
                                                                 IntOf(old, "ColorB")));
                        e.Set("FontColorA", 255);
                        // 16777215 is ColourNumber(255,255,255), paired with alpha 0.
                        e.Set("BackColor", 16777215);
                        e.Set("BackColorA", 0);
                        e.Set("Name", QString());
                        e.Set("Description", QString());
                      });
}

void AddNameValue(TXmlTree& list, const QString& tag, const QString& name, const QString& value) {
  list.Add(tag).Set("Name", name).Set("Value", value);
}

bool Converter::Project() {
  json doc;
  bool missing = false;
  // An absent project file makes the step return false, so the caller reports a general failure
  // for the folder; an unreadable one throws with its own path.
  if (!ReadJson(FFolder + "output/quolvex_Project.json", doc, &missing)) {
    if (missing) return false;
    throw ConvertFailure{FFolder + "output/quolvex_Project.json"};
  }
  Wait("Wait_Version1To2_Project", 0);
  const json& prop = Sub(doc, "Property");
  const json& opt = Sub(doc, "Option");
  TXmlTree root = NewDocument("Project");
  TXmlTree& props = root.Add("PropertyList");
  // Pairs of new property name and old key. Every pair is written, with an empty value when the
  // old key is absent.
  static const char* const kProps[][2] = {
      {"Name", "ProjectName"},         {"SceneWidth", "GameSceneWidth"},
      {"SceneHeight", "GameSceneHeight"}, {"ScreenWidth", "ScreenWidth"},
      {"ScreenHeight", "ScreenHeight"}, {"WebTitle", "title"},
      {"TcpIP", "TcpIP"},              {"TcpPort", "TcpPort"},
      {"Http", "Http"}};
  for (const auto& p : kProps) AddNameValue(props, "Property", p[0], TextOf(prop, p[1]));
  TXmlTree& opts = root.Add("OptionList");
  // Options are written as numbers, 0 when absent.
  for (const char* name : {"fps", "tag", "tag1", "tag2", "tag3", "showmodel"})
    AddNameValue(opts, "Option", name, QString::number(IntOf(opt, name)));
  return Save(root, "Project.xml");
}

// The frame count an old image kept in "assets/bmp/<id>.txt" as frame_all=N.
int OldFrameCount(const QString& folder, int imageId) {
  QFile f(folder + "assets/bmp/" + QString::number(imageId) + ".txt");
  // Returns -1 when the file cannot be opened, has no "frame_all" line, or its value is not a
  // number. The key is compared whole after trimming, so "xframe_all=3" does not count.
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return -1;
  while (!f.atEnd()) {
    const QString line = QString::fromLocal8Bit(f.readLine()).trimmed();
    const int eq = line.indexOf('=');
    if (eq > 0 && line.left(eq).trimmed() == "frame_all") {
      bool ok = false;
      const int n = line.mid(eq + 1).trimmed().toInt(&ok);
      return ok ? n : -1;
    }
  }
  return -1;
}

// Old type 2 is split by tests in priority order. Any positive nine-slice edge gives 5, FrameStyle
// 1 gives 4, two or more frames in the image's side file give 3, and otherwise 0. Old types 3, 4
// and 6 map to 2, 1 and 6. Any other type gives -1, and Layers then skips the object.
int NewSpiritType(const QString& folder, int oldType, const json& prop) {
  switch (oldType) {
    case 2:
      if (IntOf(prop, "L9") > 0 || IntOf(prop, "T9") > 0 || IntOf(prop, "R9") > 0 ||
          IntOf(prop, "B9") > 0)
        return 5;
      if (IntOf(prop, "FrameStyle") == 1) return 4;
      if (OldFrameCount(folder, IntOf(prop, "ImageFileID")) >= 2) return 3;
      return 0;
    case 3: return 2;
    case 4: return 1;
    case 6: return 6;
    default: return -1;
  }
}

// Writes one spirit with its property, option and event lists, where the properties depend on
// `type`. Type 6 gets the layout properties (Align, SizeMode, Size) instead of visibility flags,
// coordinates, options and events.
void AddSpirit(TXmlTree& spirits, int layerId, int id, int index, int type, const json& prop,
               const json& opt, const json& event) {
  TXmlTree& spirit = spirits.Add("Spirit");
  TXmlTree& props = spirit.Add("PropertyList");
  auto put = [&](const QString& name, const QString& value) {
    AddNameValue(props, "Property", name, value);
  };
  auto num = [&](const QString& name, int value) { put(name, QString::number(value)); };
  auto copy = [&](const QString& name, const char* oldKey) { num(name, IntOf(prop, oldKey)); };

  num("SpiritType", type);
  num("ID", id);
  put("Name", TextOf(prop, "ObjectName"));
  switch (type) {
    case 0:
      copy("ImgResID", "ImageFileID");
      break;
    case 1:
      copy("FontSize", "FontSize");
      copy("FontBold", "FontBold");
      num("FontColor", ColourNumber(IntOf(prop, "FontColorR"), IntOf(prop, "FontColorG"),
                                    IntOf(prop, "FontColorB")));
      num("FontColorA", 255);
      num("BackColor", ColourNumber(IntOf(prop, "BackColorR"), IntOf(prop, "BackColorG"),
                                    IntOf(prop, "BackColorB")));
      copy("BackColorA", "BackColorA");
      num("AutoSize", 1);
      copy("TextStyle", "GameTxtStyle");
      num("WordWrap", 0);
      num("LineSpace", 0);
      num("AlignHorz", 0);
      num("AlignVert", 0);
      put("Text", TextOf(prop, "Text"));
      break;
    case 2:
      num("AutoSize", 1);
      copy("TextStyle", "GameTxtStyle");
      num("WordWrap", 0);
      num("LineSpace", 0);
      num("AlignHorz", 0);
      num("AlignVert", 0);
      copy("TxtResID", "GameTxtID");
      break;
    case 3:
      copy("Frame", "FrameIndex");
      copy("ImgResID", "ImageFileID");
      break;
    case 4:
      put("FrameText", TextOf(prop, "TextFrames"));
      copy("ImgResID", "ImageFileID");
      break;
    case 5:
      copy("LeftEdge", "L9");
      copy("TopEdge", "T9");
      copy("RightEdge", "R9");
      copy("BottomEdge", "B9");
      copy("ImgResID", "ImageFileID");
      break;
    default:
      break;
  }
  copy("X", "Left");
  copy("Y", "Top");
  copy("Width", "Width");
  copy("Height", "Height");
  num("BelongLayerID", layerId);
  num("IndexOfLayer", index);
  copy("BelongGroupID", "GroupID");
  const bool panel = type == 6;
  if (!panel) {
    num("IsVisible", IntOf(opt, "visbale"));  // spelled so in the old files
    num("CanClick", IntOf(opt, "canclick"));
    num("CanDragSize", 0);
  } else {
    num("IsVisible", 1);
  }
  copy("TimerInterval", "TimerInterval");
  copy("Data", "Data");
  put("Description", QString());
  if (!panel) {
    num("CoordParentID", Has(prop, "OriginID") ? IntOf(prop, "OriginID") : 0);
    num("CoordParentPos", Has(prop, "OriginPos") ? MapPosition(IntOf(prop, "OriginPos")) : 0);
    num("CoordSelfPos", Has(prop, "SelfPos") ? MapPosition(IntOf(prop, "SelfPos")) : 0);
    // Without the old offsets the relative position falls back to the absolute one: a spirit at
    // Left 40 with no offX gets CoordRelaX 40.
    num("CoordRelaX", Has(prop, "offX") ? IntOf(prop, "offX") : IntOf(prop, "Left"));
    num("CoordRelaY", Has(prop, "offY") ? IntOf(prop, "offY") : IntOf(prop, "Top"));
    num("SizeCalcMode", 0);
    num("SizeParentID", 0);
    num("WidthCalcMode", 0);
    // The relative size starts as the absolute size, matching the calculation modes of 0 written
    // beside it.
    copy("SizeRelaWidth", "Width");
    num("HeightCalcMode", 0);
    copy("SizeRelaHeight", "Height");
  } else {
    num("Align", MapAlign(IntOf(prop, "Align")));
    copy("SizeMode", "SizeStyle");
    copy("Size", "Size");
    num("Transparent", 0);
  }

  TXmlTree& opts = spirit.Add("OptionList");
  TXmlTree& events = spirit.Add("EventList");
  // Panels leave here with their option and event lists present but empty.
  if (panel) return;
  for (const char* name : {"tag", "tag1", "tag2", "tag3", "vx", "vy", "vw", "vh"})
    AddNameValue(opts, "Option", name, QString::number(IntOf(opt, name)));
  static const char* const kEvents[][2] = {{"MouseDown", "mousedown"},
                                           {"MouseUp", "mouseup"},
                                           {"MouseMove", "mousemove"},
                                           {"OnTimer", "ontimer"}};
  for (const auto& e : kEvents)
    AddNameValue(events, "Event", e[0], QString::number(IntOf(event, e[1])));
}

// Both old files must exist (else false) and be readable (else throws). Each non-empty layer n,
// from slot 1, becomes one file named with n padded to five digits: layer 7 gives
// "Layer00007.xml". The file holds the layer's objects in the order its ObjectList names them. The
// layer's ID is n.
bool Converter::Layers() {
  json layers;
  json objects;
  bool missingLayers = false;
  bool missingObjects = false;
  json layerDoc;
  json objectDoc;
  const bool layersRead = ReadJson(FFolder + "output/quolvex_Layer.json", layerDoc, &missingLayers);
  const bool objectsRead =
      ReadJson(FFolder + "output/quolvex_Object.json", objectDoc, &missingObjects);
  // The missing-file check comes first, so an absent file fails softly even when the other file
  // cannot be read.
  if (missingLayers || missingObjects) return false;
  if (!layersRead || !objectsRead) throw ConvertFailure{FFolder + "output/"};
  layers = Sub(layerDoc, "LayerList");
  objects = Sub(objectDoc, "ObjectList");
  if (!layers.is_array()) return false;

  int written = 0;
  for (size_t n = 1; n < layers.size(); ++n) {
    const json& layer = layers[n];
    if (IsEmptyItem(layer)) continue;
    Wait("Wait_Version1To2_Layer", int(n));
    TXmlTree root = NewDocument("Layer");
    TXmlTree& props = root.Add("PropertyList");
    AddNameValue(props, "Property", "ID", QString::number(n));
    AddNameValue(props, "Property", "Name", TextOf(Sub(layer, "Property"), "LayerName"));
    AddNameValue(props, "Property", "Description", QString());
    root.Add("OptionList");
    root.Add("EventList");
    TXmlTree& spirits = root.Add("SpiritList");

    int index = 0;
    const json& members = Sub(layer, "ObjectList");
    if (members.is_array()) {
      for (const json& member : members) {
        // A member ID may be a number or a numeric string; anything else parses as 0, which the
        // range check below drops.
        const int m = member.is_number() ? member.get<int>()
                                         : QString::fromStdString(member.is_string()
                                                                      ? member.get<std::string>()
                                                                      : std::string())
                                               .toInt();
        // IDs outside 1..size-1, empty objects and objects of an unknown type are skipped without
        // failing the layer. `index` counts only the spirits written, starting at 1.
        if (m < 1 || !objects.is_array() || size_t(m) >= objects.size()) continue;
        const json& object = objects[size_t(m)];
        if (IsEmptyItem(object)) continue;
        const json& prop = Sub(object, "Property");
        const int type = NewSpiritType(FFolder, IntOf(prop, "ObjectType"), prop);
        if (type < 0) continue;
        SetWaitingText(GetMsg("Wait_Version1To2_Spirit") + "id:" + QString::number(m));
        // The spirit keeps its old object ID m, and the layer number n becomes its BelongLayerID.
        AddSpirit(spirits, int(n), m, ++index, type, prop, Sub(object, "Option"),
                  Sub(object, "Event"));
      }
    }
    Save(root, QString("Layer%1.xml").arg(n, 5, 10, QChar('0')));
    ++written;
  }
  // A conversion in which every layer slot is empty writes no layer file and fails.
  return written > 0;
}

}  // namespace

bool ConvertV1Project(const QString& folderIn) {
  QString folder = folderIn;
  if (!folder.endsWith('/')) folder += '/';
  // A folder that already has "save" counts as converted, and nothing in it is touched.
  if (QFileInfo(folder + "save").isDir()) return true;

  TWindowsDisabled disabled;
  ShowWaiting(GetMsg("Wait_Version1To2_ResImage"));
  // The files are written into a folder made for this attempt alone, under a
  // name no entry had before. Clean-up removes only that folder, with the
  // files written into it: no other entry of the project (a link above all,
  // or the leftovers of an earlier attempt) is touched or followed.
  QTemporaryDir stagingDir(folder + kStagingName + "-XXXXXX");
  const QString staging = stagingDir.path() + "/";
  bool ok = false;
  try {
    // An invalid temporary folder is reported under its prefix, since it has no name of its own.
    if (!stagingDir.isValid()) throw ConvertFailure{folder + kStagingName};
    Converter c(folder, staging);
    ok = c.Images();
    if (ok) { SetWaitingText(GetMsg("Wait_Version1To2_ResVoice")); ok = c.Voices(); }
    if (ok) { SetWaitingText(GetMsg("Wait_Version1To2_ResText")); ok = c.Texts(); }
    if (ok) { SetWaitingText(GetMsg("Wait_Version1To2_Project")); ok = c.Project(); }
    if (ok) { SetWaitingText(GetMsg("Wait_Version1To2_Layer")); ok = c.Layers(); }
    if (ok) {
      // "save" appears only after every step has written its files into staging. A failed rename
      // is thrown so that its target path is reported.
      ok = QDir().rename(stagingDir.path(), folder + "save");
      if (!ok) throw ConvertFailure{folder + "save"};
    } else {
      ShowError({GetMsg("OpenPrjFail_Version1"), folder});
    }
  } catch (const ConvertFailure& f) {
    ok = false;
    ShowError({GetMsg("OpenPrjFail_Version1"), f.message});
  } catch (const std::exception& e) {
    ok = false;
    ShowError({GetMsg("OpenPrjFail_Version1"), QString::fromUtf8(e.what())});
  }
  CloseWait();
  return ok;  // a staging folder still there (the attempt failed) goes with stagingDir
}

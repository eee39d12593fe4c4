#pragma once
// The render file "output/quolvex_Render.json": what the browser runtime
// needs to draw the scene as the designer does, beyond the engine's four
// scene files (which carry neither text alignment, wrapping, font name,
// text alpha, panel transparency, nor the full position and size relations).
// The runtime fetches it at start and does without it when it is missing.
//
//   {
//     "FontName": "DejaVu Sans",   the font of every text spirit
//     "FontFile": "",              its file below the program's "System/", if any
//     "PanelColor": "#EFEFEF",     the body of an opaque panel
//     "Spirits": [                 one record per spirit, in ID order
//       { "ID": 3, "Kind": 1,      the spirit and its kind (designer's code 0..6)
//         "CoordParentID", "CoordParentPos", "CoordSelfPos", "CoordRelaX",
//         "CoordRelaY", "SizeCalcMode", "SizeParentID", "WidthCalcMode",
//         "HeightCalcMode", "SizeRelaWidth", "SizeRelaHeight"   (all but panels)
//         text kinds: "AlignHorz", "AlignVert", "WordWrap", "AutoSize",
//           "FontColorA", "LineSpace", and the designer's font metrics in
//           pixels "Ascent", "LineHeight", "UnderlinePos", "StrikeOutPos",
//           "LineWidth"
//         panels: "Transparent" }
//     ]
//   }
#include <QString>
#include <nlohmann/json.hpp>

class TKelProject;

class TKelSceneRenderInfo {
 public:
  static constexpr const char* kFile = "quolvex_Render.json";

  static nlohmann::ordered_json Build(const TKelProject& project);
  // Writes the file into the open project's "output/"; a failure is
  // reported with "Err_BuildJS_Render" and leaves the previous file as it was.
  static bool Write(const TKelProject& project);
};

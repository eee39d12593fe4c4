#pragma once
// The build stamp "output/quolvex_Stamp.json": written after every complete
// build, so that a game page open in the browser (served by the studio)
// sees that it changed and reloads itself with the new scripts, pictures and
// data. Config.ini "ReloadOnRefresh"=0 switches the reloading off.
//
//   { "Stamp": "1702450000123", "Reload": 1 }
class TBuildStamp {
 public:
  static constexpr const char* kFile = "quolvex_Stamp.json";

  // Writes a new stamp into the open project's "output/": the time in
  // milliseconds, and always above the previous stamp, so that two builds in
  // one millisecond still differ. A stamp that cannot be written only means
  // that the page does not reload: the build stands.
  static bool Write();
};

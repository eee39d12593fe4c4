#pragma once
// The scene in the game engine's vocabulary: four JSON files in the
// project's "output/" folder describing the project, its layers, its groups
// and its objects. The engine never reads the designer's XML files; these
// files are what a run (and the data script) is made of.
//
// Keys that come from the class descriptions (Output lists, ToName) are data;
// the fixed keys of the object file are written here.
#include <QString>
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>

class TKelProject;
class TKelUI;
class TKelSpirit;

// A value that cannot be written as the engine expects (a text where an
// integer is needed, an unknown property). Carries the ID of the object
// being built, for the message.
class TSceneJsonError : public std::runtime_error {
 public:
  TSceneJsonError(int objectId, const QString& what)
      : std::runtime_error(what.toStdString()), ObjectID(objectId) {}
  int ObjectID;
};

class TKelSceneJson {
 public:
  using TJson = nlohmann::ordered_json;
  // Told before each existing object is built (progress display).
  using TStep = std::function<void(int id)>;

  static constexpr const char* kProjectFile = "quolvex_Project.json";
  static constexpr const char* kLayerFile = "quolvex_Layer.json";
  static constexpr const char* kGroupFile = "quolvex_GroupList.json";
  static constexpr const char* kObjectFile = "quolvex_Object.json";

  // The four documents, built in memory. They raise TSceneJsonError.
  static TJson ProjectJson(const TKelProject& project);
  static TJson LayerJson(const TKelProject& project, const TStep& step = {});
  static TJson GroupJson(const TKelProject& project, const TStep& step = {});
  static TJson ObjectJson(const TKelProject& project, const TStep& step = {});
  // One element of the object list.
  static TJson SpiritJson(const TKelSpirit& spirit);

  // Builds and writes one file into outputDir (created when missing), with
  // the wait window and, on failure, the build's error message. A failed
  // build writes nothing and leaves the previous file as it was.
  static bool BuildProject(const TKelProject& project, const QString& outputDir);
  static bool BuildLayers(const TKelProject& project, const QString& outputDir);
  static bool BuildGroups(const TKelProject& project, const QString& outputDir);
  static bool BuildObjects(const TKelProject& project, const QString& outputDir);
  // The four builds in the order project, layers, groups, objects; stops at
  // the first failure. True only when all four were written.
  static bool BuildAll(const TKelProject& project, const QString& outputDir);

  // Reference-point code of the designer (0..8) as the engine numbers it.
  static int EnginePos(int designCode);

 private:
  // "Property", "Event" and "Option" of an object from its class description.
  static void AddDescribedValues(TJson& target, const TKelUI& object);
  static TJson OutputProperties(const TKelUI& object);
  static TJson OutputEvents(const TKelUI& object);
  static TJson OutputOptions(const TKelUI& object);
};

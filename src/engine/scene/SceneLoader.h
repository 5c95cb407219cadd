#pragma once
// Scene files: JSON, one file per scene (see src/engine/README.md for the format).
//
// Strict about form, lenient about data: a file that is not valid JSON, an unknown component
// type or an unknown field fails the load with one message naming the file, the object path
// and the field; a dangling reference, a short list or a value of the wrong kind is a data
// fault: logged as one line naming the scene, the object path and the field, and the scene
// goes on.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

class SceneManager;

struct SceneFault {
  bool fatal = false;   // form: the load fails
  std::string file;     // scene file (or name)
  std::string path;     // object path, "/Root/Child"
  std::string field;    // "components[2].speed", "position", ... (empty when not a field)
  std::string message;
  std::string line() const;  // "FILE: PATH: FIELD: MESSAGE"
};

struct SceneLoadResult {
  std::unique_ptr<Scene> scene;     // nullptr when a fatal fault stopped the load
  std::vector<SceneFault> faults;   // every fault found, fatal or not
  std::string error() const;        // the first fatal fault's line, or empty
};

// Builds (but does not make live) the scene described by `text`. `file` names it in faults;
// `sceneName` becomes the scene's name. Data faults are also logged unless `log` is false.
SceneLoadResult loadSceneJson(std::string_view text, const std::string& file, const std::string& sceneName,
                              bool log = true);
SceneLoadResult loadSceneFile(const std::string& path, const std::string& sceneName, bool log = true);

// assets/build.json: scene order and build settings.
struct BuildSettings {
  std::vector<std::string> scenes;        // names, in build order; files are assets/scenes/NAME.json
  std::string privacyPolicyUrl;
  std::string storeUrl;
  std::string advertManagerTag;
};
bool loadBuildSettings(const std::string& path, BuildSettings& out, std::string& error);

// Reads ASSETS/build.json, gives `scenes` the build (ASSETS/scenes/NAME.json for each name) and
// a file loader that goes through loadSceneFile. False with `error` set when build.json fails;
// `settings`, when given, receives the build settings.
bool installSceneFiles(SceneManager& scenes, const std::string& assetsDir, std::string& error,
                       BuildSettings* settings = nullptr);

}  // namespace engine

#pragma once
// Scene files: JSON, one file per scene.
//
//   { "name": "GamePlay", "skybox": "day",
//     "objects": [ { "id": "train0", "name": "Train 0", "tag": "Untagged", "active": true,
//                    "position": [x, y, z], "rotation": [ex, ey, ez], "scale": [1, 1, 1],
//                    "components": [ { "type": "WayPath", "enabled": true, "speed": 0,
//                                      "path": {"ref": "path1", "component": "WayPoints"} } ],
//                    "children": [ ... ] } ] }
//
// A file whose objects each have "children" as their last key (and "objects" as the scene's
// last) is built while it is read, never held whole as a tree, as the game's own files are
// written; any other order loads the same, read whole first.
//
// Every object key but "name" is optional; "id" is needed only by objects that something
// refers to, and is unique in its file. "rotation" is local Euler degrees (see Math.h).
// The top-level "name" is informative: the scene is named by the caller (the build name).
// A component is its "type", "enabled" (every component has it) and its registered fields.
//
// Field values by kind: numbers for int and float (an int field takes 2.0, not 2.5), true or
// false, strings, [x, y(, z(, w))] for vectors, {"ref": "id"} or null for an object,
// {"ref": "id", "component": "Type"} for a component ("component" defaults to the field's
// declared type; the first component of that type on the object is taken), arrays of those
// for lists (null is an empty slot), arrays of numbers or strings, bindings
// [{"target": "id", "component": "Type", "method": "Name", "arg": V}] with V a number, bool,
// string or {"ref": "id"} (no "arg": the caller passes one, as a slider its value), and clips [{"name": "Open", "length": 1.5}]. A "path" key next to
// "ref" (as FieldJson writes it) is ignored. References resolve once every object exists,
// so they may point forward, but only at objects of the same file.
//
// Strict about form, lenient about data. Form faults fail the load with one message naming
// the file, the object path and the field: not valid JSON (with line and column), a top level
// that is not an object or has no "objects" array, an object that is not a JSON object or has
// no name, "children"/"components" that are not arrays, a component without a "type", an
// unknown component type, an unknown key on the scene, an object or a component, a duplicate
// id, objects nested deeper than kMaxSceneDepth. Data faults are logged as one line each,
// "FILE: /Obj/Path: components[i].field: message", and the scene goes on with the value at
// its default (or clamped, or rounded): a dangling reference, a reference to an object that
// lacks the component, a value of the wrong JSON kind, a list element of the wrong kind
// (the slot stays empty or default), a non-integral int, a binding to an unknown method or
// with an argument that does not fit (the binding is dropped). Once every field is set, each
// component's field rules and its type's check() run (FieldRuleCheck.h); a broken rule is a
// data fault named "Type.field": "FILE: /Obj/Path: Camera_Views.views: has 3 entries, ...".
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

class SceneManager;

// Deeper hierarchies are refused as a form fault: every walk over objects recurses.
inline constexpr int kMaxSceneDepth = 128;

struct SceneFault {
  bool fatal = false;   // form: the load fails
  std::string file;     // scene file (or name)
  std::string path;     // object path, "/Root/Child"
  std::string field;    // "components[2].speed", "position", ... (empty when not a field)
  std::string message;
  std::string line() const;  // "FILE: PATH: FIELD: MESSAGE" (empty parts left out)
};

struct SceneLoadResult {
  std::unique_ptr<Scene> scene;     // nullptr when a fatal fault stopped the load
  std::vector<SceneFault> faults;   // every fault found, fatal or not
  std::string error() const;        // the first fatal fault's line, or empty
};

// Builds (but does not make live) the scene described by `text`. `file` names it in faults;
// `sceneName` becomes the scene's name. Data faults are also logged unless `log` is false;
// a failed load logs nothing itself (its one message is error()).
// After a form fault the load goes on where it can, so that `faults` lists every fault.
SceneLoadResult loadSceneJson(std::string_view text, const std::string& file, const std::string& sceneName,
                              bool log = true);
SceneLoadResult loadSceneFile(const std::string& path, const std::string& sceneName, bool log = true);
// Adds the objects of `text` to `scene` (a code-built scene under construction, as tests and
// tools assemble them), after the objects it has. References resolve only among the text's
// own objects. Returns every fault; after a form fault some objects may already be added.
std::vector<SceneFault> loadSceneJsonInto(Scene& scene, std::string_view text, const std::string& file,
                                          bool log = true);
// The whole of a regular file; false when it cannot be read.
bool readSceneText(const std::string& path, std::string& out);

// assets/build.json: scene order and build settings.
//   {"scenes": ["Boot", "Home", ...],
//    "settings": {"privacyPolicyUrl": "...", "storeUrl": "...", "advertManagerTag": "..."}}
// "scenes" is required (strings, no repeats); "settings" and each of its keys are optional.
struct BuildSettings {
  std::vector<std::string> scenes;        // names, in build order; files are assets/scenes/NAME.json
  std::string privacyPolicyUrl;
  std::string storeUrl;
  std::string advertManagerTag;
  bool adverts = true;  // "adverts": false builds the game without adverts
};
bool loadBuildSettings(const std::string& path, BuildSettings& out, std::string& error);

// Reads ASSETS/build.json, gives `scenes` the build (ASSETS/scenes/NAME.json for each name) and
// a file loader that goes through loadSceneFile. False with `error` set when build.json fails;
// `settings`, when given, receives the build settings.
bool installSceneFiles(SceneManager& scenes, const std::string& assetsDir, std::string& error,
                       BuildSettings* settings = nullptr);

}  // namespace engine

#pragma once
// Plays a parsed script into the running engine: called in step 1 of every frame with the
// frame's start time, it applies each action that has come due, in file order. A key pressed
// in one frame is released at the start of the next. What an action cannot do (no object on
// the path, a widget that is inactive or not interactable) is logged as one line.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "drivers/Script.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"

namespace drivers {

class ScriptPlayer {
 public:
  ScriptPlayer(Script script, std::ostream& out);

  // `now`: unscaled [s] since the start of the run, at the start of this frame.
  void applyDue(double now, engine::SceneManager& scenes, engine::Input& input);
  std::size_t pending() const;  // actions not yet applied
  // Who takes a screenshot action's picture (the window, or a headless run's offscreen
  // renderer); without one the action is logged and skipped.
  void setScreenshotTaker(std::function<void(const std::string& file)> take) { shots_ = std::move(take); }

 private:
  Script script_;
  std::vector<bool> done_;
  std::vector<engine::Key> pressed_;  // pressed last frame, released at the start of this one
  std::vector<engine::PadButton> padPressed_;  // the same for pad buttons
  std::ostream& out_;
  std::function<void(const std::string&)> shots_;

  void apply(const ScriptAction& a, double now, engine::SceneManager& scenes, engine::Input& input);
  void moveSlider(const ScriptAction& a, engine::GameObject& o);
  void click(const ScriptAction& a, engine::GameObject& o);
  void call(const ScriptAction& a, engine::GameObject& o, engine::SceneManager& scenes);
};

// The JSON line of a print action: at, path, scene, activeSelf, activeInHierarchy, position,
// rotation, text, components and sounds (each AudioSource: clip, playing, time, enabled,
// oneShots).
nlohmann::json describeObject(const engine::GameObject& o, const std::string& path, double now,
                              const engine::SceneManager& scenes);

// A float as the JSON number of its shortest form (0.1f prints 0.1, not 0.10000000149).
double tidyFloat(float f);

}  // namespace drivers

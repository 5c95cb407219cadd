#include "passengers/DropObjective.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneFault.h"
#include "progress/GameData.h"
#include "progress/ProgressKeys.h"

namespace passengers {

namespace {
constexpr int kFirstTableLevel = 4;  // nexttarget[0] belongs to level 4; the table runs to mode 0's last
}  // namespace

void DropObjective::start() {
  if (!namedDrop()) return;
  for (engine::GameObject* c : gameObject().children()) {
    walkOff(*c);
    hide(MainCanvas, "MainCanvas");
    startRoutine(DelayDrop());
  }
  const int level = progress::get(progress::Level);
  // Levels 2 and 3 end here whatever the table holds: the scene format cannot tell an
  // absent table from an empty one, and an empty one must not leave the level without an end.
  if (nexttarget.empty() && level != 2 && level != 3) {
    engine::Log::debug("Nothing");
    return;
  }
  if (level == 2 || level == 3) {
    nexttarget.clear();
    hide(MainCanvas, "MainCanvas");
    startRoutine(LevelComplete(MainCanvas));
    startRoutine(LoadLEvel());
  } else if (level >= kFirstTableLevel && level <= progress::data::levelsInMode(0)) {
    activateNext(level - kFirstTableLevel);
  }
}

void DropObjective::activateNext(int index) {
  if (index >= static_cast<int>(nexttarget.size()) || !nexttarget[static_cast<std::size_t>(index)]) {
    engine::reportSceneFault(*this, "nexttarget", "has no entry " + std::to_string(index) + " for this level; nothing activated");
    return;
  }
  nexttarget[static_cast<std::size_t>(index)]->setActive(true);
}

}  // namespace passengers

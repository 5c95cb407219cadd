/*
 * Moves a passenger group to a platform spot each time the group is enabled and resets its walkers
 * for another run. awake() records the walkers' starting poses once; onEnable() picks the
 * reference station, asks nearestSpot() for the closest spot, moves the stage there and then
 * restores the recorded poses. A failed search leaves the stage where it is, but the walkers are
 * still reset.
 */
#include "stations/PassengerStage.h"

#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "passengers/Agentcontroller.h"
#include "level/LevelObjectivesManager.h"
#include "progress/ProgressKeys.h"

namespace stations {

void PassengerStage::awake() {
  // Poses are kept local so they stay valid when onEnable() moves the parent to another platform.
  for (auto* a : gameObject().getComponentsInChildren<passengers::Agentcontroller>(true))
    homes_.push_back({&a->gameObject(), a->gameObject().localPosition(), a->gameObject().localRotation()});
  for (auto* a : gameObject().getComponentsInChildren<passengers::Agentcontroller_Drop>(true))
    homes_.push_back({&a->gameObject(), a->gameObject().localPosition(), a->gameObject().localRotation()});
}

engine::GameObject* PassengerStage::nearestSpot(const engine::GameObject& station) {
  const int level = progress::get(progress::Level);
  // level counts from 1: with 3 entries, level 3 reads index 2 and level 4 is reported. The range
  // is tested first because the last test indexes the vector.
  if (level < 1 || level > static_cast<int>(levels.size()) || !levels[static_cast<std::size_t>(level - 1)]) {
    faults_.report(*this, "levels", "has no entry for level " + std::to_string(level) + "; the group stays where it is");
    return nullptr;
  }
  engine::GameObject* best = nullptr;
  float nearest = std::numeric_limits<float>::max();
  for (engine::GameObject* s : levels[static_cast<std::size_t>(level - 1)]->children()) {
    const float d = glm::distance(s->position(), station.position());
    // Strictly less, so of two spots equally near the first child wins.
    if (d < nearest) {
      nearest = d;
      best = s;
    }
  }
  if (!best) faults_.report(*this, "levels", "level " + std::to_string(level) + " has no spot; the group stays where it is");
  return best;
}

void PassengerStage::onEnable() {
  auto* lom = engine::SceneManager::instance().findObjectOfType<level::LevelObjectivesManager>();
  // The station the level calls current; without one, wherever the train's lead car stands.
  engine::GameObject* station = lom ? lom->Current_Map_object : nullptr;
  if (!station && lom && lom->ActiveBusss) station = lom->ActiveBusss->child(0);
  engine::GameObject* best = station ? nearestSpot(*station) : nullptr;
  if (best) {
    engine::GameObject& stage = gameObject().parent() ? *gameObject().parent() : gameObject();
    stage.setPosition(best->position());
    stage.setRotation(best->rotation());
  } else if (!station) {
    faults_.report(*this, "levels", "no current station and no train to stand by; the group stays where it is");
  }
  last_ = best;
  // Skipped on the first showing, when there is no earlier walk to undo; Run() is called from here
  // only for a repeat.
  if (shown_) {
    for (const Home& h : homes_) {
      h.object->setLocalPosition(h.position);
      h.object->setLocalRotation(h.rotation);
      if (auto* a = h.object->getComponent<passengers::Agentcontroller>()) a->Run();
      if (auto* a = h.object->getComponent<passengers::Agentcontroller_Drop>()) a->Run();
    }
  }
  shown_ = true;
}

}  // namespace stations

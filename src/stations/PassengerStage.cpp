#include "stations/PassengerStage.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "passengers/Agentcontroller.h"
#include "level/LevelObjectivesManager.h"

namespace stations {

void PassengerStage::awake() {
  for (auto* a : gameObject().getComponentsInChildren<passengers::Agentcontroller>(true))
    homes_.push_back({&a->gameObject(), a->gameObject().localPosition(), a->gameObject().localRotation()});
  for (auto* a : gameObject().getComponentsInChildren<passengers::Agentcontroller_Drop>(true))
    homes_.push_back({&a->gameObject(), a->gameObject().localPosition(), a->gameObject().localRotation()});
}

void PassengerStage::onEnable() {
  auto* lom = engine::SceneManager::instance().findObjectOfType<level::LevelObjectivesManager>();
  // The station the level calls current; without one, wherever the train's lead car stands.
  engine::GameObject* station = lom ? lom->Current_Map_object : nullptr;
  if (!station && lom && lom->ActiveBusss) station = lom->ActiveBusss->child(0);
  engine::GameObject* best = nullptr;
  if (station) {
    float nearest = std::numeric_limits<float>::max();
    for (engine::GameObject* s : spots) {
      if (!s) continue;
      const float d = glm::distance(s->position(), station->position());
      if (d < nearest) {
        nearest = d;
        best = s;
      }
    }
  }
  if (best) {
    engine::GameObject& stage = gameObject().parent() ? *gameObject().parent() : gameObject();
    stage.setPosition(best->position());
    stage.setRotation(best->rotation());
  } else {
    faults_.report(*this, "spots", station ? "has no spot" : "no current station and no train to stand by; the group stays where it is");
  }
  last_ = best;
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

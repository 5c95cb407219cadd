#pragma once
// Brings the passenger group to the station where the train stands. Sits on the group that
// the station stops switch on; each time it is switched on it moves its parent (the
// "pickAnim" object) onto the spot nearest the level's current station (or, with none, the
// train's lead car) among the platforms of the level being played ("Level"): another level's
// platform may lie nearer, across the track, where no nav mesh is built. From the second
// time on it sends the group's boarding and alighting passengers back to where they started
// so they walk again there.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneFault.h"

namespace stations {

class PassengerStage : public engine::Component {
 public:
  // One per level (index level - 1): its children are that level's platform spots, each at
  // its deck-top centre, turned as the platform.
  std::vector<engine::GameObject*> levels;

  void awake() override;
  void onEnable() override;

  engine::GameObject* lastSpot() const { return last_; }

  static void reflect(engine::TypeBuilder<PassengerStage>& t) {
    t.field("levels", &PassengerStage::levels, {.required = true, .minCount = 1, .min = {}, .max = {}});
  }

 private:
  struct Home {
    engine::GameObject* object;
    engine::Vec3 position;  // local
    engine::Quat rotation;  // local
  };
  std::vector<Home> homes_;
  bool shown_ = false;
  engine::GameObject* last_ = nullptr;
  engine::FaultOnce faults_;

  engine::GameObject* nearestSpot(const engine::GameObject& station);
};

}  // namespace stations

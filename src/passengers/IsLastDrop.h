#pragma once
// A level's last drop-off point (an object named "Drop"): on its first frame, for each
// passenger getting off, the main interface hides, the walk-off plays, and the level ends:
// the passengers are gone at 5 s, the mission-completed strip shows at 4 s and the result
// scene loads at 10 s. With another name it only logs "Completed".
#include "engine/core/Registry.h"
#include "passengers/DropOff.h"

namespace passengers {

class IsLastDrop : public DropOff {
 public:
  engine::GameObject* MainCanvas = nullptr;

  void start() override;

  static void reflect(engine::TypeBuilder<IsLastDrop>& t) { t.field("MainCanvas", &IsLastDrop::MainCanvas); }
};

}  // namespace passengers

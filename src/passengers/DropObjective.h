#pragma once
// A drop-off point (an object named "Drop"; its children are the passengers getting off). On
// its first frame the passengers walk off and the main interface hides; 5 s later they are
// gone. Then by level number: levels 2 and 3 end here (the mission-completed strip at 4 s, the
// result scene at 10 s) whatever `nexttarget` holds, levels 4 to 10 activate their entry of
// `nexttarget` (level - 4); an empty list there logs "Nothing". An object with another name
// does nothing at all.
#include <vector>

#include "engine/core/Registry.h"
#include "passengers/DropOff.h"

namespace passengers {

class DropObjective : public DropOff {
 public:
  std::vector<engine::GameObject*> nexttarget;  // index = level - 4, for levels 4 to 10
  engine::GameObject* MainCanvas = nullptr;

  void start() override;

  static void reflect(engine::TypeBuilder<DropObjective>& t) {
    t.field("nexttarget", &DropObjective::nexttarget).field("MainCanvas", &DropObjective::MainCanvas);
  }

 private:
  void activateNext(int index);
};

}  // namespace passengers

#pragma once
// Makes a set of wheels copy one reference wheel every frame: `wheeelarray` takes only its
// turn about the local x axis, `FrontWheelArray` its whole local rotation (steered wheels).
// What turns the reference is scene data (WheelSpin on the trains and road vehicles).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneFault.h"

namespace driving {

class RotationForWheel : public engine::Component {
 public:
  engine::GameObject* Wheeeel = nullptr;
  std::vector<engine::GameObject*> wheeelarray;
  std::vector<engine::GameObject*> FrontWheelArray;

  void update() override;

  // The reference's local Euler angles [deg], in the form nearest to no yaw and no roll: a
  // wheel turned past 90 degrees about x reads (120, 0, 0), not the equal (60, 180, 180).
  static engine::Vec3 wheelAngles(const engine::GameObject& wheel);

  static void reflect(engine::TypeBuilder<RotationForWheel>& t) {
    t.field("Wheeeel", &RotationForWheel::Wheeeel, {.required = true, .minCount = 0, .min = {}, .max = {}})
        .field("wheeelarray", &RotationForWheel::wheeelarray, {.required = true, .minCount = 0, .min = {}, .max = {}})
        .field("FrontWheelArray", &RotationForWheel::FrontWheelArray, {.required = true, .minCount = 0, .min = {}, .max = {}});
  }

 private:
  engine::FaultOnce faults_;
};

}  // namespace driving

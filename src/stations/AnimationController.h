#pragma once
// A station cut-scene object. On its first frame the vehicle camera on `MainBusCam` goes off
// and the main interface hides. Tagged "Pick" (boarding): 10 s later the lead car ("Buss") is
// left to physics again, the gameplay controller shows the next objective, the interface and
// the camera come back and the cut-scene object switches itself off. Any other tag (the last
// drop-off): the map camera goes off too, and 10 s later the level completes.
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace stations {

class AnimationController : public engine::Component {
 public:
  static constexpr float kCutSceneTime = 10.0f;  // [s]

  engine::GameObject* MainCAnves = nullptr;
  engine::GameObject* MainBusCam = nullptr;

  void start() override;

  static void reflect(engine::TypeBuilder<AnimationController>& t) {
    t.field("MainCAnves", &AnimationController::MainCAnves).field("MainBusCam", &AnimationController::MainBusCam);
  }

 private:
  void setCamera(engine::GameObject* holder, const char* field, bool on);
  void show(bool on);
  engine::Routine Delay_Pick();
  engine::Routine Delay_Drop();
};

}  // namespace stations

#pragma once
// On an obstacle that stages a full crash (a standing train). When a car of the player's
// train (tag "car" or "car1") runs into it, in this order: the throttle goes dead, an explosion
// is placed at the first contact point with its up axis along the contact normal, both trains
// stop (the obstacle's cars also stop reacting to physics when `isTrain`), the view switches to
// the crash cameras, the obstacle's sound plays, and 2 s later the level fails with the
// accident text (the controller waits 2 s more: 4 s from impact to the result screen).
// Every further contact repeats the steps; the first failure due decides.
#include "driving/SliderController.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneFault.h"

namespace trackside {

class TrainCrash : public engine::Component {
 private:
  engine::GameObject* Game_Controller = nullptr;  // the object with the GameController; may be absent
  driving::SliderController* Slider_Controller = nullptr;

 public:
  engine::GameObject* Camera = nullptr;        // crash camera
  engine::GameObject* CamVCarCrash = nullptr;  // second crash camera, moved above the obstacle
  engine::GameObject* explosion = nullptr;     // template copied at the contact point
  bool isTrain = false;                        // all cars under the obstacle's parent stop and freeze

  static constexpr float kCameraRise = 3.0f;   // [world units] above the obstacle
  static constexpr float kFailDelay = 2.0f;    // [s]

  void start() override;
  void onCollisionEnter(const engine::Collision& c) override;

  static void reflect(engine::TypeBuilder<TrainCrash>& t) {
    t.field("Camera", &TrainCrash::Camera, engine::rules::required())
        .field("CamVCarCrash", &TrainCrash::CamVCarCrash, engine::rules::required())
        .field("explosion", &TrainCrash::explosion, engine::rules::required())
        .field("isTrain", &TrainCrash::isTrain);
  }

 private:
  engine::FaultOnce faults_;
  engine::Routine Delay_LvelFAil();
  void throttleOff();
  void explode(const engine::Collision& c);
  void stopObstacle();
  void switchCameras(engine::GameObject* trainRoot);
};

}  // namespace trackside

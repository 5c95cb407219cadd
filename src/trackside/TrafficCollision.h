#pragma once
// On road vehicles and on the water plane. When the train's car named "Buss" touches it, the
// level fails at once (the named message "LevelFailed"), a vehicle's animation stops, and
// the device vibrates and the crash sound plays, those two at most once every 4 s.
// Log lines: "water Collision" for the water plane, "Traffic" + the car's name (twice) else.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace trackside {

class TrafficCollision : public engine::Component {
 private:
  bool delay = true;  // vibration and crash sound are armed

 public:
  engine::AudioClip* crashSound = nullptr;

  static constexpr float kRearm = 4.0f;  // [s]

  bool armed() const { return delay; }

  void start() override;
  void onCollisionEnter(const engine::Collision& c) override;

  static void reflect(engine::TypeBuilder<TrafficCollision>& t) {
    t.field("crashSound", &TrafficCollision::crashSound, engine::rules::required());
  }

 private:
  engine::Routine Delay();
};

}  // namespace trackside

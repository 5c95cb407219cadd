#pragma once
// The current station on the driving screen: its name and what to do there, the distance to
// it (the train's Camera_Views measures it into the level setup's Distance_Text), and on the
// track a bar where the train will have slowed to the stopping speed at its present
// deceleration: green when that is inside the station's zone, amber when it is not (the
// palette's blue and orange with the colour-blind-safe colours on).
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"

namespace level {
class LevelObjectivesManager;
}

namespace stations {


class StationHud : public engine::Component {
 public:
  static constexpr float kMinDeceleration = 0.03f;  // world units per [s] per [s]; below: coasting
  static constexpr float kSmoothing = 6.0f;         // fraction of the gap closed per [s]
  static constexpr float kMaxShown = 250.0f;        // [units] ahead

  level::LevelObjectivesManager* levels_manager = nullptr;
  engine::Text* stationText = nullptr;        // "NEXT  name  STOP"
  engine::GameObject* stopMarker = nullptr;   // the predicted stopping point bar
  engine::Color inside{0.30f, 0.75f, 0.35f, 1.0f};
  engine::Color outside{0.95f, 0.65f, 0.15f, 1.0f};

  // Where the train will be slow enough to be held, along its track from the lead car's nose
  // [units]; negative when it is not slowing down.
  float predictedStop() const { return predicted_; }
  bool predictedInside() const { return inside_; }

  void lateUpdate() override;

  static void reflect(engine::TypeBuilder<StationHud>& t) {
    t.field("levels_manager", &StationHud::levels_manager, {.required = true, .minCount = 0, .min = {}, .max = {}})
        .field("stationText", &StationHud::stationText)
        .field("stopMarker", &StationHud::stopMarker)
        .field("inside", &StationHud::inside)
        .field("outside", &StationHud::outside);
  }

 private:
  float lastSpeed_ = -1.0f;     // world units per [s]
  float deceleration_ = 0.0f;   // smoothed, world units per [s] per [s]
  float predicted_ = -1.0f;
  bool inside_ = false;
  engine::GameObject* named_ = nullptr;  // the station the label shows

  void showName(engine::GameObject* station);
  void placeMarker(engine::GameObject* lead, engine::GameObject* station, float speed);
};

}  // namespace stations

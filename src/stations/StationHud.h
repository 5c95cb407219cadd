#pragma once
// The current station on the driving screen: its name and what to do there, how far it is and
// where the train would stop, on the screen and on the track.
//
// The readout counts metres that agree with the speedometer's km/h (a world unit per second
// shows as kDisplayFactor km/h, so a unit is kDisplayFactor / 3.6 m), along the track from the
// lead car's nose to the middle of the station's zone; "AT STATION" (green) while the lead car
// is inside the zone, "PASSED" and the distance back to the middle (red) once the nose is past
// it outside the zone.
//
// The stopping point: where the train will have slowed to the stopping speed at its present
// deceleration, drawn as a bar on the track, green when that is inside the zone and amber when
// it is not (the palette's blue and orange with the colour-blind-safe colours on, and then
// outside the zone the bar is also a narrow post instead of a bar across the track), and as a
// tick on the readout's strip, which shows the way ahead to the zone's far end with the zone
// marked on it.
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"

namespace driving {
class WayPath;
class WayPoints;
}  // namespace driving

namespace level {
class LevelObjectivesManager;
}

namespace stations {

class StationHud : public engine::Component {
 public:
  static constexpr float kMinDeceleration = 0.03f;  // world units per [s] per [s]; below: coasting
  static constexpr float kSmoothing = 6.0f;         // fraction of the gap closed per [s]
  static constexpr float kMaxShown = 250.0f;        // [units] ahead
  static constexpr float kMaxTrackWalk = 6000.0f;   // [units] the readout follows the track

  level::LevelObjectivesManager* levels_manager = nullptr;
  engine::Text* stationText = nullptr;        // "NEXT  name  STOP"
  engine::GameObject* stopMarker = nullptr;   // the predicted stopping point bar
  engine::Text* distanceText = nullptr;       // the readout, optional
  engine::Text* unitText = nullptr;           // its "m", optional (hidden at the station)
  engine::GameObject* strip = nullptr;        // the readout's strip, optional: the way ahead
  engine::GameObject* stripZone = nullptr;    // on it, the zone (its anchors are set)
  engine::GameObject* stripStop = nullptr;    // on it, the stopping point's tick
  engine::Color inside{0.30f, 0.75f, 0.35f, 1.0f};
  engine::Color outside{0.95f, 0.65f, 0.15f, 1.0f};
  engine::Color ahead{1.0f, 0.82f, 0.20f, 1.0f};   // the distance before the station
  engine::Color passed{0.85f, 0.20f, 0.20f, 1.0f};

  enum class Where { None, Ahead, AtStation, Passed };

  // Where the train will be slow enough to be held, along its track from the lead car's nose
  // [units]; negative when it is not slowing down.
  float predictedStop() const { return predicted_; }
  bool predictedInside() const { return inside_; }
  Where where() const { return where_; }
  float metres() const { return metres_; }  // what the readout shows, [m]

  // A world unit in the readout's metres.
  static float metresPerUnit();

  void lateUpdate() override;

  static void reflect(engine::TypeBuilder<StationHud>& t) {
    t.field("levels_manager", &StationHud::levels_manager, {.required = true, .minCount = 0, .min = {}, .max = {}})
        .field("stationText", &StationHud::stationText)
        .field("stopMarker", &StationHud::stopMarker)
        .field("distanceText", &StationHud::distanceText)
        .field("unitText", &StationHud::unitText)
        .field("strip", &StationHud::strip)
        .field("stripZone", &StationHud::stripZone)
        .field("stripStop", &StationHud::stripStop)
        .field("inside", &StationHud::inside)
        .field("outside", &StationHud::outside)
        .field("ahead", &StationHud::ahead)
        .field("passed", &StationHud::passed);
  }

 private:
  float lastSpeed_ = -1.0f;     // world units per [s]
  float deceleration_ = 0.0f;   // smoothed, world units per [s] per [s]
  float predicted_ = -1.0f;
  bool inside_ = false;
  Where where_ = Where::None;
  engine::GameObject* measured_ = nullptr;  // the station `where_` is about
  float metres_ = 0.0f;
  float toMiddle_ = 0.0f;  // [units] along the track, nose to the zone's middle; < 0 past it
  engine::GameObject* named_ = nullptr;  // the station the label shows
  engine::Vec3 markerScale_{0.0f};       // the bar's scene scale, kept for the narrow post

  // The track's segments measured against the station, kept between frames.
  struct TrackMemo {
    struct Segment {
      float length = 0.0f;      // [units]
      bool measurable = false;  // longer than nothing
      float gap = 0.0f;         // [units] from the target to the segment's nearest point
      float along = 0.0f;       // [units] from the segment's start to that point
      int from = -1;            // the node it starts at; it ends at its own index
      const engine::GameObject* a = nullptr;
      const engine::GameObject* b = nullptr;
      std::uint64_t aId = 0, bId = 0, aStamp = 0, bStamp = 0;
    };
    const driving::WayPoints* path = nullptr;
    engine::Vec3 target{0.0f};
    std::vector<Segment> segments;  // by the node each ends at
    // Segment a-b against `target`: its length, and where on it the point nearest `target` is.
    static Segment measureSegment(engine::Vec3 a, engine::Vec3 b, engine::Vec3 target);
    const Segment& between(const driving::WayPath& f, int from, int to, engine::Vec3 target);
  };
  TrackMemo track_;

  void nearestAlongTrack(const driving::WayPath& f, engine::Vec3 from, engine::Vec3 target, float& along,
                         float& gap);
  void showName(engine::GameObject* station);
  void measure(engine::GameObject* lead, engine::GameObject* station);
  void showReadout(engine::GameObject* station);
  void placeMarker(engine::GameObject* lead, engine::GameObject* station, float speed);
};

}  // namespace stations

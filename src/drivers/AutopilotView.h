#pragma once
// What the autopilot sees in a frame, and the hazards it drives by. Hazard providers
// (AutopilotHazards.h) look at the view and add what asks for a lower speed ahead.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}
namespace driving {
class WayPoints;
}

namespace drivers {

// Be at most `speed` when the lead car's nose is `distance` further along the track.
struct Hazard {
  float distance = 0.0f;  // [units]; 0 or less: here
  float speed = 0.0f;     // world units per [s]
};

// The track as drawn: distances along its node chain. A circular path runs from its
// second-to-last node back to node 0, as the followers drive it.
class TrackReader {
 public:
  void read(const driving::WayPoints* path);
  bool ready() const { return path_ != nullptr && length_ > 0.0f; }
  const driving::WayPoints* path() const { return path_; }
  float length() const { return length_; }  // [units] round the loop (or to the end)
  // Along-track position of the point of the track nearest `p`; `hint` (a segment index,
  // -1 for none) narrows the search and is updated.
  float along(const engine::Vec3& p, int& hint) const;
  // The same for a point with no hint of its own: a search of the whole track, remembered
  // for the exact point (the hazards are mostly still, so they ask again every frame).
  float along(const engine::Vec3& p) const;
  // Distance from `from` to `to` (along-track positions) in the driving direction, in
  // (-behind, length - behind]: a point just passed reads negative.
  float ahead(float from, float to, float behind = 40.0f) const;
  // The track point `s` along, and its direction.
  engine::Vec3 pointAt(float s, engine::Vec3* direction = nullptr) const;

 private:
  const driving::WayPoints* path_ = nullptr;
  std::vector<engine::Vec3> points_;  // the chain, closed back to the first for a loop
  std::vector<float> s_;              // along-track position of each point
  float length_ = 0.0f;
  bool loop_ = false;
  struct PointKey {
    std::uint32_t x, y, z;  // the point's bits
    bool operator==(const PointKey&) const = default;
  };
  struct PointHash {
    std::size_t operator()(const PointKey& k) const;
  };
  mutable std::unordered_map<PointKey, float, PointHash> searched_;  // point -> along [units]
};

struct AutopilotView {
  engine::GameObject* lead = nullptr;  // the train's lead car
  const TrackReader* track = nullptr;
  float leadAlong = 0.0f;  // where the lead car's nose is along the track [units]
  float speed = 0.0f;      // the speedometer, world units per [s]
  float limit = 0.0f;      // the shown limit, world units per [s]
  float topSpeed = 0.0f;   // at full throttle, world units per [s]

  // The current station as the driving screen shows it.
  engine::GameObject* station = nullptr;  // its marker on the track; nullptr before the first
  float stationNear = 0.0f;  // distance from the nose to the marker's near end [units]
  float stationFar = 0.0f;   // ... to its far end [units]
  bool stationStop = false;  // the screen asks for a stop there (a station, or the last halt)

  // Distance from the nose to the track point nearest `p` [units].
  float ahead(const engine::Vec3& p) const;
};

// Adds what the view asks to slow down for.
using HazardProvider = void (*)(const AutopilotView& view, std::vector<Hazard>& out);

}  // namespace drivers

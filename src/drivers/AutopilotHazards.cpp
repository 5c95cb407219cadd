#include "drivers/AutopilotHazards.h"

#include <algorithm>

#include "drivers/Autopilot.h"
#include "drivers/AutopilotTrackside.h"

namespace drivers {

namespace {
// The nose stops this far short of the zone's far end, so the train stands along the platform
// with room left for a small overshoot.
constexpr float kShortOfFarEnd = 8.0f;  // [units]
constexpr float kMinInside = 1.5f;      // [units] past the near end, for very short zones
}

std::vector<HazardProvider> hazardProviders() {
  return {&stationHazard, &signalHazard, &speedSignHazard};
}

void stationHazard(const AutopilotView& view, std::vector<Hazard>& out) {
  if (!view.station || !view.stationStop) return;
  const float aim = std::max(view.stationNear + kMinInside, view.stationFar - kShortOfFarEnd);
  out.push_back({aim, Autopilot::kCreepSpeed});
}

}  // namespace drivers

#include "flow/AutopilotHazards.h"

#include "flow/Autopilot.h"

namespace flow {

namespace {
constexpr float kInsideMargin = 1.5f;  // the nose this far inside the zone [units]
}

std::vector<HazardProvider> hazardProviders() {
  return {&stationHazard};
}

void stationHazard(const AutopilotView& view, std::vector<Hazard>& out) {
  if (!view.station || !view.stationStop) return;
  out.push_back({view.stationNear + kInsideMargin, Autopilot::kCreepSpeed});
}

}  // namespace flow

#pragma once
// The autopilot's hazard providers, in the order they are asked. Each sees the same view and
// adds hazards of its own kind; add a provider (in a file of its own) to this list to make
// the autopilot respect something new.
#include <vector>

#include "drivers/AutopilotView.h"

namespace drivers {

std::vector<HazardProvider> hazardProviders();

// The current station, when the screen asks for a stop there: reach its near end slowly.
void stationHazard(const AutopilotView& view, std::vector<Hazard>& out);

}  // namespace drivers

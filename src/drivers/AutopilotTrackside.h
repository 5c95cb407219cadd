#pragma once
// The autopilot's view of the track side, as a driver reads it from the cab: a crossing's
// signal post ahead that shows red (or the on-screen signal showing red) asks for a stop
// short of the post, clear of the judging point before it; a limit sign ahead asks to be
// under its figure by the time the nose reaches it.
#include <vector>

#include "drivers/AutopilotView.h"

namespace drivers {

void signalHazard(const AutopilotView& view, std::vector<Hazard>& out);
void speedSignHazard(const AutopilotView& view, std::vector<Hazard>& out);

}  // namespace drivers

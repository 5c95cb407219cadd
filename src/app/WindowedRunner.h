#pragma once
// The windowed game: the same loop as the headless run, fed by the window's events and drawn
// by the renderer; --seconds, --screenshot and --size apply. Returns the exit code.
#include "app/CommandLine.h"

namespace app {

int runWindowed(const Options& options);

}  // namespace app

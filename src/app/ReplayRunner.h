#pragma once
// Playing a replay file (--replay): headless here, as fast as the machine goes, then the
// outcome as one JSON line; in the window (WindowedRunner) at the recorded pace with pause and
// x2 / x4. Either way the run's store is a store of its own, never the player's.
#include <ostream>

#include "app/CommandLine.h"
#include "drivers/Replay.h"

namespace app {

int runReplayHeadless(const Options& options, std::ostream& out, std::ostream& err);
int runWindowedReplay(const Options& options);

// Where a finished run is kept: $XDG_STATE_HOME/nextstop/replays/, as last.nsreplay and, when
// it beats the one kept (more stars, then more time left), best-level-N.nsreplay. Older runs
// are replaced, so the folder holds one last run and one best run per level.
std::string replaysFolder();
std::string bestReplayPath(int level);
void keepRun(const drivers::Replay& run);
// F10: the run so far beside the screenshots, as replayN.nsreplay (never over one that is
// there); the path, or empty with `error`.
std::string shareRun(const drivers::Replay& run, std::string& error);

}  // namespace app

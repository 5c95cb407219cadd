#pragma once
// Where the game keeps a player's files, after the XDG base and user directories:
// screenshots in $XDG_PICTURES_DIR/nextstop (else the Pictures entry of user-dirs.dirs, else
// ~/Pictures/nextstop), the log of the last windowed run in $XDG_STATE_HOME/nextstop (else
// ~/.local/state/nextstop). Empty when there is no home to put them in.
#include <string>

#include "app/CommandLine.h"

namespace app {

std::string screenshotFolder();

// The binary's own assets: a build folder's assets/ beside the binary, else an installed
// game's PREFIX/share/nextstop/assets beside its PREFIX/bin; empty when neither holds a
// build.json.
std::string ownAssetsDir();
std::string stateFolder();

// Screenshots (F9) go to screenshotFolder(): the capture and its file-exists test both
// resolve names there.
void installScreenshotFolder();

// The windowed game logs to --log, else to stateFolder()/nextstop.log (the run before is
// kept as nextstop.log.1), as well as stderr. False when the file cannot be opened.
bool openGameLog(const Options& options);

}  // namespace app

#pragma once
// Which advertising SDK this run talks to: the desktop interstitial in the windowed game,
// none headless (runs stay repeatable), none with --no-ads or "adverts": false in the build.
#include "app/CommandLine.h"
#include "engine/scene/SceneLoader.h"

namespace app {

void installAdverts(const Options& options, const engine::BuildSettings& settings);

}  // namespace app

#pragma once
// The build's advert-manager tag against the scenes: the start-up object (the one holding
// AdCacheTimer) must carry the tag the build settings name, or the game never finds it and
// runs without adverts; and the first scene of the build must hold that object.
#include <string>
#include <vector>

#include "engine/scene/SceneLoader.h"

namespace scenecheck {

// `text` is the scene file `file`; `first` says it is the first scene of `build`.
std::vector<engine::SceneFault> checkAdvertTag(const std::string& text, const std::string& file,
                                               const engine::BuildSettings& build, bool first);

}  // namespace scenecheck

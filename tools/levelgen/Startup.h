#pragma once
// The "Startup" scene, first in the build: the advert timer on an object carrying the
// advert-manager tag of the build settings, and a title card for the one frame it shows.
#include <filesystem>
#include <string>

#include "SceneJson.h"

namespace levelgen {

Json buildStartupScene(const std::string& advertManagerTag);

// The advert-manager tag of assets/build.json; throws ContentError when it is missing.
std::string advertManagerTag(const std::filesystem::path& buildFile);

}  // namespace levelgen

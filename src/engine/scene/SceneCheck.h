#pragma once
// What tools/scenecheck reports for one scene file: every fault the loader finds (form, data
// and broken field rules), and on top of that the empty slots (null entries) of object and component lists,
// which load fine but are nearly always a forgotten reference.
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/SceneLoader.h"

namespace engine {

std::vector<SceneFault> checkSceneJson(std::string_view text, const std::string& file);
std::vector<SceneFault> checkSceneFile(const std::string& path);

}  // namespace engine

#pragma once
// Assembles the "GamePlay" scene from the content: paths, trains, level setup, throttle,
// gameplay controller, interface and scenery.
#include "Content.h"
#include "SceneJson.h"

namespace levelgen {

// Throws ContentError when the content breaks a rule the game relies on (a start node off
// its path, a train that does not fit on the straight behind its start, ...).
Json buildGamePlayScene(const Content& content);

}  // namespace levelgen

#pragma once
// The driving cues that need no eyes (level/StopCue): the stop tone and the speed-limit beep,
// added to a generated "GamePlay" scene with their own sources and clips.
#include "SceneJson.h"

namespace levelgen {

void addDrivingCues(Json& gameplay, const std::string& levelManagerId);

}  // namespace levelgen

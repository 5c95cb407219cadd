#pragma once
// Marks the widgets and lamps whose colour carries a meaning (signal lamps, stars) with a
// PaletteTint, so the colour-blind-safe palette reaches them. Walks a generated scene.
#include "SceneJson.h"

namespace levelgen {

void addPaletteTints(Json& scene);

}  // namespace levelgen

#pragma once
// The Controls tab of the settings panel. The settings builder gives it the tab's page (an
// empty widget of 968x344 reference pixels) and the id prefix of the panel it belongs to, so
// the screen and the pause overlay both get the same section with ids of their own.
#include <string>

#include "SceneJson.h"

namespace levelgen {

void addControlsSection(Obj& page, const std::string& idPrefix);

}  // namespace levelgen

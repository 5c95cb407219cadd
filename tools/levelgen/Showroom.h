#pragma once
// The 3D side of the menus: a station (tracks, platforms, canopies, lamps, trees, houses) for
// the screens' backdrops and the showroom, and the trains of "GamePlay" as still models.
#include <string>
#include <vector>

#include "Content.h"
#include "MenusContent.h"
#include "SceneJson.h"

namespace levelgen {

inline constexpr double kShowroomSpacing = 16.0;  // between two tracks of the showroom, [units]

// Sun, ground and `tracks` parallel tracks along Z, the first at x = 0 and the rest every
// `spacing` towards +X, with a platform beside each (on its +X side). A furnished platform
// has a canopy on posts, benches, lamps and a kiosk.
std::vector<Obj> stationBackdrop(const std::string& prefix, int tracks, double spacing, bool furnished = true);

// Train `index` of the game as a model standing at `at` facing +Z (lead car centred there),
// without its followers, colliders, sounds or cameras: scenes other than "GamePlay" only show it.
Json trainModel(const TrainsSpec& trains, int index, const std::string& idPrefix, const glm::dvec3& at, bool active);

// The camera facing from `from` towards `look`: Euler angles in degrees (pitch down positive).
glm::dvec3 lookAt(const V3& from, const V3& look);

Json cameraComponent(double fieldOfView = 55.0);

}  // namespace levelgen

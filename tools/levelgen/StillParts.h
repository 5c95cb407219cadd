#pragma once
// Folds the still, plain parts of an object into one MeshGroup on it, so that a building, a
// lamp or a station's deck and canopy are one scene object and one draw each.
#include "SceneJson.h"

namespace levelgen {

// Within the scenery's buildings and stations (not their waiting people): a child is folded into its parent when it
// is a leaf that only draws
// (one opaque, untextured MeshRenderer of a solid mesh), is active, has no tag, and nothing in
// the scene refers to it; and the parent carries nothing but drawing and colliders, so no
// behaviour of the parent looks for its children. Two such children at least, or nothing
// changes. The soft shadows, textured faces and anything referred to stay objects.
void foldStillParts(Json& scene);

}  // namespace levelgen

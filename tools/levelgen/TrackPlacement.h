#pragma once
// Placing things along a track: the directions of a heading, and a spot beside the centre line
// at a point of the track, facing along it.
#include <glm/glm.hpp>

#include "SceneJson.h"
#include "Track.h"

namespace levelgen {

glm::dvec3 forwardOf(double yawDeg);  // the heading on the ground
glm::dvec3 rightOf(double yawDeg);    // +X of something heading `yawDeg`: (cos, 0, -sin)

// `offset` units to the right of the centre line at `p` (negative: to the left).
glm::dvec3 besideTrack(const TrackPoint& p, double offset);

// Puts `o` beside the track at `p`, turned to the track's heading there.
Obj& placeBeside(Obj& o, const TrackPoint& p, double offset);

}  // namespace levelgen

#pragma once
// A centripetal Catmull-Rom curve through points, measured by arc length: no corners, no
// loops or cusps between close points. Open curves start and end on their end points; a
// closed one runs from the last point back to the first.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class SmoothPath {
 public:
  SmoothPath() = default;
  SmoothPath(std::vector<Vec3> points, bool closed);

  bool empty() const { return points_.empty(); }
  int pointCount() const { return static_cast<int>(points_.size()); }
  float length() const { return lengths_.empty() ? 0.0f : lengths_.back(); }  // [units]
  // Arc length at which point i lies; for a closed curve pointCount() gives length().
  float distanceOf(int i) const;
  Vec3 at(float distance) const;       // clamped to the curve (wrapped when closed)
  Vec3 tangent(float distance) const;  // unit; (0, 0, 1) on a curve of no length

 private:
  static constexpr int kSamples = 16;  // per segment
  std::vector<Vec3> points_;
  bool closed_ = false;
  std::vector<Vec3> samples_;    // kSamples per segment, then the end point
  std::vector<float> lengths_;   // arc length at each sample
  Vec3 segmentPoint(int seg, float u) const;
  Vec3 control(int i) const;
  int segments() const;
};

}  // namespace engine

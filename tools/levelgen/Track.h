#pragma once
// A closed track loop expanded from its segments: a point at any distance along it and the
// evenly spaced nodes the followers drive through.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "Content.h"

namespace levelgen {

struct TrackPoint {
  glm::dvec3 position{0.0};
  double yaw = 0.0;    // heading, [deg]
  double pitch = 0.0;  // positive = climbing, [deg]
  bool straight = true;
};

class Track {
 public:
  // Throws ContentError when the segments do not close the loop.
  static Track build(const PathSpec& desc, double wantedSpacing);

  const std::string& name() const { return name_; }
  double length() const { return length_; }  // along the ground, [units]
  double step() const { return step_; }      // between nodes along the ground, [units]
  int nodeCount() const { return static_cast<int>(nodes_.size()); }
  const std::vector<glm::dvec3>& nodes() const { return nodes_; }
  double nodeDistance(int i) const { return step_ * i; }

  TrackPoint at(double s) const;  // s wraps round the loop
  // Every point from `from` to `to` (along the track, may wrap) lies on one level straight.
  bool levelStraight(double from, double to) const;
  // The straight stretches, [from, to] along the loop from node 0; straights laid end to end
  // are one stretch.
  struct Stretch {
    double from, to;  // [units]
  };
  std::vector<Stretch> straights() const;
  // Distance on the ground from (x, z) to the closed node polyline.
  double groundDistance(double x, double z) const;

 private:
  struct Piece {
    Segment seg;
    double begin = 0.0;  // distance along the loop where it starts
    double length = 0.0;
    glm::dvec3 start{0.0};
    double yaw = 0.0;  // [deg] at its start
  };
  std::string name_;
  std::vector<Piece> pieces_;
  double length_ = 0.0;
  double step_ = 0.0;
  std::vector<glm::dvec3> nodes_;

  TrackPoint along(const Piece& p, double u) const;
};

}  // namespace levelgen

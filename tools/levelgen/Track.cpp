/*
 * Turns straight and curved segments into a closed loop and answers questions about distances
 * along it. The builder chains the segments, each starting where the last one ended, then samples
 * evenly spaced nodes through the same lookup that callers use. Distances are measured on the
 * ground, so a climb does not lengthen its piece.
 */
#include "Track.h"

#include <algorithm>
#include <cmath>

namespace levelgen {
namespace {

constexpr double kPi = 3.14159265358979323846;
double rad(double deg) { return deg * kPi / 180.0; }
double deg(double r) { return r * 180.0 / kPi; }

// The loop must close this well for the last node step to look like the others.
constexpr double kClosure = 0.01;  // [units]

}  // namespace

TrackPoint Track::along(const Piece& p, double u) const {
  TrackPoint t;
  const double y0 = rad(p.yaw);
  if (p.seg.straight > 0) {
    // Cosine easing keeps the grade's ends flat, so the followers pitch gently.
    const double f = u / p.length;
    t.position = p.start + glm::dvec3(std::sin(y0) * u, p.seg.rise * (1 - std::cos(kPi * f)) / 2, std::cos(y0) * u);
    t.yaw = p.yaw;
    // The derivative of the eased height: a rise of 4 over 100 units is steepest halfway, at 4 *
    // pi / 200 = 0.063, about 3.6 degrees.
    const double slope = p.seg.rise * kPi / (2 * p.length) * std::sin(kPi * f);
    t.pitch = deg(std::atan(slope));
    t.straight = p.seg.rise == 0.0;
    return t;
  }
  // The signed curvature lets one formula serve both turn directions. From yaw 0, a turn of 90 at
  // radius 10 ends at (10, 0, 10).
  const double k = (p.seg.turn > 0 ? 1.0 : -1.0) / p.seg.radius;
  const double y = y0 + k * u;
  t.position = p.start + glm::dvec3((std::cos(y0) - std::cos(y)) / k, 0.0, (std::sin(y) - std::sin(y0)) / k);
  t.yaw = deg(y);
  t.straight = false;
  return t;
}

Track Track::build(const PathSpec& desc, double wantedSpacing) {
  Track t;
  t.name_ = desc.name;
  glm::dvec3 at(desc.start[0], desc.start[1], desc.start[2]);
  double yaw = desc.heading;
  for (const Segment& s : desc.segments) {
    Piece p{s, t.length_, s.straight > 0 ? s.straight : rad(std::abs(s.turn)) * s.radius, at, yaw};
    const TrackPoint end = t.along(p, p.length);
    t.pieces_.push_back(p);
    t.length_ += p.length;
    at = end.position;
    yaw = end.yaw;
  }
  const glm::dvec3 start(desc.start[0], desc.start[1], desc.start[2]);
  // Whole turns count as none, and the smaller way round is compared below, so 359.9999999 passes
  // as well as 0.
  const double turned = std::fmod(std::abs(yaw - desc.heading), 360.0);
  if (t.pieces_.empty() || glm::length(at - start) > kClosure || std::min(turned, 360.0 - turned) > 1e-6) {
    throw ContentError("track.json: " + desc.name + ": the segments do not close the loop (end is " +
                       std::to_string(glm::length(at - start)) + " units from the start)");
  }
  // The spacing is stretched to fit a whole number of nodes: 1000 units at 3 give 333 nodes, 3.003
  // apart.
  const int n = std::max(3, static_cast<int>(std::lround(t.length_ / wantedSpacing)));
  t.step_ = t.length_ / n;
  for (int i = 0; i < n; ++i) t.nodes_.push_back(t.at(t.step_ * i).position);
  return t;
}

TrackPoint Track::at(double s) const {
  s = std::fmod(s, length_);
  if (s < 0) s += length_;
  for (const Piece& p : pieces_) {
    if (s <= p.begin + p.length) return along(p, std::clamp(s - p.begin, 0.0, p.length));
  }
  return along(pieces_.back(), pieces_.back().length);
}

std::vector<Track::Stretch> Track::straights() const {
  std::vector<Stretch> out;
  for (const Piece& p : pieces_) {
    if (p.seg.straight <= 0) continue;
    if (!out.empty() && std::abs(out.back().to - p.begin) < 1e-9) out.back().to = p.begin + p.length;
    else out.push_back({p.begin, p.begin + p.length});
  }
  // One across node 0 is one stretch too.
  if (out.size() > 1 && out.front().from < 1e-9 && std::abs(out.back().to - length_) < 1e-9) {
    // The joined stretch starts below zero: on a loop of 1000, [0, 50] and [900, 1000] become
    // [-100, 50].
    out.front().from = out.back().from - length_;
    out.pop_back();
  }
  return out;
}

bool Track::levelStraight(double from, double to) const {
  // An end before the start means the stretch runs across node 0.
  if (to < from) to += length_;
  const TrackPoint first = at(from);
  for (double s = from; s <= to + 1e-9; s += 0.5) {
    const TrackPoint p = at(s);
    if (!p.straight || std::abs(p.yaw - first.yaw) > 1e-6 || std::abs(p.position.y - first.position.y) > 1e-6) return false;
  }
  return true;
}

double Track::groundDistance(double x, double z) const {
  const glm::dvec2 q(x, z);
  double best = 1e300;
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    const glm::dvec2 a(nodes_[i].x, nodes_[i].z);
    const glm::dvec2 b(nodes_[(i + 1) % nodes_.size()].x, nodes_[(i + 1) % nodes_.size()].z);
    const glm::dvec2 ab = b - a;
    const double f = std::clamp(glm::dot(q - a, ab) / glm::dot(ab, ab), 0.0, 1.0);
    best = std::min(best, glm::length(q - (a + ab * f)));
  }
  return best;
}

}  // namespace levelgen

/*
 * Flattens a path's nodes into points with a running length, so that a place on the track becomes
 * one number and distances are plain subtraction. read must run first, and it drops the remembered
 * answers; along then turns a position into that number, pointAt goes the other way, and ahead
 * compares two of them, wrapping round a loop. The view's ahead measures from leadAlong, which has
 * to be filled in beforehand.
 */
#include "drivers/AutopilotView.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "driving/WayPoints.h"
#include "engine/core/GameObject.h"

namespace drivers {

namespace {
constexpr int kSearchWindow = 40;  // segments either side of the hint
constexpr std::size_t kMaxRemembered = 4096;  // points; past that the memo starts again
}

std::size_t TrackReader::PointHash::operator()(const PointKey& k) const {
  std::uint64_t h = k.x;
  h = h * 0x9E3779B97F4A7C15ull ^ k.y;
  h = h * 0x9E3779B97F4A7C15ull ^ k.z;
  // Multiplying carries bits only upwards, so the high ones are folded down for tables that pick
  // buckets by the low bits.
  return static_cast<std::size_t>(h ^ (h >> 29));
}

void TrackReader::read(const driving::WayPoints* path) {
  path_ = path;
  searched_.clear();
  points_.clear();
  s_.clear();
  length_ = 0.0f;
  if (!path) return;
  loop_ = path->isCircular;
  // A loop of more than two nodes leaves out its last, since a copy of the first closes it below:
  // 5 nodes give 4 points plus the copy.
  const std::size_t used = loop_ && path->nodes.size() > 2 ? path->nodes.size() - 1 : path->nodes.size();
  for (std::size_t i = 0; i < used; ++i)
    if (path->nodes[i]) points_.push_back(path->nodes[i]->position());
  if (points_.size() < 2) {
    path_ = nullptr;
    return;
  }
  if (loop_) points_.push_back(points_.front());
  s_.push_back(0.0f);
  for (std::size_t i = 1; i < points_.size(); ++i) s_.push_back(s_.back() + glm::distance(points_[i - 1], points_[i]));
  length_ = s_.back();
}

float TrackReader::along(const engine::Vec3& p, int& hint) const {
  const int segments = static_cast<int>(points_.size()) - 1;
  if (segments < 1) return 0.0f;
  auto test = [&](int i, float& best, float& bestS, int& bestI) {
    const engine::Vec3 a = points_[static_cast<std::size_t>(i)], b = points_[static_cast<std::size_t>(i) + 1];
    const engine::Vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // The clamp keeps the nearest point on the segment; a segment of zero length counts as its
    // start.
    const float f = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    const float d = glm::length(p - (a + ab * f));
    if (d < best) {
      best = d;
      bestS = s_[static_cast<std::size_t>(i)] + f * std::sqrt(len2);
      bestI = i;
    }
  };
  float best = 1e30f, bestS = 0.0f;
  int bestI = 0;
  if (hint >= 0 && hint < segments) {
    for (int k = -kSearchWindow; k <= kSearchWindow; ++k) {
      int i = hint + k;
      // Wraps round the loop: with 100 segments and hint 5, k = -10 tests segment 95.
      if (loop_) i = (i % segments + segments) % segments;
      else if (i < 0 || i >= segments) continue;
      test(i, best, bestS, bestI);
    }
  }
  if (best > 6.0f) {  // lost, or no hint: look everywhere
    for (int i = 0; i < segments; ++i) test(i, best, bestS, bestI);
  }
  hint = bestI;
  return bestS;
}

float TrackReader::along(const engine::Vec3& p) const {
  // The key is the exact float bits, so this pays off for points that stand still.
  const PointKey key{std::bit_cast<std::uint32_t>(p.x), std::bit_cast<std::uint32_t>(p.y),
                     std::bit_cast<std::uint32_t>(p.z)};
  if (const auto it = searched_.find(key); it != searched_.end()) return it->second;
  if (searched_.size() >= kMaxRemembered) searched_.clear();
  int hint = -1;
  const float s = along(p, hint);
  searched_.emplace(key, s);
  return s;
}

float TrackReader::ahead(float from, float to, float behind) const {
  float d = to - from;
  if (!loop_ || length_ <= 0.0f) return d;
  // With length 1000 and behind 200, going from 900 to 50 gives 150, while 100 to 50 gives 950,
  // which is over 800 and becomes -50.
  d = std::fmod(d, length_);
  if (d < 0.0f) d += length_;
  if (d > length_ - behind) d -= length_;
  return d;
}

engine::Vec3 TrackReader::pointAt(float s, engine::Vec3* direction) const {
  if (points_.size() < 2) return engine::Vec3(0.0f);
  if (loop_) {
    s = std::fmod(s, length_);
    if (s < 0.0f) s += length_;
  } else {
    s = std::clamp(s, 0.0f, length_);
  }
  const auto it = std::upper_bound(s_.begin(), s_.end(), s);
  std::size_t i = it == s_.begin() ? 0 : static_cast<std::size_t>(it - s_.begin()) - 1;
  // When s equals the full length the search ends past the last point, so the index is held to the
  // last segment.
  i = std::min(i, points_.size() - 2);
  const float seg = s_[i + 1] - s_[i];
  const float f = seg > 0.0f ? (s - s_[i]) / seg : 0.0f;
  if (direction) *direction = seg > 0.0f ? (points_[i + 1] - points_[i]) / seg : engine::Vec3(0, 0, 1);
  return points_[i] + (points_[i + 1] - points_[i]) * f;
}

float AutopilotView::ahead(const engine::Vec3& p) const {
  if (!track || !track->ready()) return 0.0f;
  return track->ahead(leadAlong, track->along(p));
}

}  // namespace drivers

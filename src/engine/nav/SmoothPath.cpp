/*
 * Samples the curve once, in the constructor, and answers all later questions from those samples.
 * Each segment is cut into kSamples straight pieces, and lengths_ holds the running length at each
 * sample, index for index. Lookups by distance search lengths_ and interpolate in samples_, so a
 * steady distance gives a steady speed.
 */
#include "engine/nav/SmoothPath.h"

#include <algorithm>
#include <cmath>

namespace engine {

SmoothPath::SmoothPath(std::vector<Vec3> points, bool closed) : points_(std::move(points)), closed_(closed) {
  // A single point has no segment to close, so it becomes one sample of length 0.
  if (points_.size() < 2) closed_ = false;
  if (points_.empty()) return;
  const int n = segments();
  samples_.reserve(static_cast<std::size_t>(n * kSamples + 1));
  for (int s = 0; s < n; ++s)
    for (int k = 0; k < kSamples; ++k) samples_.push_back(segmentPoint(s, static_cast<float>(k) / kSamples));
  // Each segment leaves out its own end, which is the next one's start, so the last end is added
  // here. Three points give 33 samples when open and 49 when closed.
  samples_.push_back(closed_ ? points_.front() : points_.back());
  lengths_.resize(samples_.size());
  lengths_[0] = 0.0f;
  for (std::size_t i = 1; i < samples_.size(); ++i) lengths_[i] = lengths_[i - 1] + glm::length(samples_[i] - samples_[i - 1]);
}

int SmoothPath::segments() const {
  const int n = pointCount();
  return closed_ ? n : std::max(n - 1, 0);
}

// Point i, wrapped on a closed curve; mirrored beyond the ends of an open one.
Vec3 SmoothPath::control(int i) const {
  const int n = pointCount();
  // The second modulo handles negative indices: -1 of 4 points becomes 3.
  if (closed_) return points_[static_cast<std::size_t>(((i % n) + n) % n)];
  // With points at x = 0 and x = 2 the mirrored one lies at -2, so the curve leaves the end in a
  // natural direction.
  if (i < 0) return n > 1 ? 2.0f * points_[0] - points_[1] : points_[0];
  if (i >= n) return n > 1 ? 2.0f * points_[static_cast<std::size_t>(n - 1)] - points_[static_cast<std::size_t>(n - 2)] : points_.back();
  return points_[static_cast<std::size_t>(i)];
}

// Barry and Goldman's pyramid with knot spacing sqrt(distance) (the centripetal form).
Vec3 SmoothPath::segmentPoint(int seg, float u) const {
  const Vec3 p0 = control(seg - 1), p1 = control(seg), p2 = control(seg + 1), p3 = control(seg + 2);
  // The lower limit keeps the knots apart when points coincide; the divisions below would
  // otherwise be by zero.
  auto knot = [](const Vec3& a, const Vec3& b) { return std::max(std::sqrt(glm::length(b - a)), 1e-4f); };
  const float t0 = 0.0f, t1 = t0 + knot(p0, p1), t2 = t1 + knot(p1, p2), t3 = t2 + knot(p2, p3);
  const float t = t1 + (t2 - t1) * u;
  const Vec3 a1 = (t1 - t) / (t1 - t0) * p0 + (t - t0) / (t1 - t0) * p1;
  const Vec3 a2 = (t2 - t) / (t2 - t1) * p1 + (t - t1) / (t2 - t1) * p2;
  const Vec3 a3 = (t3 - t) / (t3 - t2) * p2 + (t - t2) / (t3 - t2) * p3;
  const Vec3 b1 = (t2 - t) / (t2 - t0) * a1 + (t - t0) / (t2 - t0) * a2;
  const Vec3 b2 = (t3 - t) / (t3 - t1) * a2 + (t - t1) / (t3 - t1) * a3;
  return (t2 - t) / (t2 - t1) * b1 + (t - t1) / (t2 - t1) * b2;
}

float SmoothPath::distanceOf(int i) const {
  if (lengths_.empty()) return 0.0f;
  // Point i is sample i * kSamples, so point 2 is sample 32.
  const std::size_t k = static_cast<std::size_t>(std::clamp(i, 0, segments())) * kSamples;
  return lengths_[std::min(k, lengths_.size() - 1)];
}

Vec3 SmoothPath::at(float d) const {
  if (samples_.empty()) return Vec3(0.0f);
  const float len = length();
  if (len <= 0.0f) return samples_.front();
  // Two fmod calls bring negative distances into range: on a length of 10, -1 becomes 9.
  if (closed_) d = std::fmod(std::fmod(d, len) + len, len);
  d = std::clamp(d, 0.0f, len);
  // Finds the first sample beyond d. As lengths_[0] is 0 and d is not negative, i is at least 1.
  // With lengths 0, 2, 5 and d = 3, i is 2 and f is 1/3.
  const auto it = std::upper_bound(lengths_.begin(), lengths_.end(), d);
  if (it == lengths_.end()) return samples_.back();
  const std::size_t i = static_cast<std::size_t>(it - lengths_.begin());
  const float span = lengths_[i] - lengths_[i - 1];
  const float f = span > 0.0f ? (d - lengths_[i - 1]) / span : 0.0f;
  return samples_[i - 1] + (samples_[i] - samples_[i - 1]) * f;
}

Vec3 SmoothPath::tangent(float d) const {
  const float len = length();
  if (len <= 0.0f) return Vec3(0, 0, 1);
  // A quarter of the length caps the step on very short curves.
  const float h = std::min(0.05f, len * 0.25f);
  float a = d - h, b = d + h;
  if (!closed_) {
    // At an open end one side stays put, so the difference becomes one-sided; on a closed curve
    // at() wraps instead.
    a = std::clamp(a, 0.0f, len);
    b = std::clamp(b, 0.0f, len);
  }
  const Vec3 v = at(b) - at(a);
  const float l = glm::length(v);
  return l > 1e-6f ? v / l : Vec3(0, 0, 1);
}

}  // namespace engine

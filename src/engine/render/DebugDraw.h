#pragma once
// Lines for the development view (F3 in the window). Game code may call line() every frame:
// while the view is hidden (always, headless) it returns at once and keeps nothing. The
// renderer draws the frame's lines after the 3D pass of every camera and then forgets them.
// A documented singleton: the lines live in one process-wide list.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class DebugDraw {
 public:
  struct Line {
    Vec3 a, b;  // world positions
    Color color;
  };

  static void line(const Vec3& a, const Vec3& b, const Color& color = Color(1, 0, 1, 1)) {
    if (visible_) lines_.push_back({a, b, color});
  }
  static bool visible() { return visible_; }
  static void setVisible(bool v);  // hiding drops the pending lines
  static const std::vector<Line>& lines() { return lines_; }
  static void clear() { lines_.clear(); }

 private:
  static inline bool visible_ = false;
  static inline std::vector<Line> lines_;
};

}  // namespace engine

#include "engine/render/TextPlacement.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Text.h"
#include "engine/ui/UiOptions.h"

namespace engine {

Vec2 TextPlacement::measure(const std::string& s, float boxWidth, float sizePx) {
  const float size = std::max(1.0f, std::round(sizePx));
  float w = 0;
  int n = 0;
  layout_.measure(s, boxWidth > 0 ? (boxWidth + 0.5f) / size : 0.0f, w, n);
  return Vec2(w * size, fonts_.lineHeight() * size * float(n));
}

bool TextPlacement::fits(const std::string& s, const Rect& r, float sizePx) {
  const Vec2 m = measure(s, r.size().x, sizePx);
  return m.x <= r.size().x + 0.5f && m.y <= r.size().y + 0.5f;
}

float TextPlacement::drawnSize(const Text& t, const Rect& r, float scale, bool largeText) {
  float size = float(t.fontSize) * scale;
  if (!fonts_.ok() || t.text.empty()) return size;
  // Small print stays readable on a small window: up to kMinTextPx where the box holds it.
  if (size < kMinTextPx) {
    float f = kMinTextPx;
    while (f > size && !fits(t.text, r, f)) f -= 1.0f;
    size = std::max(size, f);
  }
  // Large text grows as far as the label's rectangle still holds it, so no layout breaks.
  if (largeText) {
    for (float f = UiOptions::kLargeText; f > 1.0f; f -= 0.05f)
      if (fits(t.text, r, size * f)) return size * f;
  }
  return size;
}

Rect TextPlacement::drawnBox(const std::string& s, const Rect& r, float sizePx, int alignment) {
  if (alignment < 0 || alignment > 8) alignment = 4;
  const Vec2 m = measure(s, r.size().x, sizePx);
  const int row = alignment / 3, col = alignment % 3;
  const float top = row == 0 ? r.max.y : row == 1 ? r.center().y + m.y * 0.5f : r.min.y + m.y;
  const float left = col == 0 ? r.min.x : col == 1 ? r.center().x - m.x * 0.5f : r.max.x - m.x;
  Rect out;
  out.min = Vec2(left, top - m.y);
  out.max = Vec2(left + m.x, top);
  return out;
}

}  // namespace engine

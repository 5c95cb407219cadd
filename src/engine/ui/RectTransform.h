#pragma once
// Anchored rectangle of an interface widget, in reference pixels (1280x720, y up, origin at
// the bottom left of the parent rectangle), the way the engine it imitates lays out widgets.
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace engine {

struct Rect {
  Vec2 min{0.0f};  // bottom left, [px]
  Vec2 max{0.0f};  // top right, [px]
  Vec2 size() const { return max - min; }
  Vec2 center() const { return (min + max) * 0.5f; }
  bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f};         // fraction of the parent rectangle
  Vec2 anchorMax{0.5f};         // fraction of the parent rectangle
  Vec2 pivot{0.5f};             // fraction of this rectangle
  Vec2 anchoredPosition{0.0f};  // pivot offset from the anchor point, [px]
  Vec2 sizeDelta{100.0f};       // size beyond the anchors' span, [px]

  // This rectangle inside `parent`.
  Rect rectIn(const Rect& parent) const;
  // This rectangle in canvas reference pixels, walking up the parents' RectTransforms to the
  // Canvas (whose rectangle is 0,0 to 1280,720).
  Rect canvasRect() const;

  static void reflect(TypeBuilder<RectTransform>& t) {
    t.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta);
  }
};

}  // namespace engine

/*
 * Resolves anchors, pivot and offsets into a rectangle, one parent at a time.
 */
#include "engine/ui/RectTransform.h"

#include "engine/ui/Canvas.h"

namespace engine {

Rect RectTransform::rectIn(const Rect& parent) const {
  const Vec2 ps = parent.size();
  const Vec2 aMin = parent.min + ps * anchorMin;
  const Vec2 aMax = parent.min + ps * anchorMax;
  // With equal anchors the span is zero and sizeDelta is the whole size: the defaults in 1280x720
  // give (590, 310) to (690, 410).
  const Vec2 size = (aMax - aMin) + sizeDelta;
  const Vec2 anchorRef = aMin + (aMax - aMin) * pivot;
  const Vec2 pivotPos = anchorRef + anchoredPosition;
  Rect r;
  r.min = pivotPos - size * pivot;
  r.max = r.min + size;
  return r;
}

Rect RectTransform::canvasRect() const {
  const Rect full{Vec2(0.0f), Vec2(Canvas::kReferenceWidth, Canvas::kReferenceHeight)};
  GameObject* p = gameObject().parent();
  if (gameObject().getComponent<Canvas>() || !p) return gameObject().getComponent<Canvas>() ? full : rectIn(full);
  const RectTransform* pr = p->getComponent<RectTransform>();
  // A parent without a RectTransform counts as the full canvas.
  return rectIn(pr ? pr->canvasRect() : full);
}

}  // namespace engine

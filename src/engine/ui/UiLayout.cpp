#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <functional>

#include "engine/core/SceneManager.h"
#include "engine/ui/UiOptions.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"

namespace engine {
namespace {

bool horizontal(const Slider& s) { return s.direction == Slider::LeftToRight || s.direction == Slider::RightToLeft; }
bool reversed(const Slider& s) { return s.direction == Slider::RightToLeft || s.direction == Slider::TopToBottom; }

// A slider part's rectangle: its anchors along the slider's axis follow the value.
Rect sliderPartRect(const RectTransform& rt, const Slider& s, const Rect& parent, bool handle) {
  RectTransform moved = rt;
  const float t = std::clamp(s.normalizedValue(), 0.0f, 1.0f);
  const int axis = horizontal(s) ? 0 : 1;
  float lo = 0.0f, hi = t;
  if (reversed(s)) {
    lo = 1.0f - t;
    hi = 1.0f;
  }
  if (handle) lo = hi = reversed(s) ? 1.0f - t : t;
  moved.anchorMin[axis] = lo;
  moved.anchorMax[axis] = hi;
  return moved.rectIn(parent);
}

bool hasCanvasAncestor(const GameObject& o) {
  for (GameObject* p = o.parent(); p; p = p->parent())
    if (p->getComponent<Canvas>()) return true;
  return false;
}

}  // namespace

UiScaling uiScaling(Vec2 screenSize, float interfaceScale) {
  UiScaling s;
  const float sw = screenSize.x / Canvas::kReferenceWidth;
  const float sh = screenSize.y / Canvas::kReferenceHeight;
  const float fit = std::min(sw, sh);
  // NaN and out-of-range factors never reach here from the store, but a caller may pass one.
  float k = interfaceScale == interfaceScale ? std::clamp(interfaceScale, UiOptions::kMinScale, UiOptions::kMaxScale) : 1.0f;
  float scale = fit * k;
  if (k > 1.0f) {
    const float largest = std::min(screenSize.x / UiOptions::kMinCanvasWidth, screenSize.y / UiOptions::kMinCanvasHeight);
    scale = std::max(fit, std::min(scale, largest));
  }
  s.scale = std::max(1e-4f, scale);
  s.canvasSize = screenSize / s.scale;
  return s;
}

UiScaling uiScaling(Vec2 screenSize) {
  return uiScaling(screenSize, UiOptions::current() ? UiOptions::current()->interfaceScale : 1.0f);
}

std::vector<UiNode> layoutInterface(const SceneManager& scenes, Vec2 screenSize) {
  std::vector<Canvas*> canvases;
  for (Canvas* c : scenes.findObjectsOfType<Canvas>())
    if (c->isActiveAndEnabled() && !hasCanvasAncestor(c->gameObject())) canvases.push_back(c);
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });

  const UiScaling sc = uiScaling(screenSize);
  std::vector<UiNode> out;
  std::function<void(GameObject&, const Rect&, int, Slider*)> walk = [&](GameObject& o, const Rect& parent,
                                                                         int order, Slider* slider) {
    if (!o.activeInHierarchy()) return;
    Rect r = parent;
    const bool isCanvas = o.getComponent<Canvas>() != nullptr;
    if (const RectTransform* rt = o.getComponent<RectTransform>(); rt && !isCanvas) {
      const bool part = slider && (o.name() == "Handle" || o.name() == "Fill");
      r = part ? sliderPartRect(*rt, *slider, parent, o.name() == "Handle") : rt->rectIn(parent);
    }
    if (Slider* own = o.getComponent<Slider>()) slider = own;
    out.push_back(UiNode{&o, Rect{r.min * sc.scale, r.max * sc.scale}, order, slider});
    for (GameObject* c : o.children()) walk(*c, r, order, slider);
  };
  for (Canvas* c : canvases) walk(c->gameObject(), Rect{Vec2(0.0f), sc.canvasSize}, c->sortingOrder, nullptr);
  return out;
}

float sliderFractionAt(const Slider& slider, const Rect& r, Vec2 p) {
  const int axis = horizontal(slider) ? 0 : 1;
  const float span = r.size()[axis];
  float f = span > 0 ? (p[axis] - r.min[axis]) / span : 0.0f;
  f = std::clamp(f, 0.0f, 1.0f);
  return reversed(slider) ? 1.0f - f : f;
}

}  // namespace engine

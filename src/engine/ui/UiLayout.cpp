/*
 * Turns the active canvases into a flat list of nodes with screen rectangles. layout() asks
 * current() whether the stored walk still holds, calls rebuild() if it does not, and then works
 * out every rectangle anew. rebuild() fills widgets_ and nodes_ in step, and refs_ follows the
 * same numbering, so one index means the same object in all three. Anchors are resolved in
 * reference pixels and multiplied by the scale from uiScaling() only at the end.
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <functional>

#include "engine/core/SceneManager.h"
#include "engine/ui/UiOptions.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Button.h"
#include "engine/ui/CancelHandler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

namespace engine {
namespace {

bool horizontal(const Slider& s) { return s.direction == Slider::LeftToRight || s.direction == Slider::RightToLeft; }
bool reversed(const Slider& s) { return s.direction == Slider::RightToLeft || s.direction == Slider::TopToBottom; }

// A slider part's rectangle: its anchors along the slider's axis follow the value.
Rect sliderPartRect(const RectTransform& rt, const Slider& s, const Rect& parent, bool handle) {
  // Works on a copy, so the widget's own anchors survive; only the two on the slider's axis are
  // replaced.
  RectTransform moved = rt;
  const float t = std::clamp(s.normalizedValue(), 0.0f, 1.0f);
  const int axis = horizontal(s) ? 0 : 1;
  float lo = 0.0f, hi = t;
  if (reversed(s)) {
    // A reversed slider fills from the far end: a value of 0.25 spans anchors 0.75 to 1 instead of
    // 0 to 0.25.
    lo = 1.0f - t;
    hi = 1.0f;
  }
  // Both anchors of a handle meet at the moving end of the fill: at 0.25 that is 0.25, or 0.75
  // when reversed.
  if (handle) lo = hi = reversed(s) ? 1.0f - t : t;
  moved.anchorMin[axis] = lo;
  moved.anchorMax[axis] = hi;
  return moved.rectIn(parent);
}

bool hasCanvasAncestor(const GameObject& o) {
  // Begins at the parent, so an object's own canvas does not count as its ancestor.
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
    // On a 1280x720 screen with k = 1.5 the fit is 1 and the wish 1.5, but 1280 / 1088 and 720 /
    // 612 both give about 1.176, so the scale stops there and the canvas is 1088x612.
    const float largest = std::min(screenSize.x / UiOptions::kMinCanvasWidth, screenSize.y / UiOptions::kMinCanvasHeight);
    scale = std::max(fit, std::min(scale, largest));
  }
  // The floor keeps the division below defined for a screen of size zero.
  s.scale = std::max(1e-4f, scale);
  s.canvasSize = screenSize / s.scale;
  return s;
}

UiScaling uiScaling(Vec2 screenSize) {
  return uiScaling(screenSize, UiOptions::current() ? UiOptions::current()->interfaceScale : 1.0f);
}

std::vector<UiNode> layoutInterface(const SceneManager& scenes, Vec2 screenSize) {
  // A new cache has no scene manager yet, so layout() walks the scene; the result is copied out
  // before the cache goes away.
  UiLayoutCache fresh;
  return fresh.layout(scenes, screenSize);
}

bool UiLayoutCache::current(const SceneManager& scenes) const {
  // Compared before the loop because canvases_ holds raw pointers, which may be followed only
  // while the hierarchy is the one they were collected from.
  if (scenes_ != &scenes || revision_ != scenes.structureRevision()) return false;
  for (const auto& [canvas, order] : canvases_)
    if (canvas->sortingOrder != order) return false;
  return true;
}

void UiLayoutCache::rebuild(const SceneManager& scenes) {
  scenes_ = &scenes;
  revision_ = scenes.structureRevision();
  std::vector<Canvas*> roots;
  for (Canvas* c : scenes.findObjectsOfType<Canvas>())
    if (c->isActiveAndEnabled() && !hasCanvasAncestor(c->gameObject())) roots.push_back(c);
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  canvases_.clear();
  widgets_.clear();
  nodes_.clear();
  std::function<void(GameObject&, int, int, Slider*)> walk = [&](GameObject& o, int parent, int order, Slider* slider) {
    // An inactive object drops its whole subtree.
    if (!o.activeInHierarchy()) return;
    Widget w;
    w.parent = parent;
    const bool isCanvas = o.getComponent<Canvas>() != nullptr;
    // A nested canvas, like an object without a RectTransform, keeps a null rect and so takes its
    // parent's rectangle whole.
    if (const RectTransform* rt = o.getComponent<RectTransform>(); rt && !isCanvas) {
      w.rect = rt;
      if (slider && (o.name() == "Handle" || o.name() == "Fill")) {
        w.partOf = slider;
        w.handle = o.name() == "Handle";
      }
    }
    // Comes after the name test, so a slider that is itself named "Fill" is placed by the outer
    // slider. The parameter is a copy, so siblings keep the outer one.
    if (Slider* own = o.getComponent<Slider>()) slider = own;
    const int index = static_cast<int>(widgets_.size());
    widgets_.push_back(w);
    Button* button = o.getComponent<Button>();
    // slider may be inherited, hence the comparison: only the slider's own object catches the
    // pointer for it, not each of its descendants.
    const bool catches = button || o.getComponent<Image>() || (slider && &slider->gameObject() == &o);
    nodes_.push_back(UiNode{&o, Rect{}, order, slider, button, o.getComponent<CancelHandler>(), catches});
    for (GameObject* c : o.children()) walk(*c, index, order, slider);
  };
  for (Canvas* c : roots) {
    canvases_.emplace_back(c, c->sortingOrder);
    walk(c->gameObject(), -1, c->sortingOrder, nullptr);
  }
}

const std::vector<UiNode>& UiLayoutCache::layout(const SceneManager& scenes, Vec2 screenSize) {
  if (!current(scenes)) rebuild(scenes);
  const UiScaling sc = uiScaling(screenSize);
  const Rect canvas{Vec2(0.0f), sc.canvasSize};
  // Reference-pixel rectangles first (a parent always comes before its children), then to the
  // screen.
  std::vector<Rect>& refs = refs_;
  refs.resize(widgets_.size());
  for (std::size_t i = 0; i < widgets_.size(); ++i) {
    const Widget& w = widgets_[i];
    const Rect& parent = w.parent < 0 ? canvas : refs[static_cast<std::size_t>(w.parent)];
    if (!w.rect) refs[i] = parent;
    else if (w.partOf) refs[i] = sliderPartRect(*w.rect, *w.partOf, parent, w.handle);
    else refs[i] = w.rect->rectIn(parent);
    nodes_[i].rect = Rect{refs[i].min * sc.scale, refs[i].max * sc.scale};
  }
  // The caller gets the cache's own vector, which the next layout() call overwrites.
  return nodes_;
}

float sliderFractionAt(const Slider& slider, const Rect& r, Vec2 p) {
  const int axis = horizontal(slider) ? 0 : 1;
  const float span = r.size()[axis];
  // A point at 150 on a slider from 100 to 300 gives 0.25, or 0.75 when reversed. Points beyond
  // the ends clamp to them, and a slider without extent counts as 0 before the reversal.
  float f = span > 0 ? (p[axis] - r.min[axis]) / span : 0.0f;
  f = std::clamp(f, 0.0f, 1.0f);
  return reversed(slider) ? 1.0f - f : f;
}

}  // namespace engine

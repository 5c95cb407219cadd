/*
 * Places each floating text in two passes per frame. lateUpdate() first adds to each lane what
 * moved the text since the last write, then gathers the obstacles in screen pixels and, in list
 * order, chooses an offset and the part of the travel that stays clear. The result goes back to
 * anchoredPosition in reference pixels and is remembered, so the next difference holds only what
 * others changed. findLane() and clearTravel() both rest on clear().
 */
#include "engine/ui/TextLanes.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextPlacement.h"
#include "engine/ui/UiOptions.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiLayout.h"

namespace engine {
namespace {

constexpr float kStep = 4.0f;      // [px] between the heights tried for a lane
constexpr float kWideStep = 16.0f;  // [px] between the sideways places tried
constexpr float kTravelStep = 2.0f;  // [px] along a text's way

// The comparisons are strict, so boxes that only share an edge do not overlap: one ending at x =
// 10 is clear of one starting at 10.
bool overlaps(const Rect& a, const Rect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

Rect moved(const Rect& r, Vec2 d) { return Rect{r.min + d, r.max + d}; }

Rect grown(const Rect& r, float by) { return Rect{r.min - Vec2(by), r.max + Vec2(by)}; }

bool under(const GameObject* o, const GameObject* ancestor) {
  for (; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

}  // namespace

// Defined here and not in the header, because the unique_ptr members need their complete types,
// which the header only declares.
TextLanes::TextLanes() = default;
TextLanes::~TextLanes() = default;
// Lanes and layout cache are left out as well: the copy starts with no travel and builds its
// helpers on demand.
TextLanes::TextLanes(const TextLanes& other) : Component(other), texts(other.texts), gap(other.gap) {}

bool TextLanes::clear(const Rect& box, const std::vector<Rect>& obstacles, const Rect& screen) {
  if (box.min.x < screen.min.x || box.min.y < screen.min.y || box.max.x > screen.max.x || box.max.y > screen.max.y)
    return false;
  for (const Rect& o : obstacles)
    if (overlaps(box, o)) return false;
  return true;
}

// Tries 0, then 4 up, 4 down, 8 up, 8 down and so on to the screen's height, so the first hit is
// the nearest height on that grid. `move` is left alone when the result is false.
bool TextLanes::findLane(const Rect& box, const std::vector<Rect>& obstacles, const Rect& screen, Vec2& move) {
  const float reach = screen.size().y;
  for (float k = 0; k <= reach; k += kStep)
    for (float dy : {k, -k})
      if (clear(moved(box, Vec2(0, dy)), obstacles, screen)) {
        move = Vec2(0, dy);
        return true;
      }
  // Reached only when no height in the box's own column is clear. Each sideways place, right
  // before left, is tried at all heights (8 px apart) before the next, so a small shift with a
  // large rise wins over a wider shift at the same height.
  for (float w = kWideStep; w <= screen.size().x; w += kWideStep)
    for (float dx : {w, -w})
      for (float k = 0; k <= reach; k += 2 * kStep)
        for (float dy : {k, -k})
          if (clear(moved(box, Vec2(dx, dy)), obstacles, screen)) {
            move = Vec2(dx, dy);
            return true;
          }
  return false;
}

// Walks there in steps instead of testing only the end, so a text cannot jump across an obstacle.
// A `want` of 5 tests 2, 4 and 5; a `want` of -5 that is blocked at -4 returns -2.
float TextLanes::clearTravel(const Rect& box, float want, const std::vector<Rect>& obstacles, const Rect& screen) {
  const float dir = want < 0 ? -1.0f : 1.0f;
  float done = 0.0f;
  while (done < std::abs(want)) {
    const float next = std::min(std::abs(want), done + kTravelStep);
    if (!clear(moved(box, Vec2(0, dir * next)), obstacles, screen)) break;
    done = next;
  }
  return dir * done;
}

TextPlacement& TextLanes::placement() {
  // The order matters: the layout refers to the fonts and the placement to both. The members are
  // declared in the same order, so they are destroyed in reverse.
  if (!placement_) {
    fonts_ = std::make_unique<FontLibrary>();
    layout_ = std::make_unique<TextLayout>(*fonts_);
    placement_ = std::make_unique<TextPlacement>(*fonts_, *layout_);
  }
  return *placement_;
}

Rect TextLanes::drawn(const Text& t, const Rect& rect, float scale) {
  const bool large = UiOptions::current() && UiOptions::current()->largeText;
  TextPlacement& p = placement();
  return p.drawnBox(t.text, rect, p.drawnSize(t, rect, scale, large), t.alignment);
}

std::vector<Rect> TextLanes::drawnBoxes(const std::vector<UiNode>& nodes, float scale) {
  std::vector<Rect> out(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const Text* t = texts[i];
    if (!t || t->text.empty() || !t->isActiveAndEnabled()) continue;
    for (const UiNode& n : nodes)
      if (n.object == &t->gameObject()) out[i] = drawn(*t, n.rect, scale);
  }
  return out;
}

void TextLanes::lateUpdate() {
  if (!UiOptions::current()) return;
  lanes_.resize(texts.size());
  bool any = false;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    Text* t = texts[i];
    RectTransform* rt = t ? t->getComponent<RectTransform>() : nullptr;
    Lane& lane = lanes_[i];
    if (!rt) continue;
    const bool shows = t->isActiveAndEnabled() && !t->text.empty() && t->color.a > 0.0f;
    if (!shows) {
      lane = Lane{};
      // While the text is hidden, both follow its position, so its next showing starts from there
      // with no travel and no old offset.
      lane.base = lane.written = rt->anchoredPosition;
      continue;
    }
    if (!lane.shown) {
      lane.shown = true;
      lane.move = Vec2(0.0f);
    }
    // A position written as 50 and found at 53 adds 3. The sum also grows while the text is held
    // back, since the comparison is with what was written and not with where the animation would
    // be.
    lane.travel += rt->anchoredPosition.y - lane.written.y;  // what its animation did since
    any = true;
  }
  if (!any) return;

  const Vec2 screenSize = UiOptions::current()->screenSize;
  const float scale = uiScaling(screenSize).scale;
  const Rect screen{Vec2(0.0f), screenSize};
  // A negative amount shrinks the screen: a gap of 8 at scale 1.5 leaves a margin of 12 px on each
  // side.
  const Rect inner = grown(screen, -gap * scale);
  if (!interface_) interface_ = std::make_unique<UiLayoutCache>();
  const std::vector<UiNode>& nodes = interface_->layout(SceneManager::instance(), screenSize);

  std::vector<Rect> obstacles;
  for (const UiNode& n : nodes) {
    bool floating = false;
    // The listed texts and everything below them are left out here, or a text would be in its own
    // way; they join the obstacles one by one as they are placed.
    for (const Text* t : texts) floating = floating || (t && under(n.object, &t->gameObject()));
    if (floating) continue;
    const Vec2 size = n.rect.size();
    if (size.x > 0.5f * screenSize.x && size.y > 0.5f * screenSize.y) continue;  // a shade
    if (const Image* img = n.object->getComponent<Image>(); img && img->enabled() && img->color.a > 0.05f)
      obstacles.push_back(grown(n.rect, gap * scale));
    else if (const Text* tx = n.object->getComponent<Text>(); tx && tx->enabled() && !tx->text.empty())
      obstacles.push_back(grown(drawn(*tx, n.rect, scale), gap * scale));
  }

  for (std::size_t i = 0; i < texts.size(); ++i) {
    Lane& lane = lanes_[i];
    if (!lane.shown) continue;
    Text* t = texts[i];
    auto* rt = t->getComponent<RectTransform>();
    const UiNode* node = nullptr;
    for (const UiNode& n : nodes)
      if (n.object == &t->gameObject()) node = &n;
    if (!node) continue;
    // Its box where its animation started it.
    const Vec2 back = (lane.base - rt->anchoredPosition) * scale;
    // The node's rectangle already contains the current position, so it is shifted back first:
    // base 40 and position 55 at scale 2 give -30 px.
    const Rect start = drawn(*t, moved(node->rect, back), scale);
    Vec2 move = lane.move * scale;
    // Last frame's offset is kept while it is still clear, so a text does not hop between lanes. A
    // new search begins from the starting box, and if it finds nothing the old offset stays.
    if (!clear(moved(start, move), obstacles, inner)) {
      Vec2 found(0.0f);
      if (findLane(start, obstacles, inner, found)) move = found;
    }
    // Only the clear part is applied; `lane.travel` keeps the full distance, so the text moves on
    // once the way opens.
    const float travel = clearTravel(moved(start, move), lane.travel * scale, obstacles, inner);
    lane.move = move / scale;
    rt->anchoredPosition = lane.base + lane.move + Vec2(0.0f, travel / scale);
    lane.written = rt->anchoredPosition;
    // Grown by the gap so that the texts later in the list keep their distance from this one.
    obstacles.push_back(grown(moved(start, move + Vec2(0.0f, travel)), gap * scale));
  }
}

}  // namespace engine

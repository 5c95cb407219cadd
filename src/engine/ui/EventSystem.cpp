/*
 * Turns one frame of pointer, keyboard and gamepad input into clicks, slider changes, focus moves
 * and cancels on the laid-out widgets. process() takes a fresh layout, resets the buttons' look
 * flags, then runs the pointer, focus and cancel steps in that order over the same node list.
 * Presses, drags and focus are kept between frames as instance ids, with 0 for none, and looked up
 * again in the new layout. The focus step must set focusId_ before submitStep(), which matches a
 * key press against it. The cancel step comes last and allows for a click having already changed
 * the scene.
 */
#include "engine/ui/EventSystem.h"

#include <cmath>
#include <limits>

#include "engine/core/SceneManager.h"
#include "engine/input/Bindings.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CancelHandler.h"
#include "engine/ui/Image.h"
#include "engine/ui/ModalLayer.h"
#include "engine/ui/Slider.h"

namespace engine {
namespace {

// The Button or Slider that owns a node: the node itself or its nearest ancestor with one.
struct Handler {
  Button* button = nullptr;
  Slider* slider = nullptr;
  const UiNode* node = nullptr;  // the handler's own node
};

const UiNode* nodeOf(const std::vector<UiNode>& nodes, const GameObject* o) {
  for (const UiNode& n : nodes)
    if (n.object == o) return &n;
  return nullptr;
}

// The node's own slider: UiNode::slider may be an ancestor's.
Slider* ownSlider(const UiNode& n) { return n.slider && &n.slider->gameObject() == n.object ? n.slider : nullptr; }

// The layout is fresh here (nothing has run since it was taken), so the node's own parts are
// as it found them; its parents are asked.
Handler handlerAt(const std::vector<UiNode>& nodes, Vec2 p) {
  // Walks from the last node back, so where widgets overlap the later one gets the pointer.
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    if (!it->rect.contains(p) || !it->catchesPointer) continue;
    if (it->button || ownSlider(*it)) return Handler{it->button, ownSlider(*it), &*it};
    for (GameObject* o = it->object->parent(); o; o = o->parent()) {
      Handler h;
      h.button = o->getComponent<Button>();
      h.slider = o->getComponent<Slider>();
      if (h.button || h.slider) {
        h.node = nodeOf(nodes, o);
        return h;
      }
    }
    // A catching node with no handler among its ancestors still ends the search, so a plain panel
    // shields the widgets beneath it.
    return {};
  }
  return {};
}

bool canReact(const Slider& s) {
  return s.isActiveAndEnabled() && s.interactable && !ModalLayer::blocks(s.gameObject());
}

const UiNode* findById(const std::vector<UiNode>& nodes, std::uint64_t id) {
  if (id == 0) return nullptr;
  for (const UiNode& n : nodes)
    if (n.object->instanceId() == id) return &n;
  return nullptr;
}

bool canFocus(const UiNode& n) {
  // On a node with both, the button alone decides: if it cannot be clicked, the slider does not
  // make the node focusable.
  if (n.button) return n.button->canClick();
  if (Slider* s = ownSlider(n)) return canReact(*s);
  return false;
}

std::vector<const UiNode*> focusable(const std::vector<UiNode>& nodes) {
  std::vector<const UiNode*> out;
  for (const UiNode& n : nodes)
    if (canFocus(n)) out.push_back(&n);
  return out;
}

const UiNode* defaultFocus(const std::vector<const UiNode*>& cands) {
  // Searched backwards so that a dialog's default wins over that of the screen below it.
  for (auto it = cands.rbegin(); it != cands.rend(); ++it)
    if (Button* b = (*it)->button; b && b->defaultFocus) return *it;
  return nullptr;
}

const UiNode* firstFocus(const std::vector<const UiNode*>& cands) {
  if (const UiNode* d = defaultFocus(cands)) return d;
  for (const UiNode* n : cands)
    if (n->button) return n;
  return cands.empty() ? nullptr : cands.front();
}

// +1 / -1 when `dir` runs along the slider's axis towards its maximum / minimum, else 0.
int alongSlider(const Slider& s, Vec2 dir) {
  const bool horizontal = s.direction == Slider::LeftToRight || s.direction == Slider::RightToLeft;
  const float d = horizontal ? dir.x : dir.y;
  if (d == 0.0f) return 0;
  const bool reversed = s.direction == Slider::RightToLeft || s.direction == Slider::TopToBottom;
  // With RightToLeft, pressing Left gives d = -1 and reversed = true, so the result is +1: the
  // value grows towards the left.
  return (d > 0) != reversed ? 1 : -1;
}

constexpr float kSliderKeyStep = 0.1f;  // of the slider's range per arrow press

// The nearest candidate whose centre lies within 60 degrees either side of `dir`.
const UiNode* nearestToward(const std::vector<const UiNode*>& cands, const UiNode& from, Vec2 dir) {
  const UiNode* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  const Vec2 c0 = from.rect.center();
  for (const UiNode* n : cands) {
    if (n == &from) continue;
    const Vec2 d = n->rect.center() - c0;
    const float along = glm::dot(d, dir);
    const float len = glm::length(d);
    // 0.5 is the cosine of 60 degrees. A candidate with the same centre has no direction and is
    // skipped.
    if (len <= 0 || along < 0.5f * len) continue;
    const float across = std::sqrt(std::max(0.0f, len * len - along * along));
    // Sideways distance counts double: a widget 100 straight ahead scores 100, while one 80 ahead
    // and 30 aside scores 140 and loses although it is nearer.
    const float score = along + 2.0f * across;
    if (score < bestScore) {
      bestScore = score;
      best = n;
    }
  }
  return best;
}

}  // namespace

void EventSystem::process(SceneManager& scenes, const Input& input, Vec2 screenSize, const ActionMap* actions) {
  static const ActionMap kDefaults;
  actions_ = actions ? actions : &kDefaults;
  const std::vector<UiNode>& nodes = layout_.layout(scenes, screenSize);
  // Kept so that cancelStep() can tell whether the hierarchy has changed since the layout was
  // taken.
  laidOut_ = scenes.structureRevision();
  for (const UiNode& n : nodes)
    if (Button* b = n.button) b->hovered = b->pressed = b->focused = false;
  pointerStep(nodes, input, screenSize);
  focusStep(nodes, input);
  cancelStep(scenes, nodes, input);
}

void EventSystem::focus(const GameObject* widget) {
  focusId_ = widget ? widget->instanceId() : 0;
  keyPressId_ = 0;
  // Protects this choice from a change of default focus in the next focusStep(), which then clears
  // the pin.
  pinned_ = widget != nullptr;
}

void EventSystem::pointerStep(const std::vector<UiNode>& nodes, const Input& input, Vec2 screenSize) {
  const Vec2 p(input.pointer().x, screenSize.y - input.pointer().y);  // to origin bottom left
  const Handler h = handlerAt(nodes, p);

  if (input.pointerDown()) {
    // A pointer press anywhere drops the keyboard or pad focus.
    focusId_ = 0;
    pressedId_ = dragId_ = 0;
    if (h.button && h.button->canClick()) pressedId_ = h.node->object->instanceId();
    if (!h.button && h.slider && canReact(*h.slider)) dragId_ = h.node->object->instanceId();
  }

  // The drag goes by the remembered id, not by what is under the pointer, so it follows a pointer
  // that has left the slider. The release frame still sets a last value.
  if (const UiNode* d = findById(nodes, dragId_)) {
    Slider* s = d->object->getComponent<Slider>();
    if (s && canReact(*s) && (input.pointerHeld() || input.pointerUp()))
      s->setNormalizedValue(sliderFractionAt(*s, d->rect, p));
  }

  const UiNode* pressedNode = findById(nodes, pressedId_);
  Button* pressed = pressedNode ? pressedNode->object->getComponent<Button>() : nullptr;
  const bool overPressed = pressed && h.button == pressed;
  if (input.pointerUp()) {
    // A click needs press and release on the same button; sliding off before the release abandons
    // it.
    if (overPressed && pressed->canClick()) pressed->click();
    pressedId_ = dragId_ = 0;
    pressed = nullptr;
  } else if (!input.pointerHeld()) {
    // Neither held nor released this frame: the stale press is forgotten, so a later release
    // cannot click.
    pressedId_ = dragId_ = 0;
    pressed = nullptr;
  }
  if (pressed && pressed->canClick()) pressed->pressed = overPressed;
  // While one button is held down, the others do not light up as the pointer crosses them.
  if (h.button && h.button->canClick() && (!pressed || pressed == h.button)) h.button->hovered = true;
}

void EventSystem::focusStep(const std::vector<UiNode>& nodes, const Input& input) {
  moved_ = Vec2(0.0f);
  focusedButton_ = nullptr;
  focusedSlider_ = nullptr;
  const std::vector<const UiNode*> cands = focusable(nodes);
  const UiNode* cur = findById(nodes, focusId_);
  if (cur && !canFocus(*cur)) cur = nullptr;
  const UiNode* def = defaultFocus(cands);
  const std::uint64_t defId = def ? def->object->instanceId() : 0;
  // Only a change of default moves the focus. While it stays the same, the player can move away
  // without being pulled back.
  if (defId != defaultId_) {
    defaultId_ = defId;
    if (def && !(pinned_ && cur)) {
      cur = def;
      keyPressId_ = 0;
    }
  }
  pinned_ = false;
  // Confirm with nothing focused adopts the default here, so submitStep() below registers the
  // press in the same frame.
  if (!cur && def && actions_->down(Action::MenuConfirm, input)) cur = def;

  Vec2 dir(0.0f);
  // The last match wins: Up and Right together give (1, 0), so diagonals do not occur.
  if (actions_->down(Action::MenuUp, input)) dir = Vec2(0, 1);
  if (actions_->down(Action::MenuDown, input)) dir = Vec2(0, -1);
  if (actions_->down(Action::MenuLeft, input)) dir = Vec2(-1, 0);
  if (actions_->down(Action::MenuRight, input)) dir = Vec2(1, 0);
  const bool tab = input.keyDown(Key::Tab);

  Slider* curSlider = cur ? cur->object->getComponent<Slider>() : nullptr;
  // Arrows along the slider's axis change its value; those across it, and Tab, fall through to
  // moving the focus. On a 0 to 10 range one press adds or takes 1.
  if (curSlider && !cur->object->getComponent<Button>() && !tab && alongSlider(*curSlider, dir) != 0) {
    const float range = curSlider->maxValue - curSlider->minValue;
    curSlider->setValue(curSlider->value() + float(alongSlider(*curSlider, dir)) * kSliderKeyStep * range);
  } else if (!cands.empty() && (tab || dir != Vec2(0.0f))) {
    // Set even when no neighbour is found that way.
    if (cur && !tab) moved_ = dir;
    if (!cur) {
      cur = firstFocus(cands);
    } else if (tab) {
      std::size_t i = 0;
      while (i < cands.size() && cands[i] != cur) ++i;
      // Tab follows layout order and wraps: with three candidates, index 2 goes to (2 + 1) % 3 =
      // 0.
      cur = cands[(i + 1) % cands.size()];
    } else if (const UiNode* next = nearestToward(cands, *cur, dir)) {
      cur = next;
    }
    // A confirm press begun on the previous widget must not click the new one on release.
    keyPressId_ = 0;
  }
  focusId_ = cur ? cur->object->instanceId() : 0;
  if (!cur) {
    keyPressId_ = 0;
    return;
  }
  if (Button* b = cur->object->getComponent<Button>()) {
    focusedButton_ = b;
    b->focused = true;
    submitStep(*b, input);
  } else {
    focusedSlider_ = cur->object->getComponent<Slider>();
    keyPressId_ = 0;
  }
}

void EventSystem::submitStep(Button& b, const Input& input) {
  const bool submitDown = actions_->down(Action::MenuConfirm, input);
  const bool submitUp = actions_->up(Action::MenuConfirm, input);
  const bool submitHeld = actions_->held(Action::MenuConfirm, input);
  if (submitDown) keyPressId_ = focusId_;
  if (keyPressId_ == focusId_ && submitHeld) b.pressed = true;
  // Confirm clicks on release, and only if the press began on this button. Down and up within one
  // frame also pass.
  if (submitUp && keyPressId_ == focusId_) {
    // Cleared before click(), so the bindings run with the press already finished.
    keyPressId_ = 0;
    b.click();
  }
}

void EventSystem::cancelStep(SceneManager& scenes, const std::vector<UiNode>& nodes, const Input& input) {
  // Records that back was pressed, whether or not a handler takes it; cancelTaken_ tells the two
  // cases apart.
  cancelled_ = actions_->down(Action::MenuBack, input);
  cancelTaken_ = false;
  CancelHandler* top = nullptr;
  for (auto it = nodes.rbegin(); it != nodes.rend() && !top; ++it) {
    // What a click this frame added or destroyed is not in the layout's own handlers.
    CancelHandler* c = scenes.structureRevision() == laidOut_ ? it->cancel : it->object->getComponent<CancelHandler>();
    if (c && c->isActiveAndEnabled() && !ModalLayer::blocks(c->gameObject())) top = c;
  }
  if (!top) {
    // Falls back to a handler that the layout walk did not reach, such as one on an object without
    // a node.
    CancelHandler* c = scenes.findObjectOfType<CancelHandler>();
    if (c && c->isActiveAndEnabled() && !ModalLayer::blocks(c->gameObject())) top = c;
  }
  if (!top) return;
  Action also{};
  // An empty or unknown action name simply adds no second trigger.
  const bool alsoDown = !top->alsoOn.empty() && actionFromName(top->alsoOn, also) && actions_->down(also, input);
  if (!cancelled_ && !alsoDown) return;
  cancelTaken_ = true;
  top->cancel();
}

}  // namespace engine

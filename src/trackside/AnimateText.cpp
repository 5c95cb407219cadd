/*
 * Runs a floating label through one showing: start() records its time and position, update() moves
 * and fades it until the time runs out, and onDisable() restores both for the next showing. A
 * RectTransform, when present, takes precedence over the object's transform for reading and moving
 * alike.
 */
#include "trackside/AnimateText.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "progress/ProgressKeys.h"

namespace trackside {

// Interface labels are placed by their RectTransform; anything else by its transform.
engine::Vec3 AnimateText::position() const {
  if (auto* rt = gameObject().getComponent<engine::RectTransform>()) {
    return {rt->anchoredPosition.x, rt->anchoredPosition.y, 0.0f};
  }
  return gameObject().position();
}

void AnimateText::setPosition(const engine::Vec3& p) {
  if (auto* rt = gameObject().getComponent<engine::RectTransform>()) {
    rt->anchoredPosition = {p.x, p.y};
    return;
  }
  gameObject().setPosition(p);
}

void AnimateText::start() {
  txt = getComponent<engine::Text>();
  if (!txt) faults_.report(*this, "txt", "no Text on this object");
  old_AplhaValue = alphaValue;
  old_Position = position();
  measured_ = true;
}

void AnimateText::update() {
  if (alphaValue <= 0.0f) return;
  // Read every frame, so a changed signal recolours and redirects a label already on show.
  const std::string word = progress::get(progress::signal);
  engine::Color c{1.0f, 1.0f, 1.0f, 1.0f};
  float direction = 1.0f;
  if (word == "red" || word == "red1") {
    c = {0.0f, 0.0f, 0.0f, 1.0f};
    direction = -1.0f;
  } else if (word == "green") {
    c = {0.0f, 1.0f, 0.0f, 1.0f};
  }
  // With 2.5 s left the label stays opaque for 1.5 s, then fades over the last second.
  c.a = std::min(alphaValue, 1.0f);
  const float dt = engine::Time::deltaTime();
  if (txt) {
    txt->color = c;
    if (auto* rt = txt->gameObject().getComponent<engine::RectTransform>()) {
      rt->anchoredPosition.y += direction * moveSpeed * dt;
    } else {
      engine::GameObject& o = txt->gameObject();
      // Without a RectTransform it moves along the object's own up axis, which follows its
      // rotation.
      o.setPosition(o.position() + o.up() * (direction * moveSpeed * dt));
    }
  }
  alphaValue -= dt;
  if (alphaValue < 0.0f) gameObject().setActive(false);
}

void AnimateText::onDisable() {
  // Shown and hidden again before its first frame: nothing was measured to go back to.
  if (!measured_) return;
  alphaValue = old_AplhaValue;
  setPosition(old_Position);
}

}  // namespace trackside

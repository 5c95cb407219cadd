/*
 * Turns the playing clip's progress into the widget's position, with at_ holding the place between
 * frames and between clips.
 */
#include "trackside/ClipSlide.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/ui/RectTransform.h"

namespace trackside {

void ClipSlide::start() {
  at_ = 0.0f;
  apply();
}

void ClipSlide::apply() {
  // Slow at both ends: 0.25 becomes about 0.16, while 0, 0.5 and 1 stay put.
  const float e = at_ * at_ * (3.0f - 2.0f * at_);  // eased
  if (auto* rt = getComponent<engine::RectTransform>()) rt->anchoredPosition = hidden + (shown - hidden) * e;
}

void ClipSlide::lateUpdate() {
  auto* a = getComponent<engine::Animation>();
  if (!a || !a->isPlaying()) {
    // A clip that ended leaves the widget at its end, whatever the last frame's time was.
    if (last_ == inClip) at_ = 1.0f;
    else if (last_ == outClip) at_ = 0.0f;
    last_.clear();
    apply();
    return;
  }
  last_ = a->currentClip();
  float length = 0.0f;
  for (const engine::AnimClip& c : a->clips) {
    if (c.name == a->currentClip()) length = c.length;
  }
  // A clip with no length, or missing from the list, counts as finished.
  const float f = length > 0.0f ? std::clamp(a->time() / length, 0.0f, 1.0f) : 1.0f;
  // Interrupted at 0.6, the widget waits there until the new clip catches up, so it never jumps
  // back.
  if (a->currentClip() == inClip) at_ = std::max(at_, f);
  else if (a->currentClip() == outClip) at_ = std::min(at_, 1.0f - f);
  apply();
}

}  // namespace trackside

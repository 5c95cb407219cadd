/*
 * Slides an object by the playing clip's own time instead of summing steps, so frame rate does not
 * affect the distance.
 */
#include "passengers/ClipMotion.h"

#include <algorithm>

#include "engine/anim/Animation.h"

namespace passengers {

void ClipMotion::place(float f) {
  // Smoothstep, slow at both ends: f = 0.25 gives 0.0625 * 2.5 = 0.15625 of the offset.
  const float eased = f * f * (3.0f - 2.0f * f);
  gameObject().setLocalPosition(from_ + offset * eased);
}

void ClipMotion::update() {
  auto* anim = getComponent<engine::Animation>();
  const bool now = anim && anim->isPlaying() && (clip.empty() || anim->isPlaying(clip));
  if (now && !playing_) {
    playing_ = true;
    from_ = gameObject().localPosition();
    length_ = 0.0f;
    for (const engine::AnimClip& c : anim->clips)
      if (c.name == anim->currentClip()) length_ = c.length;
  }
  if (!playing_) return;
  if (now) {
    place(length_ > 0.0f ? std::clamp(anim->time() / length_, 0.0f, 1.0f) : 1.0f);
    return;
  }
  // The last playing frame may fall short of f = 1.
  place(1.0f);
  playing_ = false;
}

}  // namespace passengers

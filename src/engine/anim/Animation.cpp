/*
 * Runs one named clip at a time as a clock: play copies the clip's name and length, advance adds
 * each delta until that length is reached, and an empty current name means that nothing is
 * playing.
 */
#include "engine/anim/Animation.h"

#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
constexpr float kEndSlack = 1e-4f;  // [s]: a sum of fixed deltas lands on the expected frame
}

void Animation::onEnable() {
  AnimationSystem::current()->add(this);
  if (playAutomatically && current_.empty()) play();
}

void Animation::onDisable() {
  current_.clear();
  time_ = 0.0f;
  if (AnimationSystem* a = AnimationSystem::current()) a->remove(this);
}

void Animation::play() {
  if (!clip.empty()) play(clip);
  else if (!clips.empty()) play(clips.front().name);
}

bool Animation::play(const std::string& name) {
  for (const AnimClip& c : clips) {
    if (c.name == name) {
      current_ = c.name;
      length_ = c.length;
      time_ = 0.0f;
      return true;
    }
  }
  Log::warn(gameObject().path() + ": Animation has no clip '" + name + "'");
  return false;
}

void Animation::stop() {
  current_.clear();
  time_ = 0.0f;
}

void Animation::advance(float dt) {
  if (current_.empty()) return;
  time_ += dt;
  if (time_ + kEndSlack < length_) return;
  // fmod keeps the overshoot: with length 2, time 2.1 carries on from 0.1. The length test keeps a
  // zero out of fmod, so a looping clip without length stops.
  if (loop && length_ > 0.0f) time_ = std::fmod(time_, length_);
  else stop();
}

}  // namespace engine

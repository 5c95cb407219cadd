/*
 * Turns the follower's speed into sound once per update: it first starts, stops or fades the
 * running source, then smooths the change of speed into an acceleration, and finally sets pitch,
 * volume, squeal and clicks from both. The acceleration has to be updated before follow() and
 * brakeSqueal(), which read it with opposite signs. The sources' own volumes are remembered up
 * front, because the running and squeal volumes are overwritten later.
 */
#include "driving/VehicleSound.h"

#include <algorithm>
#include <cmath>

#include "driving/WayPath.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"

namespace driving {
namespace {
constexpr float kSmoothing = 4.0f;  // [1/s]: the acceleration the sound hears settles in about 1/4 s
constexpr float kWorkBoost = 0.25f;  // extra volume (fraction) and pitch (ratio) at full pull
constexpr float kPull = 0.5f;        // world units per [s^2] that count as full pull

// v == v fails only for NaN, which becomes 0 here; clamp alone would let it through to a pitch or
// volume.
float unit(float v) { return std::clamp(v == v ? v : 0.0f, 0.0f, 1.0f); }
}  // namespace

void VehicleSound::start() {
  auto* running = source ? source : getComponent<engine::AudioSource>();
  if (running) baseVolume_ = running->volume;
  if (idle) idleVolume_ = idle->volume;
  if (squeal) squealVolume_ = squeal->volume;
  if (auto* follower = getComponent<WayPath>()) lastSpeed_ = follower->speed;
}

void VehicleSound::silence(engine::AudioSource* s) {
  if (s && s->isPlaying()) s->stop();
}

void VehicleSound::update() {
  auto* follower = getComponent<WayPath>();
  auto* running = source ? source : getComponent<engine::AudioSource>();
  if (!follower || !running) {
    faults_.report(*this, follower ? "AudioSource" : "WayPath", "is not on this object");
    return;
  }
  const float speed = follower->speed;
  const float dt = engine::Time::deltaTime();
  // A negative value means start() found no source to read. It must be filled before follow()
  // writes the volume, or the scaled result would be taken for the base.
  if (baseVolume_ < 0.0f) baseVolume_ = running->volume;
  // Only vehicles with at least one of these extra sources go silent here; the others carry on
  // below. The cleared fade makes the sound swell up from nothing after a pause.
  if (engine::Time::timeScale() <= 0.0f && (idle || squeal || clicks)) {
    for (auto* s : {running, idle, squeal}) silence(s);
    fade_ = 0.0f;
    return;
  }
  const bool runs = speed > kRunning;
  startOrStop(*running, runs, dt);
  if (idle) {
    // While the running sound fades out the standing rumble has already taken over.
    if (fadeTime > 0.0f ? runs : running->isPlaying()) silence(idle);
    else if (!idle->isPlaying()) idle->play();
  }
  if (dt > 0.0f) {
    const float a = (speed - lastSpeed_) / dt;
    // At dt = 0.02 each frame closes 8% of the gap; the cap at 1 keeps a long frame from
    // overshooting.
    acceleration_ += (a - acceleration_) * std::min(1.0f, kSmoothing * dt);
  }
  lastSpeed_ = speed;
  follow(*running, speed, dt);
  brakeSqueal(speed, dt);
  wheelClicks(speed, dt);
}

void VehicleSound::startOrStop(engine::AudioSource& running, bool runs, float dt) {
  if (!(fadeTime > 0.0f)) {
    if (runs) {
      if (!running.isPlaying()) running.play();
    } else if (running.isPlaying()) {
      running.stop();
    }
    return;
  }
  if (!running.isPlaying()) fade_ = 0.0f;  // stopped by someone else: it comes back from silence
  if (runs) {
    if (!running.isPlaying()) running.play();
    fade_ = std::min(1.0f, fade_ + dt / fadeTime);
  } else if (running.isPlaying()) {
    fade_ = std::max(0.0f, fade_ - dt / fadeTime);
    if (fade_ <= 0.0f) running.stop();
  }
}

void VehicleSound::follow(engine::AudioSource& running, float speed, float) {
  const float fade = fadeTime > 0.0f ? fade_ : 1.0f;
  if (!(topSpeed > 0.0f)) {
    // Without a top speed only the fade touches the volume, and the pitch is left alone.
    if (fadeTime > 0.0f) running.volume = baseVolume_ * fade;
    return;
  }
  const float s = unit(std::abs(speed) / topSpeed);
  const float work = unit(acceleration_ / kPull);
  running.pitch = (pitchAtRest + (pitchAtTop - pitchAtRest) * s) * (1.0f + 0.5f * kWorkBoost * work);
  // Full pull multiplies the volume by 1.25 and the pitch by 1.125. The fade is applied after the
  // clamp, so a boosted volume cut to 1 still fades evenly.
  running.volume =
      unit(baseVolume_ * (volumeAtRest + (volumeAtTop - volumeAtRest) * s) * (1.0f + kWorkBoost * work)) * fade;
  if (idle) idle->pitch = pitchAtRest;
}

void VehicleSound::brakeSqueal(float speed, float) {
  if (!squeal) return;
  // Braking makes the acceleration negative: -0.3 with fullSqueal 0.6 gives level 0.5.
  const float level = speed > kRunning ? unit(-acceleration_ / fullSqueal) : 0.0f;
  squeal->volume = (squealVolume_ >= 0.0f ? squealVolume_ : 1.0f) * level;
  // It starts on a firm brake and stops once the braking has all but gone.
  if (level > 0.05f) {
    if (!squeal->isPlaying()) squeal->play();
  } else if (level < 0.02f) {
    // Between 0.02 and 0.05 the source keeps its state, so a level wavering around one threshold
    // does not switch it on and off.
    silence(squeal);
  }
}

void VehicleSound::wheelClicks(float speed, float dt) {
  if (!clicks || !clickClip || !(jointSpacing > 0.0f)) return;
  sinceJoint_ += std::abs(speed) * dt;
  if (sinceJoint_ < jointSpacing) return;
  // The remainder carries over: 10.4 travelled at a spacing of 10 leaves 0.4. A frame that crosses
  // several joints still gives one click.
  sinceJoint_ = std::fmod(sinceJoint_, jointSpacing);
  if (std::abs(speed) <= kRunning) return;
  clicks->pitch = 0.9f + 0.3f * (topSpeed > 0.0f ? unit(std::abs(speed) / topSpeed) : 0.5f);
  clicks->playOneShot(clickClip);
}

}  // namespace driving

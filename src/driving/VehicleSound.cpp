/*
 * Each frame compares the follower's speed with the threshold and switches the sound only when its
 * playing state disagrees, so play() is not called again on a running source.
 */
#include "driving/VehicleSound.h"

#include "driving/WayPath.h"
#include "engine/audio/AudioSource.h"

namespace driving {

void VehicleSound::update() {
  auto* follower = getComponent<WayPath>();
  auto* running = source ? source : getComponent<engine::AudioSource>();
  if (!follower || !running) {
    faults_.report(*this, follower ? "AudioSource" : "WayPath", "is not on this object");
    return;
  }
  if (follower->speed > kRunning) {
    if (!running->isPlaying()) running->play();
  } else if (running->isPlaying()) {
    running->stop();
  }
}

}  // namespace driving

#include "driving/VehicleSound.h"

#include "driving/WayPath.h"
#include "engine/audio/AudioSource.h"

namespace driving {

void VehicleSound::update() {
  auto* follower = getComponent<WayPath>();
  auto* source = getComponent<engine::AudioSource>();
  if (!follower || !source) {
    faults_.report(*this, follower ? "AudioSource" : "WayPath", "is not on this object");
    return;
  }
  if (follower->speed > kRunning) {
    if (!source->isPlaying()) source->play();
  } else {
    source->stop();
  }
}

}  // namespace driving

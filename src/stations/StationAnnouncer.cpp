/*
 * Watches the current station and the lead car each frame and turns changes into spoken phrases.
 * update() clears its two flags when the station changes, decides what to say, and then starts at
 * most one queued clip. say() only queues, so a phrase waits while another is playing and is not
 * dropped if the station changes meanwhile.
 */
#include "stations/StationAnnouncer.h"

#include "driving/Camera_Views.h"
#include "driving/WayPath.h"
#include "engine/audio/SoundTable.h"
#include "engine/core/GameObject.h"
#include "engine/runtime/Engine.h"
#include "level/LevelObjectivesManager.h"
#include "stations/LevelObjectives.h"

namespace stations {
namespace {
constexpr float kUnknownLength = 2.0f;  // [s] of a phrase the sound table does not list
}

float StationAnnouncer::leadSpeed() const {
  const driving::Camera_Views* train = levels_manager ? levels_manager->currentBus() : nullptr;
  if (!train || train->gameObject().children().empty()) return 0.0f;
  const auto* follower = train->gameObject().children().front()->getComponent<driving::WayPath>();
  return follower ? follower->speed : 0.0f;
}

engine::AudioClip* StationAnnouncer::clipFor(const std::string& sound) {
  // One clip component per sound name: a repeat returns the stored clip instead of adding another
  // to the object.
  if (auto it = clips_.find(sound); it != clips_.end()) return it->second;
  auto* clip = gameObject().addComponent<engine::AudioClip>();
  clip->sound = sound;
  clip->clipName = sound;
  const engine::SoundEntry* e = engine::Engine::current().audio().sounds().find(sound);
  clip->length = e && e->length > 0.0f ? e->length : kUnknownLength;
  return clips_[sound] = clip;
}

void StationAnnouncer::say(const std::string& sound) {
  said_.push_back(sound);
  queue_.push_back(clipFor(sound));
}

void StationAnnouncer::update() {
  if (!levels_manager || !voice) {
    faults_.report(*this, levels_manager ? "voice" : "levels_manager", "is missing");
    return;
  }
  const engine::GameObject* station = levels_manager->Current_Map_object;
  if (station != station_) {
    station_ = station;
    announced_ = arrived_ = false;
  }
  if (station) {
    const auto* zone = station->getComponent<LevelObjectives>();
    const bool stopped = zone && zone->holding();
    // Strictly above startSpeed: at the default, a speed of exactly 1.0 does not trigger the
    // phrase.
    if (!announced_ && !stopped && leadSpeed() > startSpeed) {
      announced_ = true;
      say(engine::nextStopSound(station->name()));
    }
    if (!arrived_ && stopped) {
      // Arrival also marks the next-stop phrase as said, so it cannot follow the arrival phrase
      // for the same station.
      arrived_ = announced_ = true;
      say(engine::arrivalSound(station->name()));
      if (zone->isLatTraget) say(engine::kLastStopSound);
    }
  }
  if (!queue_.empty() && !voice->isPlaying()) {
    voice->clip = queue_.front();
    queue_.pop_front();
    voice->play();
  }
}

}  // namespace stations

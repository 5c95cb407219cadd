#pragma once
// Spoken station announcements, for everyone and most of all for players who cannot read the
// screen well: "Next stop: Maple Cross." as the train sets off towards a station, "Maple
// Cross." when it stops there, and "This is the last stop." after the name of the last one.
// The words are sound files soundgen rendered from every level's station names (the sound
// table's "say.next:NAME", "say.arrive:NAME" and "say.last"); they play one after another on
// `voice`, on the announcements channel of the mix (the Sound settings' toggle and volume).
// The station is the zone object the stop makes current; its name is the station's.
#include <deque>
#include <map>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneFault.h"
#include "level/LevelObjectivesManager.h"  // complete for reflect()

namespace stations {

class StationAnnouncer : public engine::Component {
 public:
  level::LevelObjectivesManager* levels_manager = nullptr;
  engine::AudioSource* voice = nullptr;
  float startSpeed = 1.0f;  // world units per [s]: the train is under way above it

  void update() override;

  static void reflect(engine::TypeBuilder<StationAnnouncer>& t) {
    t.field("levels_manager", &StationAnnouncer::levels_manager, engine::rules::required())
        .field("voice", &StationAnnouncer::voice, engine::rules::required())
        .field("startSpeed", &StationAnnouncer::startSpeed, {.min = 0});
  }

  // What it has said so far, in order: sound names ("say.next:Seaview", ...).
  const std::vector<std::string>& said() const { return said_; }

 private:
  void say(const std::string& sound);
  engine::AudioClip* clipFor(const std::string& sound);
  float leadSpeed() const;

  engine::FaultOnce faults_;
  const engine::GameObject* station_ = nullptr;  // the current station as last seen
  bool announced_ = false;                       // its "next stop" was said
  bool arrived_ = false;                         // its name was said at the stop
  std::deque<engine::AudioClip*> queue_;
  std::map<std::string, engine::AudioClip*> clips_;
  std::vector<std::string> said_;
};

}  // namespace stations

#include "trackside/PointTrigger.h"

#include <string>

#include "driving/Train.h"
#include "driving/WayPath.h"
#include "engine/physics/Collider.h"
#include "progress/ProgressKeys.h"
#include "trackside/SignalNumber.h"
#include "trackside/SpeedLimiter.h"
#include "trackside/TrafficManager.h"

namespace trackside {
namespace {
bool contains(const std::string& tag, const char* text) { return tag.find(text) != std::string::npos; }
}  // namespace

void PointTrigger::start() {
  // Without a manager, or with a level outside its list, mapScript keeps the value from the scene
  // data. Once an entry is looked up it is overwritten, with nullptr if the entry has no Map.
  if (!Level_Manage) return;
  const int level = progress::get(progress::Level);
  const auto& maps = Level_Manage->Maps;
  if (level < 1 || level > static_cast<int>(maps.size())) {
    faults_.report(*this, "Level_Manage", "Maps has no entry for level " + std::to_string(level));
    return;
  }
  // Levels count from 1 and entries from 0, so level 1 reads entry 0.
  engine::GameObject* entry = maps[static_cast<std::size_t>(level - 1)];
  mapScript = entry ? entry->getComponent<level::Map>() : nullptr;
  if (!mapScript) faults_.report(*this, "Level_Manage", "Maps entry " + std::to_string(level - 1) + " carries no Map");
}

void PointTrigger::onTriggerEnter(engine::Collider& other) {
  const std::string& own = gameObject().tag();
  if (own == "car") {
    onCarContact(other);
  } else if (own == "Untagged" && contains(other.gameObject().tag(), "SignalOpen")) {
    // Returning here leaves the marker active, so a later contact can still use it.
    if (!trafficManager) {
      faults_.report(*this, "trafficManager", "is missing");
      return;
    }
    trafficManager->openSignal();
    other.gameObject().setActive(false);  // a marker opens its signal only once
  }
}

void PointTrigger::takeLimit(const engine::GameObject& marker) {
  auto* limiter = marker.getComponent<SpeedLimiter>();
  auto* follower = getComponent<driving::WayPath>();
  if (!limiter) {
    faults_.report(*this, "marker " + marker.path(), "carries no SpeedLimiter");
    return;
  }
  if (!follower) {
    faults_.report(*this, "WayPath", "is missing on the carrier");
    return;
  }
  // Set directly as well, because a carrier without a parent skips the call for the whole train
  // below.
  follower->speedLimit = limiter->limit;
  // One train, one limit: every car counts its experience against what the cab was shown.
  // Only the lead car meets the markers, and any car may close the last stop and store its
  // "xp": with the limit on the carrier alone, a run under every limit scored one star
  // (xp 2 to 9 of about 250 on every shipped level).
  if (engine::GameObject* root = gameObject().parent()) driving::train::setSpeedLimit(root, limiter->limit);
}

void PointTrigger::onCarContact(engine::Collider& other) {
  engine::GameObject& marker = other.gameObject();
  const std::string& tag = marker.tag();
  if (tag == "Point") {
    if (mapScript) mapScript->UpdatePoint(&other);
    else faults_.report(*this, "mapScript", "is missing");
  }
  const bool closing = contains(tag, "SignalClose");
  // A closing marker may do without a SpeedLimiter, so it is tested before takeLimit(), which
  // would report the lack as a fault. The other three tags are expected to carry one.
  if ((closing && marker.getComponent<SpeedLimiter>()) || tag == "SignalBreak" || tag == "Stop" ||
      tag == "SpeedLimiter") {
    takeLimit(marker);
  }
  const bool breaking = contains(tag, "SignalBreak");
  const bool stopping = contains(tag, "Stop");
  // "Point" and "SpeedLimiter" markers end here, so they work without a TrafficManager.
  if (!closing && !breaking && !stopping) return;
  if (!trafficManager) {
    faults_.report(*this, "trafficManager", "is missing");
    return;
  }
  if (closing) {
    auto* number = marker.getComponent<SignalNumber>();
    if (number) trafficManager->closeSignal(number->signalNumber);
    else faults_.report(*this, "marker " + marker.path(), "carries no SignalNumber");
  }
  if (breaking) trafficManager->breakSignal();
  if (stopping) trafficManager->trainStop();
}

}  // namespace trackside

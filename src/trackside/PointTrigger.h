#pragma once
// Sits on a moving object that reacts to the markers along the track: the train's cars
// (tagged "car") and the untagged road vehicles that open signals. A marker's tag says what
// it means; "equal" tests the whole tag, "contains" a part of it, both case-sensitive:
//
//   marker tag             carrier    limit taken over              report
//   equal "Point"          "car"      no                            Map::UpdatePoint
//   contains "SignalClose" "car"      if it carries a SpeedLimiter  closeSignal(signalNumber)
//   contains "SignalBreak" "car"      if equal "SignalBreak"        breakSignal()
//   contains "Stop"        "car"      if equal "Stop"               trainStop()
//   equal "SpeedLimiter"   "car"      yes                           none
//   contains "SignalOpen"  "Untagged" no                            openSignal(), marker spent
//
// The steps for a car run in the order of the table; one marker may trigger several. A limit
// taken by a car of a train goes to the whole train, so every car counts its experience
// against the limit the cab shows.
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneFault.h"
#include "level/LevelObjectivesManager.h"
#include "level/Map.h"

namespace trackside {

class TrafficManager;

class PointTrigger : public engine::Component {
 public:
  level::Map* mapScript = nullptr;  // replaced on the first frame when Level_Manage is set
  level::LevelObjectivesManager* Level_Manage = nullptr;
  TrafficManager* trafficManager = nullptr;

  void start() override;
  void onTriggerEnter(engine::Collider& other) override;

  static void reflect(engine::TypeBuilder<PointTrigger>& t) {
    t.field("mapScript", &PointTrigger::mapScript)
        .field("Level_Manage", &PointTrigger::Level_Manage)
        .field("trafficManager", &PointTrigger::trafficManager, engine::rules::required());
  }

 private:
  engine::FaultOnce faults_;
  void onCarContact(engine::Collider& other);
  void takeLimit(const engine::GameObject& marker);
};

}  // namespace trackside

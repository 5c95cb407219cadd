#pragma once
// The signal logic of the gameplay scene and its coins. A "SignalClose" marker closes a
// signal: the on-screen signal shows red, "Stop The Train..." floats up and the crossing's
// road traffic starts. The "SignalBreak" marker after it judges the train: running the closed
// signal costs 100 coins (skipped when the balance is 0 or below, so 40 becomes -60), passing
// it open earns 100. The traffic reaching its "SignalOpen" marker opens the signal again
// (or, when the train ran it, plays the break sequence instead).
//
//   event           before           signal after  breakSingnal after  coins
//   closeSignal(n)  any              true          false               none
//   breakSignal()   signal true      true          true                -100 if above 0
//   breakSignal()   signal false     false         unchanged           +100
//   openSignal()    breakSingnal f.  false         false               none
//   openSignal()    breakSingnal t.  true          true                none
//
// The coin balance is written, not saved: the level's end saves the store.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneFault.h"
#include "trackside/AnimateText.h"

namespace trackside {

class TrafficManager : public engine::Component {
 public:
  std::vector<engine::GameObject*> TrafficVehicles;  // by signal index; entry 4 is a group of vehicles
  engine::GameObject* trainDestroyPoint = nullptr;    // kept for the scene data; nothing reads it
  AnimateText* message = nullptr;
  AnimateText* donorCoins = nullptr;

 private:
  engine::GameObject* Game_Controller = nullptr;  // the object with the GameController

 public:
  std::vector<engine::GameObject*> trafficSignals;  // posts by signal index: lamps 0, 1 open, 2, 3 closed

 private:
  bool signal = false;        // the current signal is closed
  bool breakSingnal = false;  // the train ran the current closed signal
  int signalNumber = 0;       // the current signal

 public:
  static constexpr int kGroupSignal = 4;     // its traffic entry is a group
  static constexpr float kGroupSpeed = 5.0f;    // world units per [s]
  static constexpr float kVehicleSpeed = 1.5f;  // world units per [s]
  static constexpr float kCoins = 100.0f;
  static constexpr float kStationWarning = 10.0f;  // [s]
  static constexpr const char* kStopText = "Stop The Train...";
  static constexpr const char* kMoveText = "Move The Train...";
  static constexpr const char* kStationText = "Slow Down The Train\n Train Station Is Near!!!";

  void closeSignal(int sN);
  void breakSignal();
  void openSignal();
  void trainStop();

  // Run-time state, read by tests.
  bool closed() const { return signal; }
  bool ranSignal() const { return breakSingnal; }
  int currentSignal() const { return signalNumber; }
  engine::GameObject* gameController() const { return Game_Controller; }

  void start() override;

  static void reflect(engine::TypeBuilder<TrafficManager>& t) {
    t.field("TrafficVehicles", &TrafficManager::TrafficVehicles, engine::rules::required())
        .field("trainDestroyPoint", &TrafficManager::trainDestroyPoint)
        .field("message", &TrafficManager::message, engine::rules::required())
        .field("donorCoins", &TrafficManager::donorCoins, engine::rules::required())
        .field("trafficSignals", &TrafficManager::trafficSignals, engine::rules::required())
        .method("closeSignal", &TrafficManager::closeSignal)
        .method("breakSignal", &TrafficManager::breakSignal)
        .method("openSignal", &TrafficManager::openSignal)
        .method("trainStop", &TrafficManager::trainStop);
  }
  void check(const engine::FaultSink& fault) const;

 private:
  engine::FaultOnce faults_;
  engine::GameObject* vehicles(const char* why);  // the current signal's traffic, or nullptr
  void showMessage(const std::string& text);
  void showCoins(const char* text);
  void setTrafficMoving(bool moving);
};

}  // namespace trackside

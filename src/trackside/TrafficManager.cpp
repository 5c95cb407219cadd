/*
 * Keeps the state of one current signal and turns marker events into lamp sequences, road traffic,
 * messages and coin changes. closeSignal() picks the signal by number, and the later breakSignal()
 * and openSignal() act on that stored number and the two flags, so the order of events decides
 * their outcome. Lamp sequences come from Traffic2DSignal as routines started on this component.
 * Traffic is looked up through vehicles(), which reports a missing entry and lets the rest of the
 * event go on.
 */
#include "trackside/TrafficManager.h"

#include "driving/WayPath.h"
#include "engine/anim/Animation.h"
#include "engine/core/SceneManager.h"
#include "progress/ProgressKeys.h"
#include "trackside/SceneLookup.h"
#include "trackside/Traffic2DSignal.h"

namespace trackside {

void TrafficManager::check(const engine::FaultSink& fault) const {
  // openSignal() addresses lamps 0 to 3 by index, hence the minimum of four. Null posts are passed
  // over here.
  for (engine::GameObject* post : trafficSignals) {
    if (post && post->childCount() < 4) fault("trafficSignals", post->name() + " has fewer than four lamps");
  }
  if (TrafficVehicles.size() != trafficSignals.size()) {
    fault("TrafficVehicles", "needs one entry per signal post");
  }
}

void TrafficManager::start() {
  Game_Controller = firstActiveWith("GameController");
  breakSingnal = false;
}

engine::GameObject* TrafficManager::vehicles(const char* why) {
  // The sign is tested before the cast, since a negative number would turn into a huge index. A
  // null entry counts as missing too.
  if (signalNumber < 0 || signalNumber >= static_cast<int>(TrafficVehicles.size()) ||
      !TrafficVehicles[static_cast<std::size_t>(signalNumber)]) {
    faults_.report(*this, "TrafficVehicles", std::string("no entry for signal ") + std::to_string(signalNumber) + " (" + why + ")");
    return nullptr;
  }
  return TrafficVehicles[static_cast<std::size_t>(signalNumber)];
}

void TrafficManager::setTrafficMoving(bool moving) {
  engine::GameObject* v = vehicles(moving ? "close" : "open");
  if (!v) return;
  // The group is hidden as a whole when the signal opens, leaving its vehicles' speeds alone, and
  // shown with each child's speed set when it closes. A single vehicle stays visible instead and
  // has its speed and animations switched.
  if (signalNumber == kGroupSignal) {
    if (!moving) {
      v->setActive(false);
      return;
    }
    v->setActive(true);
    for (engine::GameObject* car : v->children()) {
      if (auto* f = car->getComponent<driving::WayPath>()) f->speed = kGroupSpeed;
      else faults_.report(*this, "TrafficVehicles", car->path() + " carries no WayPath");
    }
    return;
  }
  if (auto* f = v->getComponent<driving::WayPath>()) f->speed = moving ? kVehicleSpeed : 0.0f;
  else faults_.report(*this, "TrafficVehicles", v->path() + " carries no WayPath");
  for (engine::Animation* a : v->getComponentsInChildren<engine::Animation>()) {
    if (moving) a->play();
    else a->stop();
  }
}

void TrafficManager::showMessage(const std::string& text) {
  if (!message) {
    faults_.report(*this, "message", "is missing");
    return;
  }
  // The text may live on the message's own object or in its linked `txt`; both are filled when
  // present.
  if (auto* label = message->gameObject().getComponent<engine::Text>()) label->text = text;
  if (message->txt) message->txt->text = text;
  message->setEnabled(true);
  message->gameObject().setActive(true);
}

void TrafficManager::showCoins(const char* text) {
  if (!donorCoins) {
    faults_.report(*this, "donorCoins", "is missing");
    return;
  }
  if (auto* label = donorCoins->gameObject().getComponent<engine::Text>()) label->text = text;
  else faults_.report(*this, "donorCoins", "its object has no Text");
  donorCoins->setEnabled(true);
  donorCoins->gameObject().setActive(true);
  // breakSignal() writes the balance before calling this, so the controller is told after the
  // change.
  if (Game_Controller) engine::SceneManager::instance().sendMessage(*Game_Controller, "updateCurrency");
}

void TrafficManager::closeSignal(int sN) {
  // Must come first: setTrafficMoving() finds the vehicles by this number.
  signalNumber = sN;
  startRoutine(Traffic2DSignal::colseSignal());
  signal = true;
  setTrafficMoving(true);
  breakSingnal = false;
  showMessage(kStopText);
}

void TrafficManager::breakSignal() {
  const float coins = progress::get(progress::TotalCoins);
  if (signal) {
    // A balance of 250 becomes 150, and one of 0 stays. The run is recorded either way, so the
    // next openSignal() takes the break branch.
    if (coins > 0.0f) progress::set(progress::TotalCoins, coins - kCoins);
    showCoins("100-");
    breakSingnal = true;
  } else {
    progress::set(progress::TotalCoins, coins + kCoins);
    showCoins("100+");
  }
}

void TrafficManager::openSignal() {
  if (breakSingnal) {
    startRoutine(Traffic2DSignal::breakSignal());
  } else {
    startRoutine(Traffic2DSignal::openSignal());
    signal = false;
    showMessage(kMoveText);
    if (signalNumber >= 0 && signalNumber < static_cast<int>(trafficSignals.size()) &&
        trafficSignals[static_cast<std::size_t>(signalNumber)]) {
      engine::GameObject* post = trafficSignals[static_cast<std::size_t>(signalNumber)];
      // Lamps 2 and 3 go off before 0 and 1 come on, so the closed and open pairs are not switched
      // on together along the way.
      const int order[] = {2, 3, 0, 1};
      for (int i : order) {
        if (engine::GameObject* lamp = post->child(i)) lamp->setActive(i < 2);
        else faults_.report(*this, "trafficSignals", post->path() + " has no lamp " + std::to_string(i));
      }
    } else {
      faults_.report(*this, "trafficSignals", "no post for signal " + std::to_string(signalNumber));
    }
  }
  // Runs in both branches: the road traffic halts even when the train ran the signal.
  setTrafficMoving(false);
}

void TrafficManager::trainStop() {
  showMessage(kStationText);
  // showMessage() has already reported a missing message, so a plain null test is enough.
  if (message) message->alphaValue = kStationWarning;
}

}  // namespace trackside

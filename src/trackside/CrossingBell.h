#pragma once
// The bell of a level crossing: rings (its looping `bell` source, placed at the crossing) while
// the signal with index `signalIndex` is the traffic manager's current one and closed.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneFault.h"
#include "trackside/TrafficManager.h"  // complete for reflect()

namespace trackside {

class CrossingBell : public engine::Component {
 public:
  TrafficManager* manager = nullptr;
  int signalIndex = 0;
  engine::AudioSource* bell = nullptr;

  void update() override;
  bool ringing() const { return bell && bell->isPlaying(); }

  static void reflect(engine::TypeBuilder<CrossingBell>& t) {
    t.field("manager", &CrossingBell::manager, engine::rules::required())
        .field("signalIndex", &CrossingBell::signalIndex, {.min = 0})
        .field("bell", &CrossingBell::bell, engine::rules::required());
  }

 private:
  engine::FaultOnce faults_;
};

}  // namespace trackside

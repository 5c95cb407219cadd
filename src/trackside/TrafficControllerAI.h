#pragma once
// A road vehicle's controller slot in the scene data; the traffic moves by its path follower
// and the signal logic, so it does nothing.
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace trackside {

class TrafficControllerAI : public engine::Component {
 public:
  void onTriggerEnter(engine::Collider&) override {}
  void onTriggerExit(engine::Collider&) override {}

  static void reflect(engine::TypeBuilder<TrafficControllerAI>&) {}
};

}  // namespace trackside

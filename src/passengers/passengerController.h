#pragma once
// Switches a figure's walk animation on or off once, on its first frame.
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace passengers {

class passengerController : public engine::Component {
 public:
  bool value = false;  // the figure walks

  void start() override;

  static void reflect(engine::TypeBuilder<passengerController>& t) { t.field("value", &passengerController::value); }
};

}  // namespace passengers

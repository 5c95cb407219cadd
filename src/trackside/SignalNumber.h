#pragma once
// Data of a "SignalClose" marker: which signal of the TrafficManager it closes.
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace trackside {

class SignalNumber : public engine::Component {
 public:
  int signalNumber = 0;  // index into TrafficManager's lists; 4 is the crossing with a group

  static void reflect(engine::TypeBuilder<SignalNumber>& t) {
    t.field("signalNumber", &SignalNumber::signalNumber, engine::rules::range(0));
  }
};

}  // namespace trackside

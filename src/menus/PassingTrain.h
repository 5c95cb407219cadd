#pragma once
// A menu backdrop's train that passes the station now and then: every `everySeconds` it runs
// along its +Z from `from` to `to` (offsets from where the scene put it) in `passSeconds` at an
// even speed, and waits out of sight at `from` in between. Real time: menus run unscaled.
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace menus {

class PassingTrain : public engine::Component {
 public:
  float from = -300.0f;       // [world units] along Z from the scene's position
  float to = 300.0f;          // [world units]
  float passSeconds = 9.0f;   // [s] from `from` to `to`
  float everySeconds = 25.0f;  // [s] from one pass to the next
  float firstAfter = 2.0f;    // [s] before the first pass

  void start() override;
  void update() override;
  // The offset along Z at `t` seconds since the start.
  float offsetAt(double t) const;

  static void reflect(engine::TypeBuilder<PassingTrain>& t) {
    t.field("from", &PassingTrain::from)
        .field("to", &PassingTrain::to)
        .field("passSeconds", &PassingTrain::passSeconds, engine::rules::range(0.1))
        .field("everySeconds", &PassingTrain::everySeconds, engine::rules::range(0.1))
        .field("firstAfter", &PassingTrain::firstAfter, engine::rules::range(0));
  }

 private:
  engine::Vec3 home_{0.0f};  // the scene's position
  double clock_ = 0.0;        // [s] since the start
};

}  // namespace menus

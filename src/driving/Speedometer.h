#pragma once
// The dial of the driving screen. Its needle points at the number the speed readout shows and
// a mark on the scale at the number the limit readout shows, so the dial and the digits never
// disagree: 0 points left, `maxSpeed` right, over the upper half circle; a speed beyond the
// scale rests the needle on the right end. The mark hides while the limit readout holds no
// number. Both are Images turned about their pivot, which sits on the dial's centre.
//
// With `throttle` set, the readout follows the lead car's actual speed after every writer of
// the frame had its turn: 0 while a station holds the train or after a crash, when the
// throttle's own label would keep what it last asked for.
//
// Over the limit the digits turn red (the palette's stop colour with the colour-blind-safe
// palette on), and with that palette `overLimitMark` shows as well: a shape, not only a colour.
#include "driving/SliderController.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace driving {

class Speedometer : public engine::Component {
 public:
  static constexpr float kSweep = 180.0f;  // [deg] from 0 to maxSpeed

  engine::Text* speedText = nullptr;   // the readout: displayed speed, a whole number
  engine::Text* limitText = nullptr;   // the limit readout, optional
  engine::Image* needle = nullptr;
  engine::Image* limitMark = nullptr;  // optional
  float maxSpeed = 100.0f;             // displayed units at the right end of the scale
  SliderController* throttle = nullptr;  // optional: the readout shows the train's real speed
  engine::GameObject* overLimitMark = nullptr;  // optional: shown over the limit, colour-blind safe only

  // The turn of a pointer at `value` on a scale to `maxSpeed`: [deg] counter-clockwise from up,
  // +90 at 0, -90 at the end.
  static float angleFor(float value, float maxSpeed);

  void lateUpdate() override;
  void showActualSpeed();

  static void reflect(engine::TypeBuilder<Speedometer>& t) {
    t.field("speedText", &Speedometer::speedText, engine::rules::required())
        .field("limitText", &Speedometer::limitText)
        .field("needle", &Speedometer::needle, engine::rules::required())
        .field("limitMark", &Speedometer::limitMark)
        .field("maxSpeed", &Speedometer::maxSpeed, engine::rules::range(1, 10000))
        .field("throttle", &Speedometer::throttle)
        .field("overLimitMark", &Speedometer::overLimitMark);
  }

 private:
  void showOverLimit(bool known, int speed, int limit);
};

}  // namespace driving

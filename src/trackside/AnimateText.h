#pragma once
// A floating text: while `alphaValue` is above 0 it rises (or sinks) and fades, counting
// `alphaValue` down in seconds, and switches its own object off when it runs out. Switching
// off puts the display time and the position back, ready to be shown again from the start.
// Shown by setting its label's text, enabling the component and activating its object.
//
// The preferences string "signal" picks the colour: "red"/"red1" black and sinking, "green"
// green, anything else white; both of the latter rise.
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneFault.h"
#include "engine/ui/Text.h"

namespace trackside {

class AnimateText : public engine::Component {
 public:
  engine::Text* txt = nullptr;  // the label on this object, found on the first frame
  float moveSpeed = 100.0f;     // label units per [s]
  float alphaValue = 0.0f;      // display time left, [s]; also the opacity (capped at 1)

 private:
  float old_AplhaValue = 0.0f;   // [s], as on the first frame
  engine::Vec3 old_Position{0};  // the label's position on the first frame

 public:
  void start() override;
  void update() override;
  void onDisable() override;

  static void reflect(engine::TypeBuilder<AnimateText>& t) {
    t.field("txt", &AnimateText::txt)
        .field("moveSpeed", &AnimateText::moveSpeed)
        .field("alphaValue", &AnimateText::alphaValue, engine::rules::range(0));
  }

 private:
  engine::FaultOnce faults_;
  bool measured_ = false;  // the first frame has recorded the start values
  engine::Vec3 position() const;
  void setPosition(const engine::Vec3& p);
};

}  // namespace trackside

#pragma once
// On the crash's second camera (the picture in picture): while its object is active the camera
// draws into the rectangle of `frame`, a widget of the driving interface laid out clear of the
// other panels at every window size and interface scale, and the frame (its border) shows
// around it. While the frame's own panel is hidden (the failure dialog or the pause dialog
// took the driving interface away) the inset steps aside with it.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneFault.h"

namespace trackside {

class CrashInset : public engine::Component {
 public:
  engine::GameObject* frame = nullptr;  // the widget the picture fills; hidden while off

  void onEnable() override;
  void lateUpdate() override;
  void onDisable() override;

  // The normalised viewport (x, y, width, height; y from the bottom) of `frame` on a screen
  // of `screenSize` pixels; nullopt when the frame has no rectangle on a canvas.
  static std::optional<engine::Vec4> viewportOf(const engine::GameObject& frame, engine::Vec2 screenSize);

  static void reflect(engine::TypeBuilder<CrashInset>& t) {
    t.field("frame", &CrashInset::frame, engine::rules::required());
  }

 private:
  engine::FaultOnce faults_;
  void place();
};

}  // namespace trackside

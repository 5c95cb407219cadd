#pragma once
// Gives the on-screen signal's two clips their motion: while the Animation on this object
// plays `inClip` the widget slides from `hidden` to `shown`, while it plays `outClip` back.
// Between clips it stays where the last one left it (hidden at the start).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace trackside {

class ClipSlide : public engine::Component {
 public:
  std::string inClip = "TrafficStartAnimation";
  std::string outClip = "TrafficEndAnimation";
  engine::Vec2 shown{0.0f};   // anchored position, [px]
  engine::Vec2 hidden{0.0f};  // anchored position, [px]

  void start() override;
  void lateUpdate() override;

  static void reflect(engine::TypeBuilder<ClipSlide>& t) {
    t.field("inClip", &ClipSlide::inClip)
        .field("outClip", &ClipSlide::outClip)
        .field("shown", &ClipSlide::shown)
        .field("hidden", &ClipSlide::hidden);
  }

 private:
  float at_ = 0.0f;  // 0 hidden .. 1 shown
  std::string last_;  // the clip seen playing last frame
  void apply();
};

}  // namespace trackside

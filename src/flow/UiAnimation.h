#pragma once
// Reveals interface objects one after another, 0.3 s of game time apart, every time its
// object is shown: all hidden, then the first after 0.3 s, the last after 0.3 s x count. A
// pause (time scale 0) halts the reveal; deactivating the object ends it where it stands.
// play() starts over, cancelling a reveal in progress; playOnce() starts over without
// cancelling, so two reveals share the counter and objects come faster until it runs out.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneFault.h"

namespace flow {

class UiAnimation : public engine::Component {
 public:
  static constexpr float kStep = 0.3f;  // [s] of game time between two reveals

  std::vector<engine::GameObject*> uiObjects;

  void onEnable() override;
  void play();
  void playOnce();
  void reset();

  static void reflect(engine::TypeBuilder<UiAnimation>& t) {
    t.field("uiObjects", &UiAnimation::uiObjects, {.required = true, .minCount = 0, .min = {}, .max = {}})
        .method("play", &UiAnimation::play)
        .method("playOnce", &UiAnimation::playOnce)
        .method("reset", &UiAnimation::reset);
  }

 private:
  int objNumber = 0;  // index of the next object to reveal
  engine::FaultOnce faults_;
  engine::Routine playAnimation();
};

}  // namespace flow

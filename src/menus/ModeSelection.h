#pragma once
// The mode screen: stores the chosen mode and goes on to the train screen, or back home.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneFault.h"

namespace menus {

class ModeSelection : public engine::Component {
 public:
  engine::AudioClip* clickSound = nullptr;  // on this object's own AudioSource
  engine::GameObject* loading = nullptr;

  void selectMode(int m);
  void Back();

  static void reflect(engine::TypeBuilder<ModeSelection>& t) {
    t.field("clickSound", &ModeSelection::clickSound, engine::rules::required())
        .field("loading", &ModeSelection::loading, engine::rules::required())
        .method("selectMode", &ModeSelection::selectMode)
        .method("Back", &ModeSelection::Back);
  }

 private:
  engine::FaultOnce faults_;
  void click();
};

}  // namespace menus

#pragma once
// Two scene loads that scene data (an animation event, a button) can invoke.
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace flow {

class BroadCasted_Messages : public engine::Component {
 public:
  void Load_FinalScene();  // "LevelEnd"; writes no outcome
  void Load_Home();        // "Home"; leaves the time scale alone

  static void reflect(engine::TypeBuilder<BroadCasted_Messages>& t) {
    t.method("Load_FinalScene", &BroadCasted_Messages::Load_FinalScene)
        .method("Load_Home", &BroadCasted_Messages::Load_Home);
  }
};

}  // namespace flow

#pragma once
// The start-up scene's one job until the advert timer takes it over: on its first frame, load
// the second scene of the build (the first menu).
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace menus {

class FirstMenu : public engine::Component {
 public:
  void start() override;
  static void reflect(engine::TypeBuilder<FirstMenu>&) {}
};

}  // namespace menus

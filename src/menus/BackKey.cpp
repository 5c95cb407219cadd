#include "menus/BackKey.h"

#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"

namespace menus {

void BackKey::update() {
  const engine::Input& in = engine::Input::instance();
  if (!engine::Engine::current().bindings().down(engine::Action::MenuBack, in)) return;
  for (engine::Button* b : buttons)
    if (b && b->canClick()) {
      b->click();
      return;
    }
}

}  // namespace menus

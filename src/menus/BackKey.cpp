#include "menus/BackKey.h"

#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"

namespace menus {

void BackKey::update() {
  const engine::Input& in = engine::Input::instance();
  if (!engine::Engine::current().bindings().down(engine::Action::MenuBack, in)) return;
  // A dialog's own cancel handler answered this press already (it may have closed itself).
  if (engine::Engine::current().events().cancelTaken()) return;
  for (engine::Button* b : buttons)
    if (b && b->canClick()) {
      b->click();
      return;
    }
}

}  // namespace menus

#include "menus/BackKey.h"

#include "engine/input/Input.h"

namespace menus {

void BackKey::update() {
  const engine::Input& in = engine::Input::instance();
  if (!in.keyDown(engine::Key::Escape) && !in.padDown(engine::PadButton::B)) return;
  for (engine::Button* b : buttons)
    if (b && b->canClick()) {
      b->click();
      return;
    }
}

}  // namespace menus

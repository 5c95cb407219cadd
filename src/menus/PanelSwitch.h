#pragma once
// Lets a button show or hide a piece of the screen (a dialog, a page) from its bindings.
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace menus {

class PanelSwitch : public engine::Component {
 public:
  void Show(engine::GameObject* o) {
    if (o) o->setActive(true);
  }
  void Hide(engine::GameObject* o) {
    if (o) o->setActive(false);
  }

  static void reflect(engine::TypeBuilder<PanelSwitch>& t) {
    t.method("Show", &PanelSwitch::Show).method("Hide", &PanelSwitch::Hide);
  }
};

}  // namespace menus

#pragma once
// The menu's back action (Escape or the pad's B unless rebound) clicks the screen's way back (the back button, or whatever closes the
// dialog on top): the first entry of `buttons` that can be clicked now wins, so a dialog's
// close button listed first takes the key while the dialog is open.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"

namespace menus {

class BackKey : public engine::Component {
 public:
  std::vector<engine::Button*> buttons;

  void update() override;

  static void reflect(engine::TypeBuilder<BackKey>& t) { t.field("buttons", &BackKey::buttons, engine::rules::atLeast(1)); }
};

}  // namespace menus

#pragma once
// The "back" of a screen: Escape or the pad's B runs the onCancel bindings of the topmost
// CancelHandler that can react (active and enabled; see EventSystem). Put it on a menu's
// panel, bound to what its back button does.
#include <string>
#include <vector>

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace engine {

class CancelHandler : public Component {
 public:
  std::vector<Binding> onCancel;
  // A second action that cancels too while this is the topmost handler ("Pause": the pad's
  // Start closes the pause dialog it opened); empty for none.
  std::string alsoOn;

  void cancel();  // runs the bindings when it can react

  static void reflect(TypeBuilder<CancelHandler>& t) {
    t.field("onCancel", &CancelHandler::onCancel).field("alsoOn", &CancelHandler::alsoOn).method("cancel", &CancelHandler::cancel);
  }
};

}  // namespace engine

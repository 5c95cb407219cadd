#pragma once
// The "back" of a screen: Escape or the pad's B runs the onCancel bindings of the topmost
// CancelHandler that can react (active and enabled; see EventSystem). Put it on a menu's
// panel, bound to what its back button does.
#include <vector>

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace engine {

class CancelHandler : public Component {
 public:
  std::vector<Binding> onCancel;

  void cancel();  // runs the bindings when it can react

  static void reflect(TypeBuilder<CancelHandler>& t) {
    t.field("onCancel", &CancelHandler::onCancel).method("cancel", &CancelHandler::cancel);
  }
};

}  // namespace engine

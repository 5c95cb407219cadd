#include "engine/ui/CancelHandler.h"

namespace engine {

void CancelHandler::cancel() {
  if (!attached() || !isActiveAndEnabled()) return;
  const std::string source = gameObject().path();
  const auto bindings = onCancel;  // a binding may load a scene or change the list
  for (const Binding& b : bindings) invokeBinding(b, source);
}

}  // namespace engine

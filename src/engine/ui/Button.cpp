/*
 * Decides whether a button can be clicked; both its tint and its click depend on that one test.
 */
#include "engine/ui/Button.h"

#include "engine/core/Binding.h"
#include "engine/ui/ModalLayer.h"

namespace engine {

bool Button::canClick() const {
  return attached() && isActiveAndEnabled() && interactable && !ModalLayer::blocks(gameObject());
}

// The clickable test comes first, so a blocked button looks grey even while pressed is still set.
Color Button::currentTint() const {
  if (!canClick()) return Color(0.78f, 0.78f, 0.78f, 0.5f);
  if (pressed) return pressedColor;
  if (hovered || focused) return highlightedColor;
  return normalColor;
}

bool Button::click() {
  if (!canClick()) return false;
  // Taken before the loop, which then reads only locals and no member of this button.
  const std::string source = gameObject().path();
  const auto bindings = onClick;  // a binding may load a scene or change the list
  for (const Binding& b : bindings) invokeBinding(b, source);
  return true;
}

}  // namespace engine

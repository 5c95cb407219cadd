#pragma once
// A button: click() runs the onClick bindings once, only when the button's object is active
// in the scene and the button is enabled and interactable. The window's event system calls
// click() on release over the button; the headless script calls it directly.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace engine {

class Button : public Component {
 public:
  bool interactable = true;
  std::vector<Binding> onClick;
  Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
  Color highlightedColor{0.9f, 0.9f, 0.9f, 1.0f};
  Color pressedColor{0.7f, 0.7f, 0.7f, 1.0f};
  // The focus its screen or dialog opens on (PLAY, a dialog's OK): the event system puts the
  // keyboard / pad focus here whenever the topmost such button that can be clicked changes,
  // and Return / A with nothing focused presses it.
  bool defaultFocus = false;

  // Look state, written by the window's event system (not scene data; headless stays false).
  bool hovered = false;  // the pointer is over it
  bool pressed = false;  // held down by the pointer, Return or the pad's A
  bool focused = false;  // keyboard / gamepad focus

  // The tint of its look now: pressed, then hovered or focused, then normal; halved opacity
  // when it cannot be clicked.
  Color currentTint() const;

  // False (nothing run) when the button cannot be clicked now.
  bool click();
  bool canClick() const;

  static void reflect(TypeBuilder<Button>& t) {
    t.field("interactable", &Button::interactable)
        .field("onClick", &Button::onClick)
        .field("normalColor", &Button::normalColor)
        .field("highlightedColor", &Button::highlightedColor)
        .field("pressedColor", &Button::pressedColor)
        .field("defaultFocus", &Button::defaultFocus)
        .method("click", &Button::click);
  }
};

}  // namespace engine

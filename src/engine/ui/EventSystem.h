#pragma once
// Pointer, keyboard and gamepad interaction with the interface, windowed runs only (headless
// runs drive widgets through the script). The window loop calls process() in frame step 1,
// right after polling the devices into Input.
//
// - Hit-testing: the topmost node under the pointer (drawn last) that has an Image, Button or
//   Slider takes the pointer; Text does not catch it. The hit then belongs to the nearest
//   Button or Slider at or above that node; if that one cannot react (inactive, disabled, not
//   interactable) nothing happens, and widgets underneath do not get it either.
// - Slider: a press on it moves the value to the pointer, and dragging keeps moving it
//   (setValue, so its bindings run) until release, even outside its rectangle.
// - Button: hovered while the pointer is over it, pressed while held; its bindings run once
//   on a release over the same button.
// - Focus: Tab moves to the next button in draw order; arrows and the pad's d-pad move to the
//   nearest button in that direction; Return or the pad's A press the focused button (down)
//   and click it (up). A pointer press clears the focus.
//
// Widgets are remembered by object instance id across frames, so a scene load or a destroyed
// widget simply drops the capture.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UiLayout.h"

namespace engine {

class Button;
class Input;
class SceneManager;

class EventSystem {
 public:
  // One interaction step against this frame's layout for a window of `screenSize` pixels.
  void process(SceneManager& scenes, const Input& input, Vec2 screenSize);

  Button* focusedButton() const { return focused_; }  // valid until the next process()

 private:
  std::uint64_t pressedId_ = 0;   // button held by the pointer
  std::uint64_t dragId_ = 0;      // slider being dragged
  std::uint64_t focusId_ = 0;     // keyboard / gamepad focus
  std::uint64_t keyPressId_ = 0;  // button held by Return / A
  Button* focused_ = nullptr;

  void pointerStep(const std::vector<UiNode>& nodes, const Input& input, Vec2 screenSize);
  void focusStep(const std::vector<UiNode>& nodes, const Input& input);
};

}  // namespace engine

#pragma once
// Pointer, keyboard and gamepad interaction with the interface. Engine::frame runs process()
// in step 1, right after the input source (window devices or the headless script) filled
// Input, so windowed and headless runs answer a press, a drag or a key alike.
//
// - Hit-testing: the topmost node under the pointer (drawn last) that has an Image, Button or
//   Slider takes the pointer; Text does not catch it. The hit then belongs to the nearest
//   Button or Slider at or above that node; if that one cannot react (inactive, disabled, not
//   interactable) nothing happens, and widgets underneath do not get it either.
// - Slider: a press on it moves the value to the pointer, and dragging keeps moving it
//   (setValue, so its bindings run) until release, even outside its rectangle.
// - Button: hovered while the pointer is over it, pressed while held; its bindings run once
//   on a release over the same button.
// - Focus (buttons and sliders that can react): the first Tab or arrow focuses the first
//   button in draw order (a slider only when there is no button); then Tab moves to the next
//   widget in draw order, and arrows and the pad's d-pad move to the nearest widget in that
//   direction. On a focused slider the arrows along its axis step its value by a tenth of
//   its range instead (Right or Up is towards its maximum for the usual directions). Return or
//   the pad's A press the focused button (down) and click it (up). A pointer press clears
//   the focus.
// - Default focus: the last button in draw order with `defaultFocus` that can be clicked is
//   the default of what is on screen (a modal dialog's OK over the screen's PLAY). Whenever
//   that default changes (a scene opens, a dialog opens or closes) the focus moves to it;
//   with nothing focused, Return / A presses it and the first arrow or Tab focuses it. A
//   modal layer keeps the focus inside it (widgets outside cannot be focused).
// - Cancel: Escape or the pad's B runs the onCancel bindings of the topmost CancelHandler
//   that can react (drawn last; one outside the interface only when none is in it): the
//   "back" of a menu.
//
// Widgets are remembered by object instance id across frames, so a scene load or a destroyed
// widget simply drops the capture.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UiLayout.h"

namespace engine {

class ActionMap;
class Button;
class GameObject;
class Input;
class SceneManager;
class Slider;

class EventSystem {
 public:
  // One interaction step against this frame's layout for a screen of `screenSize` pixels.
  // Navigation, submit and cancel are the menu actions of `actions` (the defaults if null).
  void process(SceneManager& scenes, const Input& input, Vec2 screenSize, const ActionMap* actions = nullptr);
  void process(SceneManager& scenes, const Input& input, Vec2 screenSize, const ActionMap& actions) {
    process(scenes, input, screenSize, &actions);
  }

  // Valid until the next process().
  Button* focusedButton() const { return focusedButton_; }
  Slider* focusedSlider() const { return focusedSlider_; }
  bool cancelled() const { return cancelled_; }  // Escape or B went down in this frame
  // ... and a CancelHandler took it: nothing else should answer the same press.
  bool cancelTaken() const { return cancelTaken_; }
  // Puts the keyboard / gamepad focus on `widget` (a dialog's first choice, the row a dialog
  // returns to); it holds from the next process() when the widget can be focused then.
  void focus(const GameObject* widget);
  // The arrow direction the focus was moved in this frame (0 when it was not), so a screen
  // with a grid of its own can correct a move that left it.
  Vec2 moved() const { return moved_; }

 private:
  std::uint64_t pressedId_ = 0;   // button held by the pointer
  std::uint64_t dragId_ = 0;      // slider being dragged
  std::uint64_t focusId_ = 0;     // keyboard / gamepad focus
  std::uint64_t keyPressId_ = 0;  // button held by Return / A
  std::uint64_t defaultId_ = 0;   // the default focus seen last frame
  bool pinned_ = false;           // focus() chose the focus: a new default does not move it
  Button* focusedButton_ = nullptr;
  Slider* focusedSlider_ = nullptr;
  bool cancelled_ = false;
  bool cancelTaken_ = false;
  const ActionMap* actions_ = nullptr;  // during process()
  Vec2 moved_{0.0f};
  UiLayoutCache layout_;
  std::uint64_t laidOut_ = 0;  // the structure revision the layout of this frame was taken at

  void pointerStep(const std::vector<UiNode>& nodes, const Input& input, Vec2 screenSize);
  void focusStep(const std::vector<UiNode>& nodes, const Input& input);
  void submitStep(Button& b, const Input& input);
  void cancelStep(SceneManager& scenes, const std::vector<UiNode>& nodes, const Input& input);
};

}  // namespace engine

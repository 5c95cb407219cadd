#pragma once
// Where every interface widget lands on the screen this frame: shared by the renderer (draw
// order) and the event system (hit-testing, topmost = drawn last).
//
// Scaling: the 1280x720 reference is scaled by min(width / 1280, height / 720), so the whole
// reference rectangle always fits the window; the spare room on the other axis widens (or
// heightens) the canvas, and anchored widgets follow their anchors into it. An 800x600 window
// lays out a 1280x960 canvas at 0.625; 2560x1440 lays out 1280x720 at 2.
//
// The player's interface scale (UiOptions) multiplies that, but an enlarged interface stops
// where the canvas would get smaller than UiOptions::kMinCanvasWidth x kMinCanvasHeight, the
// size every screen is laid out to hold. Drawing and hit-testing use the same layout, so
// pointer and touch targets grow with what is drawn.
//
// Slider children named "Handle" and "Fill" (anywhere under the slider) are placed by the
// slider's value along its axis, whatever their own anchors say on that axis.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Button;
class CancelHandler;
class Canvas;
class SceneManager;
class Slider;

struct UiScaling {
  float scale = 1.0f;     // screen pixels per reference pixel
  Vec2 canvasSize{0.0f};  // the canvas in reference pixels
};
UiScaling uiScaling(Vec2 screenSize, float interfaceScale);
// With the running engine's interface scale (1 without an engine).
UiScaling uiScaling(Vec2 screenSize);

struct UiNode {
  GameObject* object = nullptr;
  Rect rect;              // on screen, [px], origin bottom left
  int canvasOrder = 0;    // the sortingOrder of its canvas
  Slider* slider = nullptr;  // the slider this node belongs to (itself or an ancestor), if any
  Button* button = nullptr;  // the object's own button, if any
  CancelHandler* cancel = nullptr;  // the object's own, when it was laid out
  bool catchesPointer = false;  // it has an Image, a Button or a Slider of its own
};

// Every active object of every active root canvas, canvases by sortingOrder (stable), each
// subtree depth first: the draw order.
std::vector<UiNode> layoutInterface(const SceneManager& scenes, Vec2 screenSize);

// The same layout, kept between frames: the walk of the scene for canvases and their widgets
// runs again only when the hierarchy changed (SceneManager::structureRevision) or a canvas's
// sortingOrder did; the rectangles follow every frame from the widgets' RectTransforms and the
// sliders' values, which game code may set at any time.
class UiLayoutCache {
 public:
  const std::vector<UiNode>& layout(const SceneManager& scenes, Vec2 screenSize);

 private:
  struct Widget {
    const RectTransform* rect = nullptr;  // nullptr: the parent's rectangle (and every canvas)
    const Slider* partOf = nullptr;       // set for a slider's "Handle" or "Fill"
    bool handle = false;
    int parent = -1;  // index of the parent widget; -1: the canvas's root
  };
  const SceneManager* scenes_ = nullptr;
  std::uint64_t revision_ = 0;
  std::vector<std::pair<const Canvas*, int>> canvases_;  // and the sortingOrder they were sorted by
  std::vector<Widget> widgets_;
  std::vector<UiNode> nodes_;
  std::vector<Rect> refs_;  // the widgets' rectangles in reference pixels, this frame
  bool current(const SceneManager& scenes) const;
  void rebuild(const SceneManager& scenes);
};

// Screen point (origin bottom left) to a slider's normalised value along its axis and direction.
float sliderFractionAt(const Slider& slider, const Rect& sliderRect, Vec2 point);

}  // namespace engine

#pragma once
// The player's interface options, owned by the Engine (Engine::ui()): how large the
// interface is drawn, whether text is enlarged, and which pair of colours tells "go" from
// "stop" (signal lamps, the stopping-point prediction, stars). Game code sets them from the
// stored settings; the layout, the renderer and every colour-coded widget read them here, so
// the palette is chosen in this one place.
#include "engine/core/Math.h"

namespace engine {

struct UiOptions {
  // The running engine's, or nullptr (no engine, or while it is torn down); set by runtime/Engine.cpp.
  static UiOptions* current();

  static constexpr float kMinScale = 0.75f;
  static constexpr float kMaxScale = 1.5f;
  // Every screen is laid out to hold in a canvas this small (reference pixels), so an
  // enlarged interface never shrinks the canvas below it: widgets neither leave the window nor
  // run into each other. Past that point a larger setting draws no larger.
  static constexpr float kMinCanvasWidth = 1088.0f;  // [px]
  static constexpr float kMinCanvasHeight = 612.0f;  // [px]
  static constexpr float kLargeText = 1.25f;          // font size factor with large text on

  float interfaceScale = 1.0f;  // the player's factor on the window's fit, [0.75, 1.5]
  bool largeText = false;
  bool colourBlindSafe = false;
  Vec2 screenSize{1280.0f, 720.0f};  // [px] the screen the interface is laid out for (Engine::setScreenSize)
};

// The colours that carry a meaning. The safe pair is blue/orange, told apart with any of the
// common colour-vision deficiencies; the default pair is the usual green/red.
struct Palette {
  Color go;      // open signal, a stop that lands inside the zone
  Color stop;    // closed signal, a stop that misses the zone
  Color warn;    // caution (the amber of a closed crossing's lamps)
  Color star;    // an earned star
  Color noStar;  // a star not earned
};
Palette palette(bool colourBlindSafe);
// The palette of the running engine's options (the default one without an engine).
const Palette& currentPalette();

}  // namespace engine

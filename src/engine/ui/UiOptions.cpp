/*
 * Holds the two fixed colour sets, each listed in the order of Palette's fields, and picks one by
 * the current options.
 */
#include "engine/ui/UiOptions.h"


namespace engine {

Palette palette(bool colourBlindSafe) {
  if (colourBlindSafe)
    return {Color(0.15f, 0.55f, 0.95f, 1.0f), Color(0.95f, 0.50f, 0.05f, 1.0f), Color(1.0f, 0.85f, 0.35f, 1.0f),
            Color(0.20f, 0.60f, 1.0f, 1.0f), Color(0.45f, 0.30f, 0.15f, 1.0f)};
  return {Color(0.30f, 0.75f, 0.35f, 1.0f), Color(0.85f, 0.20f, 0.20f, 1.0f), Color(0.95f, 0.65f, 0.15f, 1.0f),
          Color(1.0f, 0.82f, 0.20f, 1.0f), Color(0.35f, 0.35f, 0.38f, 1.0f)};
}

const Palette& currentPalette() {
  // Both sets are built once, on the first call, while the option is read on each call, so a
  // changed setting shows at the next one.
  static const Palette normal = palette(false), safe = palette(true);
  return UiOptions::current() && UiOptions::current()->colourBlindSafe ? safe : normal;
}

}  // namespace engine

#include <gtest/gtest.h>

#include <SDL2/SDL_hints.h>

#include "app/Registry.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
  // No test opens a real window or sound card; a driver named in the environment still wins.
  // Hints, not setenv: LeakSanitizer's exit check crashed once the environment was rewritten.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  ::testing::InitGoogleTest(&argc, argv);
  app::registerAllTypes();
  engine::Log::setQuiet(true);
  return RUN_ALL_TESTS();
}

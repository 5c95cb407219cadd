#include <gtest/gtest.h>

#include <cstdlib>

#include "app/Registry.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
  // No test opens a real window or sound card; a caller's own choice wins.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  ::testing::InitGoogleTest(&argc, argv);
  app::registerAllTypes();
  engine::Log::setQuiet(true);
  return RUN_ALL_TESTS();
}

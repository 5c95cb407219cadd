#include <gtest/gtest.h>

#include <SDL2/SDL_hints.h>

#include <cstdlib>
#include <iostream>

#include "app/registry/Registry.h"
#include "engine/core/Log.h"
#include "progress/GameData.h"

// Under AddressSanitizer: the leak check's walk of dynamic TLS read garbage entries once Mesa's
// modules were loaded and crashed at exit ("Tracer caught signal 11"); it still scans every
// thread's stack and static TLS.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

int main(int argc, char** argv) {
  // No test opens a real window or sound card; a driver named in the environment still wins.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  setenv("ALSOFT_DRIVERS", "null", 0);  // OpenAL plays into nothing; the recorder needs no device
  ::testing::InitGoogleTest(&argc, argv);
  app::registerAllTypes();
  // The level table the game installs at startup: this build's (levelgen writes it).
  progress::data::LevelTable levels;
  std::string error;
  if (!progress::data::readLevelsFile(NEXTSTOP_ASSETS_DIR, levels, error)) std::cerr << "tests: " << error << '\n';
  progress::data::installLevels(std::move(levels));
  engine::Log::setQuiet(true);
  return RUN_ALL_TESTS();
}

#include <gtest/gtest.h>

#include <SDL2/SDL_hints.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/registry/Registry.h"
#include "engine/core/Log.h"
#include "progress/GameData.h"

// Under AddressSanitizer: the leak check's walk of dynamic TLS read garbage entries once Mesa's
// modules were loaded and crashed at exit ("Tracer caught signal 11"); it still scans every
// thread's stack and static TLS.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

namespace {

// Everything a test writes to the temp folder (its own files, the runner's stores, the game it
// starts) goes under one folder per test process, removed at the end: a suite run leaves the
// machine's /tmp as it found it. A crashed test keeps its folder for a look.
class PrivateTempFolder {
 public:
  PrivateTempFolder() {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "nextstop-tests-XXXXXX").string();
    if (ec || mkdtemp(pattern.data()) == nullptr) return;  // the shared folder then
    path_ = pattern;
    // Open to other users as /tmp is: some store tests read as an ordinary user when run as root.
    std::filesystem::permissions(path_, std::filesystem::perms::others_read | std::filesystem::perms::others_exec |
                                            std::filesystem::perms::group_read | std::filesystem::perms::group_exec,
                                 std::filesystem::perm_options::add, ec);
    setenv("TMPDIR", path_.c_str(), 1);
    setenv("TEST_TMPDIR", path_.c_str(), 1);
  }
  ~PrivateTempFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }

 private:
  std::string path_;
};

}  // namespace

int main(int argc, char** argv) {
  const PrivateTempFolder temp;
  // No test opens a real window or sound card; a driver named in the environment still wins.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  setenv("ALSOFT_DRIVERS", "null", 0);  // OpenAL plays into nothing; the recorder needs no device
  // The game and tools a test starts, when built with the leak checker, skip the system
  // libraries' own leaks as the windowed tests do.
  setenv("LSAN_OPTIONS", "suppressions=" NEXTSTOP_SOURCE_DIR "/tests/lsan.supp", 0);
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

// The one test that opens a real X11 window: the built game under Xvfb, for a moment, on the
// gameplay scene, leaving its last frame in a PNG. The X11 and D-Bus libraries keep a little
// memory to the end, which the sanitizer build is told to ignore.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/RunnerHarness.h"
#include "support/ChildProcess.h"

namespace {

TEST(X11Smoke, TheGameOpensAWindowUnderXvfbAndDrawsTheGameplayScene) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  const std::string shot = apptest::tempPath("x11.png");
  const auto r = testsupport::runProgram(
      {"xvfb-run", "-a", "-s", "-screen 0 1280x720x24", "env", "-u", "SDL_VIDEODRIVER", "SDL_AUDIODRIVER=dummy", "ALSOFT_DRIVERS=null",
       std::string("LSAN_OPTIONS=suppressions=") + NEXTSTOP_SOURCE_DIR + "/tests/lsan.supp", NEXTSTOP_BINARY, "--scene",
       "GamePlay", "--set-int", "Level=1", "--prefs", apptest::tempPath("x11.db"), "--seconds", "2", "--size",
       "640x360", "--screenshot", shot});
  EXPECT_EQ(r.code, 0) << r.err;
  std::error_code ec;
  EXPECT_GT(std::filesystem::file_size(shot, ec), 1000u) << "no screenshot written";
}

}  // namespace

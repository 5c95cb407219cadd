// The one test that opens a real X11 window: the built game under Xvfb, for a moment, on the
// gameplay scene, leaving its last frame in a PNG.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "app/RunnerHarness.h"

namespace {

TEST(X11Smoke, TheGameOpensAWindowUnderXvfbAndDrawsTheGameplayScene) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  const std::string shot = apptest::tempPath("x11.png");
  const std::string cmd = std::string("xvfb-run -a -s '-screen 0 1280x720x24' env -u SDL_VIDEODRIVER ") +
                          "SDL_AUDIODRIVER=dummy '" + NEXTSTOP_BINARY + "' --scene GamePlay --set-int Level=1 " +
                          "--prefs '" + apptest::tempPath("x11.db") + "' --seconds 2 --size 640x360 " +
                          "--screenshot '" + shot + "' >/dev/null 2>&1 </dev/null";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::error_code ec;
  EXPECT_GT(std::filesystem::file_size(shot, ec), 1000u) << "no screenshot written";
}

}  // namespace

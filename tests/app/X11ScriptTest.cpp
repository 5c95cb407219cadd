// The real window under Xvfb brought into a state by --script: the objective dialog
// dismissed, the throttle pushed to full; its last frame must show it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "app/RunnerHarness.h"
#include "support/ChildProcess.h"

namespace {

struct Png {
  int w = 0, h = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> rgb{nullptr, stbi_image_free};
  explicit Png(const std::string& path) {
    int n = 0;
    rgb.reset(stbi_load(path.c_str(), &w, &h, &n, 3));
  }
  bool green(int x, int y) const {  // the throttle's fill, (0.3, 0.8, 0.3)
    const unsigned char* p = rgb.get() + 3 * (y * w + x);
    return p[1] > p[0] + 60 && p[1] > p[2] + 60;
  }
};

TEST(X11Script, TheWindowFollowsAScriptAndItsScreenshotShowsTheResult) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  const std::string shot = apptest::tempPath("x11-script.png");
  const std::string script = apptest::writeScript(R"([
      {"at": 0.5, "click": "#dlg_objective_ok"},
      {"at": 0.8, "slider": "#ui_throttle", "value": 1},
      {"at": 3.5, "print": "#dlg_objective"},
      {"at": 3.5, "print": "#ui_throttle"},
      {"at": 3.5, "print": "#ui_speed"}
  ])");
  const auto r = testsupport::runProgram(
      {"xvfb-run", "-a", "-s", "-screen 0 1280x720x24", "env", "-u", "SDL_VIDEODRIVER", "SDL_AUDIODRIVER=dummy", "ALSOFT_DRIVERS=null",
       std::string("LSAN_OPTIONS=suppressions=") + NEXTSTOP_SOURCE_DIR + "/tests/lsan.supp", NEXTSTOP_BINARY, "--scene",
       "GamePlay", "--set-int", "Level=1", "--set-int", "tutorial=1", "--prefs", apptest::tempPath("x11.db"),
       "--script", script, "--seconds", "4", "--size", "640x360", "--screenshot", shot});
  ASSERT_EQ(r.code, 0) << r.err;
  const auto lines = r.outLines();
  ASSERT_EQ(lines.size(), 3u) << r.out;
  const auto dialog = nlohmann::json::parse(lines[0]);
  const auto throttle = nlohmann::json::parse(lines[1]);
  const auto speed = nlohmann::json::parse(lines[2]);
  EXPECT_EQ(dialog.at("activeSelf"), false) << "OK dismissed the objective dialog";
  EXPECT_EQ(throttle.at("activeInHierarchy"), true);
  EXPECT_EQ(apptest::componentIn(throttle, "Slider").at("value"), 1.0);
  EXPECT_GT(std::stod(speed.at("text").get<std::string>()), 0.0) << "the speed label: " << speed.dump();

  // The throttle at 640x360 (half the 1280x720 layout): x 580..625, from y 72 (full) down to
  // y 281 (empty), top-left origin; its fill runs up to the value.
  Png png(shot);
  ASSERT_TRUE(png.rgb) << "no screenshot at " << shot;
  ASSERT_EQ(png.w, 640);
  ASSERT_EQ(png.h, 360);
  EXPECT_TRUE(png.green(602, 110)) << "the fill reaches the top third";
  EXPECT_TRUE(png.green(602, 250));
}

// --autopilot in the window: it takes the gameplay scene and drives off; P hands it back for
// good (the flag engages each scene's autopilot once, not every frame).
TEST(X11Script, TheAutopilotDrivesTheWindowUntilPTakesItBack) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  const std::string script = apptest::writeScript(R"([
      {"at": 4.0, "print": "#autopilot"},
      {"at": 4.0, "print": "#ui_speed"},
      {"at": 4.2, "key": "P"},
      {"at": 5.0, "print": "#autopilot"}
  ])");
  const auto r = testsupport::runProgram(
      {"xvfb-run", "-a", "-s", "-screen 0 1280x720x24", "env", "-u", "SDL_VIDEODRIVER", "SDL_AUDIODRIVER=dummy", "ALSOFT_DRIVERS=null",
       std::string("LSAN_OPTIONS=suppressions=") + NEXTSTOP_SOURCE_DIR + "/tests/lsan.supp", NEXTSTOP_BINARY, "--scene",
       "GamePlay", "--set-int", "Level=1", "--set-int", "tutorial=1", "--prefs", apptest::tempPath("x11-auto.db"),
       "--autopilot", "--script", script, "--seconds", "5.5", "--size", "640x360"});
  ASSERT_EQ(r.code, 0) << r.err;
  const auto lines = r.outLines();
  ASSERT_EQ(lines.size(), 3u) << r.out;
  EXPECT_EQ(apptest::componentIn(nlohmann::json::parse(lines[0]), "Autopilot").at("engaged"), true);
  EXPECT_GT(std::stod(nlohmann::json::parse(lines[1]).at("text").get<std::string>()), 0.0) << lines[1];
  EXPECT_EQ(apptest::componentIn(nlohmann::json::parse(lines[2]), "Autopilot").at("engaged"), false)
      << "P switched it off and the flag did not take it again";
}

}  // namespace

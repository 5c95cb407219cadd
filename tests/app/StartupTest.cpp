// What a bare start does with a fresh store, on the shipped build.
#include <gtest/gtest.h>

#include <string>

#include "app/RunnerHarness.h"

namespace {

const std::string kAssets = std::string(NEXTSTOP_ASSETS_DIR);

TEST(Startup, ABareStartOpensTheHomeScreenThroughTheStartUpScene) {
  const auto r = apptest::runHeadless({"--assets", kAssets, "--seconds", "0.1"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.report.startScene, "Startup");
  EXPECT_EQ(r.report.endScene, "Home") << "the start-up scene goes on to the build's second";
}

TEST(Startup, GamePlayStartedWithAFreshStorePlaysLevelOne) {
  struct Case {
    std::vector<std::string> sets;
    const char* logged;  // empty: nothing to settle
  };
  const Case cases[] = {
      {{}, "nextstop: \"Level\" = 0 is no level; GamePlay starts level 1"},
      {{"--set-int", "Level=-2147483648"}, "nextstop: \"Level\" = -2147483648 is no level; GamePlay starts level 1"},
      {{"--set-string", "Level=three"}, "nextstop: \"Level\" = 0 is no level; GamePlay starts level 1"},
      {{"--set-int", "Level=1", "--set-int", "SelectedCArs=99"}, "\"SelectedCArs\" = 99 names no train"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logged);
    std::vector<std::string> args{"--assets", kAssets, "--scene", "GamePlay", "--seconds", "1.5", "--dump-prefs", "--script",
                                  apptest::writeScript(R"([{"at": 1.4, "print": "#ui_countdown"}])")};
    args.insert(args.end(), c.sets.begin(), c.sets.end());
    const auto r = apptest::runHeadless(args);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.report.startScene, "GamePlay");
    EXPECT_TRUE(r.logged(c.logged));
    EXPECT_FALSE(r.logged("has no objective group"));
    const auto lines = r.json();
    ASSERT_EQ(lines.size(), 2u) << r.out;
    EXPECT_EQ(lines[0].at("text"), "4 : 58") << "level 1 counts down from 5 minutes";
    EXPECT_EQ(lines[1].at("prefs").at("Level").at("int"), 1);
  }
}

}  // namespace

// What a bare start does with a fresh store, on the shipped build.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/RunnerHarness.h"
#include "app/Startup.h"
#include "engine/core/Log.h"

namespace {

// Starts the game headless and in-process on the shipped assets and judges each run by its report,
// its log and the JSON lines it printed. runHeadless gives every run here a new store path, so no
// run sees what an earlier one saved. The seed test compares runs made by startLevelOne; the last
// test calls the address filter directly, without a run.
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
  // A missing Level and one stored as text both read as 0 and end in the same message. -2147483648
  // is the lowest 32-bit int. The last row keeps Level valid, so only SelectedCArs is out of
  // range.
  const Case cases[] = {
      {{}, "nextstop: \"Level\" = 0 is no level; GamePlay starts level 1"},
      {{"--set-int", "Level=-2147483648"}, "progress: \"Level\" = -2147483648 is outside 0..20; using the default"},
      {{"--set-string", "Level=three"}, "nextstop: \"Level\" = 0 is no level; GamePlay starts level 1"},
      {{"--set-int", "Level=1", "--set-int", "SelectedCArs=99"}, "progress: \"SelectedCArs\" = 99 is outside 0..11; using the default"},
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
    // 300 s less 1.4 s leaves 298.6 s, shown in whole seconds as 4 : 58.
    EXPECT_EQ(lines[0].at("text"), "4 : 58") << "level 1 counts down from 5 minutes";
    // The level settled on is also written back to the store, whatever the row put there.
    EXPECT_EQ(lines[1].at("prefs").at("Level").at("int"), 1);
  }
}

// The passengers shown (one flag per figure) and the store at the end of a short level start.
struct SeededRun {
  std::vector<bool> passengers;
  nlohmann::json prefs;
  std::string seedLine;
};

// Prints each of the five figures at 0.05 s, halfway through the 0.1 s run, and sorts the output
// into a SeededRun. An ASSERT needs a void function, so a failed check here still returns a run,
// perhaps with empty fields.
SeededRun startLevelOne(std::vector<std::string> extra) {
  std::string script = "[";
  for (int i = 0; i < 5; ++i) script += std::string(i ? "," : "") + R"({"at": 0.05, "print": "#passenger)" + std::to_string(i) + "\"}";
  std::vector<std::string> args{"--assets", kAssets, "--scene", "GamePlay", "--seconds", "0.1", "--dump-prefs",
                                "--script", apptest::writeScript(script + "]")};
  args.insert(args.end(), extra.begin(), extra.end());
  const auto r = apptest::runHeadless(args);
  EXPECT_EQ(r.code, 0) << r.err;
  SeededRun run;
  for (const auto& line : r.json()) {
    if (line.contains("prefs")) run.prefs = line.at("prefs");
    else run.passengers.push_back(line.at("activeSelf").get<bool>());
  }
  for (const auto& l : r.log)
    if (l.rfind("seed: ", 0) == 0) run.seedLine = l;
  return run;
}

TEST(Startup, ASeedRepeatsTheRunAndARunWithoutOneLogsItsOwn) {
  const SeededRun a = startLevelOne({"--seed", "7"}), b = startLevelOne({"--seed", "7"});
  ASSERT_EQ(a.passengers.size(), 5u);
  EXPECT_EQ(std::count(a.passengers.begin(), a.passengers.end(), true), 2) << "two of the five figures show";
  EXPECT_EQ(a.passengers, b.passengers);
  EXPECT_EQ(a.prefs, b.prefs);
  EXPECT_EQ(a.seedLine, "seed: 7");

  // Without a seed each run draws and logs one; that seed given back repeats the run.
  std::set<std::string> seeds;
  std::set<std::vector<bool>> choices;
  for (int i = 0; i < 12; ++i) {
    const SeededRun free = startLevelOne({});
    ASSERT_EQ(free.seedLine.rfind("seed: ", 0), 0u) << "no seed line";
    seeds.insert(free.seedLine);
    choices.insert(free.passengers);
    if (i == 0) {
      // The prefix "seed: " is six characters long, so substr(6) leaves just the number.
      EXPECT_EQ(startLevelOne({"--seed", free.seedLine.substr(6)}).passengers, free.passengers);
    }
  }
  EXPECT_GT(seeds.size(), 1u);
  // Two of five figures make ten possible pairs; at even odds, twelve runs would all agree about
  // once in 10^11.
  EXPECT_GT(choices.size(), 1u) << "12 unseeded starts all chose the same passengers";
}

TEST(Startup, OnlyHttpsAddressesOfTheBuildSettingsAreKept) {
  struct Case {
    const char* url;
    bool kept;
  };
  // Besides other schemes, the rejected rows cover a missing colon, an empty host, and white space
  // before, inside or after the address.
  const Case cases[] = {
      {"https://example.org/privacy", true}, {"https://store.example.com/app?id=7", true},
      {"http://example.org/privacy", false}, {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},        {"HTTPS//example.org", false},
      {"https://", false},                   {"https:///path", false},
      {"https://exa mple.org", false},       {"https://example.org/\n", false},
      {" https://example.org", false},       {"ftp://example.org", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    std::string url = c.url;
    // A new capture for each row keeps the count its own: a kept address logs nothing, a rejected
    // one logs a single line naming its setting.
    engine::LogCapture cap;
    app::keepHttpsOnly("storeUrl", url);
    EXPECT_EQ(url, c.kept ? c.url : "");
    EXPECT_EQ(cap.lines().size(), c.kept ? 0u : 1u);
    if (!c.kept) {
      EXPECT_NE(cap.lines()[0].find("storeUrl"), std::string::npos) << cap.lines()[0];
    }
  }
  std::string none;
  app::keepHttpsOnly("privacyPolicyUrl", none);
  EXPECT_EQ(none, "") << "no page set is no fault";
}

}  // namespace

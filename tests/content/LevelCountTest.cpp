// The number of levels is content: a copy of content/ with a 21st level (an eleventh in mode
// 1, on a layout of its own) builds with levelgen, the level screen shows eleven cards in
// mode 1 and ten in mode 0, and level 21 plays to its end with the autopilot. No C++ changes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/ChildProcess.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testsupport::readWholeFile;

json readContent(const fs::path& p) { return json::parse(readWholeFile(p), nullptr, true, /*ignore_comments=*/true); }
void writeContent(const fs::path& p, const json& j) { std::ofstream(p, std::ios::binary) << j.dump(1); }

// The level entry numbered `level` of a file's "levels" list, copied as `as`.
json levelCopy(const json& levels, int level, int as) {
  for (json l : levels)
    if (l.value("level", 0) == level) {
      l["level"] = as;
      return l;
    }
  ADD_FAILURE() << "no level " << level;
  return json::object();
}

class TwentyOneLevels : public ::testing::Test {
 protected:
  // Built once for the three cases; a failure shows in each of them.
  static void SetUpTestSuite() {
    root_ = fs::temp_directory_path() / ("nextstop_levels21_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    fs::copy(fs::path(NEXTSTOP_SOURCE_DIR) / "content", root_ / "content", fs::copy_options::recursive);
    const fs::path gameplay = root_ / "content" / "gameplay";

    json layouts = readContent(gameplay / "layouts.json");
    layouts["levelsPerMode"] = {10, 11};
    layouts["layouts"].push_back({{"path", "Path1"}, {"startNode", 146}, {"minutes", 5}});
    writeContent(gameplay / "layouts.json", layouts);
    // Level 21 drives level 11's route (the same start) with stations of its own names.
    json stations = readContent(gameplay / "stations.json");
    json extra = levelCopy(stations["levels"], 11, 21);
    for (json& stop : extra["stops"]) stop["name"] = stop["name"].get<std::string>() + " North";
    stations["levels"].push_back(extra);
    writeContent(gameplay / "stations.json", stations);
    json trackside = readContent(gameplay / "trackside.json");
    trackside["levels"].push_back(levelCopy(trackside["levels"], 12, 21));  // no crossing
    writeContent(gameplay / "trackside.json", trackside);

    fs::create_directories(root_ / "assets" / "scenes");
    fs::copy_file(fs::path(NEXTSTOP_ASSETS_DIR) / "build.json", root_ / "assets" / "build.json");
    const std::string levelgen = testsupport::toolBinary("levelgen").string();
    gameplayRun_ = testsupport::runProgram(
        {levelgen, gameplay.string(), (root_ / "assets" / "scenes" / "GamePlay.json").string()});
    menusRun_ = testsupport::runProgram(
        {levelgen, "--menus", (root_ / "content").string(), (root_ / "assets" / "scenes").string()});
  }
  static void TearDownTestSuite() { if (!std::getenv("KEEP21")) fs::remove_all(root_); }

  void SetUp() override {
    ASSERT_EQ(gameplayRun_.code, 0) << gameplayRun_.err;
    ASSERT_EQ(menusRun_.code, 0) << menusRun_.err;
  }

  static testsupport::ProgramRun play(std::vector<std::string> args) {
    std::vector<std::string> argv{NEXTSTOP_BINARY, "--headless", "--assets", (root_ / "assets").string(), "--prefs",
                                  (root_ / ("prefs" + std::to_string(runs_++) + ".db")).string()};
    argv.insert(argv.end(), args.begin(), args.end());
    return testsupport::runProgram(argv);
  }

  static fs::path root_;
  static int runs_;
  static testsupport::ProgramRun gameplayRun_, menusRun_;
};

fs::path TwentyOneLevels::root_;
int TwentyOneLevels::runs_ = 0;
testsupport::ProgramRun TwentyOneLevels::gameplayRun_, TwentyOneLevels::menusRun_;

TEST_F(TwentyOneLevels, TheLevelTableHasThem) {
  const json levels = json::parse(readWholeFile(root_ / "assets" / "levels.json"));
  EXPECT_EQ(levels["levelsPerMode"], json({10, 11}));
  EXPECT_EQ(levels["layouts"].size(), 11u);
}

TEST_F(TwentyOneLevels, TheLevelScreenShowsEachModesCards) {
  for (const auto& [mode, cards] : {std::pair{0, 10}, std::pair{1, 11}}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    std::string script = "[";
    for (int n = 1; n <= 11; ++n) script += std::string(n > 1 ? "," : "") + R"({"at": 0.3, "print": "#level)" + std::to_string(n) + "\"}";
    const fs::path file = root_ / ("cards" + std::to_string(mode) + ".json");
    std::ofstream(file) << script << "]";
    // Every level open, so each card is a plain open button.
    const auto r = play({"--scene", "LevelSelection", "--set-int", "mode=" + std::to_string(mode), "--set-int",
                         "unlocking_p_pref=10", "--set-int", "unlocking_c_pref=11", "--seconds", "0.5", "--script",
                         file.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto lines = r.outLines();
    ASSERT_EQ(lines.size(), 11u) << r.out << r.err;
    int shown = 0;
    for (const std::string& line : lines) shown += json::parse(line).value("activeInHierarchy", false) ? 1 : 0;
    EXPECT_EQ(shown, cards);
    EXPECT_EQ(json::parse(lines[10]).value("activeInHierarchy", false), mode == 1);
  }
}

TEST_F(TwentyOneLevels, LevelTwentyOnePlaysToItsEnd) {
  const auto r = play({"--scene", "GamePlay", "--set-int", "Level=21", "--set-int", "mode=1", "--set-int",
                       "SelectedCArs=7", "--set-int", "tutorial=1", "--autopilot", "--dt", "0.05", "--seconds", "400",
                       "--until-scene", "LevelEnd", "--dump-prefs"});
  ASSERT_EQ(r.code, 0) << r.err;
  const auto lines = r.outLines();
  ASSERT_FALSE(lines.empty()) << r.err;
  const json prefs = json::parse(lines.back())["prefs"];
  EXPECT_EQ(prefs["LevelEnd"]["string"], "complete") << lines.back();
  EXPECT_NE(prefs.value("timeUp", json::object()).value("int", 0), 1);
}

}  // namespace

// The level generator as the build runs it: the same content gives the same bytes (and the
// scene the build shipped), and content that breaks a rule stops it with one line naming the
// file and the entry, before anything is written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/ChildProcess.h"

namespace {

namespace fs = std::filesystem;

using testsupport::readWholeFile;

fs::path levelgenBinary() { return testsupport::toolBinary("levelgen"); }
fs::path shippedContent() { return fs::path(NEXTSTOP_SOURCE_DIR) / "content" / "gameplay"; }

class LevelgenTool : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::is_regular_file(levelgenBinary())) GTEST_SKIP() << "levelgen is not built at " << levelgenBinary();
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
      if (c == '/') c = '_';
    dir_ = fs::temp_directory_path() / ("nextstop_levelgen_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "content");
    for (const auto& e : fs::directory_iterator(shippedContent())) fs::copy_file(e.path(), dir_ / "content" / e.path().filename());
  }
  void TearDown() override { fs::remove_all(dir_); }

  testsupport::ProgramRun generate(const fs::path& out) const {
    return testsupport::runProgram({levelgenBinary().string(), (dir_ / "content").string(), out.string()});
  }

  // Replaces the first `from` in one content file; fails the test when the content moved on.
  void edit(const std::string& file, const std::string& from, const std::string& to) const {
    const fs::path p = dir_ / "content" / file;
    std::string text = readWholeFile(p);
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << file << " no longer contains " << from;
    text.replace(at, from.size(), to);
    std::ofstream(p, std::ios::binary) << text;
  }

  fs::path dir_;
};

TEST_F(LevelgenTool, SameContentGivesTheSameBytesAsTheShippedScene) {
  const testsupport::ProgramRun a = generate(dir_ / "a.json");
  const testsupport::ProgramRun b = generate(dir_ / "b.json");
  ASSERT_EQ(a.code, 0) << a.err;
  ASSERT_EQ(b.code, 0) << b.err;
  const std::string first = readWholeFile(dir_ / "a.json");
  EXPECT_FALSE(first.empty());
  EXPECT_TRUE(first == readWholeFile(dir_ / "b.json")) << "two runs on the same content differ";
  EXPECT_TRUE(first == readWholeFile(fs::path(NEXTSTOP_ASSETS_DIR) / "scenes" / "GamePlay.json"))
      << "the built GamePlay.json is not what content/ generates";
}

struct BrokenContent {
  const char* name;
  const char* file;
  const char* from;
  const char* to;
  const char* message;  // the whole line levelgen prints
};

class LevelgenBrokenContent : public LevelgenTool, public ::testing::WithParamInterface<BrokenContent> {};

TEST_P(LevelgenBrokenContent, StopsWithOneLineAndWritesNothing) {
  const BrokenContent& c = GetParam();
  edit(c.file, c.from, c.to);
  const fs::path out = dir_ / "out.json";
  const testsupport::ProgramRun r = generate(out);
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, std::string("levelgen: ") + c.message + "\n");
  EXPECT_FALSE(fs::exists(out));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelgenBrokenContent,
    ::testing::Values(
        BrokenContent{"OpenLoop", "track.json", R"({"straight": 220, "rise": 4})", R"({"straight": 230, "rise": 4})",
                      "track.json: Path1: the segments do not close the loop (end is 10.000000 units from the start)"},
        BrokenContent{"MissingPath", "track.json", R"("name": "Path2")", R"("name": "Path3")",
                      R"(track.json: the paths "Path1" and "Path2" are both needed)"},
        BrokenContent{"MissingKey", "track.json", R"("nodeSpacing": 3.0,)", "", R"(track.json: missing "nodeSpacing")"},
        BrokenContent{"StartNodeDisagreesWithTheGame", "layouts.json", R"("startNode": 146)", R"("startNode": 9999)",
                      "layouts.json: layouts[0]: is Path1 node 9999, the game's table (progress/GameData.h) says "
                      "Path1 node 146"},
        BrokenContent{"PathDisagreesWithTheGame", "layouts.json", R"({"path": "Path1", "startNode": 146})",
                      R"({"path": "Path2", "startNode": 146})",
                      "layouts.json: layouts[0]: is Path2 node 146, the game's table (progress/GameData.h) says "
                      "Path1 node 146"},
        BrokenContent{"StationOffTheStraight", "stations.json", R"("ahead": 250)", R"("ahead": 150)",
                      R"(stations.json: levels[0].stops[0]: "Maple Cross" is not on a straight of Path1)"},
        BrokenContent{"StationsOverlap", "stations.json", R"("ahead": 526)", R"("ahead": 300)",
                      "stations.json: levels[0].stops[1]: is too near the stop before it"},
        BrokenContent{"ControlCharacterInAStationName", "stations.json", R"("name": "Maple Cross")",
                      R"("name": "Maple\u0007Cross")",
                      "stations.json: levels[0].stops[0].name: holds the control character U+0007"},
        BrokenContent{"LineBreakInATrainName", "trains.json", R"("name": "Red Commuter")", R"("name": "Red\nCommuter")",
                      "trains.json: trains[0].name: holds the control character U+000A"},
        BrokenContent{"UnknownStopKind", "stations.json", R"("kind": "pickup")", R"("kind": "express")",
                      "stations.json: levels[0].stops[0].kind: is not pickup, drop or none"},
        // A value of the wrong type is named like any other fault, not thrown out of the parser.
        BrokenContent{"ObstacleNotAFlag", "trackside.json", R"("obstacle": false)", R"("obstacle": "no")",
                      "trackside.json: levels[18].obstacle: not true or false"},
        BrokenContent{"CrossingsNotAList", "trackside.json", R"("crossings": [{"after": 3, "vehicles": ["car"]}]})",
                      R"("crossings": 3})", "trackside.json: levels[18].crossings: not a list"},
        BrokenContent{"ColourTooShort", "passengers.json", R"("skin": [0.93, 0.76, 0.62])", R"("skin": [0.93])",
                      "passengers.json: figures[0].skin: wrong number of values"},
        BrokenContent{"UnknownField", "trains.json", R"("topSpeed")", R"("topSped")",
                      "trains.json: trains[0].topSped: unknown field"},
        BrokenContent{"UnknownTopLevelField", "scenery.json", R"("skybox")", R"("skyBox")",
                      "scenery.json: skyBox: unknown field"},
        BrokenContent{"UnknownCarKind", "trains.json", R"("electric 13")", R"("monorail 13")",
                      R"(trains.json: Red Commuter: unknown car kind "monorail")"},
        // Numbers out of their range: each would hang the generator or build nonsense.
        BrokenContent{"TinyNodeSpacing", "track.json", R"("nodeSpacing": 3.0)", R"("nodeSpacing": 1e-9)",
                      "track.json: nodeSpacing: 1e-09 is outside 0.5 .. 50"},
        BrokenContent{"ZeroNodeSpacing", "track.json", R"("nodeSpacing": 3.0)", R"("nodeSpacing": 0)",
                      "track.json: nodeSpacing: 0 is outside 0.5 .. 50"},
        BrokenContent{"NegativeNodeSpacing", "track.json", R"("nodeSpacing": 3.0)", R"("nodeSpacing": -3)",
                      "track.json: nodeSpacing: -3 is outside 0.5 .. 50"},
        BrokenContent{"TooManyNodes", "track.json", R"({"straight": 220, "rise": 4})",
                      R"({"straight": 10000, "rise": 4}, {"straight": 10000}, {"straight": 10000}, {"straight": 10000},
                         {"straight": 10000}, {"straight": 10000}, {"straight": 10000})",
                      "track.json: paths[0]: 23666 nodes at nodeSpacing 3; at most 20000"},
        BrokenContent{"HugeRadius", "track.json", R"("radius": 60})", R"("radius": 1e308})",
                      "track.json: paths[0].segments[1].radius: 1e+308 is outside 1 .. 10000"},
        BrokenContent{"NumberBeyondADouble", "track.json", R"("nodeSpacing": 3.0)", R"("nodeSpacing": 1e999)",
                      "track.json: [json.exception.out_of_range.406] number overflow parsing '1e999'"},
        BrokenContent{"HundredThousandTrees", "scenery.json", R"("count": 220)", R"("count": 100000)",
                      "scenery.json: trees.count: 100000 is outside 0 .. 5000"},
        BrokenContent{"CountBeyondAnInt", "scenery.json", R"("count": 220)", R"("count": 4294967297)",
                      "scenery.json: trees.count: is too large"},
        BrokenContent{"NegativeCarGap", "trains.json", R"("carGap": 1.2)", R"("carGap": -1)",
                      "trains.json: carGap: -1 is outside 0 .. 20"}),
    [](const auto& info) { return std::string(info.param.name); });

// A name the fonts cannot draw is built, with a warning naming the file and the entry; one they
// can (any script with a font installed) passes without a word.
TEST_F(LevelgenTool, ANameNoFontCanDrawIsWarnedAbout) {
  struct Case {
    const char* name;
    const char* warning;  // empty: none
  } cases[] = {
      {R"(\u0141\u00f3d\u017a)", ""},  // Łódź, as JSON escapes
      {R"(Maple \udbff\udffd)",
       "levelgen: warning: stations.json: levels[0].stops[0].name: \"Maple \xF4\x8F\xBF\xBD\" holds U+10FFFD, "
       "which no installed font can draw\n"},
  };
  std::string from = R"("name": "Maple Cross")";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string to = std::string(R"("name": ")") + c.name + "\"";
    edit("stations.json", from, to);
    from = to;
    const testsupport::ProgramRun r = generate(dir_ / "out.json");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, c.warning);
    EXPECT_TRUE(fs::exists(dir_ / "out.json"));
  }
}

TEST_F(LevelgenTool, UnreadableJsonNamesTheFile) {
  edit("layouts.json", R"("layouts")", R"("layouts)");
  const testsupport::ProgramRun r = generate(dir_ / "out.json");
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err.rfind("levelgen: layouts.json: [json.exception.parse_error", 0), 0u) << r.err;
}

}  // namespace

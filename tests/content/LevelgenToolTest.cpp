// The level generator as the build runs it: the same content gives the same bytes (and the
// scene the build shipped), and content that breaks a rule stops it with one line naming the
// file and the entry, before anything is written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/ChildProcess.h"

namespace {

namespace fs = std::filesystem;

using testsupport::readWholeFile;

fs::path levelgenBinary() { return testsupport::toolBinary("levelgen"); }
// Only read here: SetUp copies it, and the edits go to the copy.
fs::path shippedContent() { return fs::path(NEXTSTOP_SOURCE_DIR) / "content" / "gameplay"; }

// Gives each test a directory of its own with a fresh copy of the gameplay content. A test breaks
// that copy through edit(), runs the tool on it with generate(), then looks at the exit code, the
// error output and the file written. Edits therefore add up inside one test but do not reach the
// next.
class LevelgenTool : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without the tool there is nothing to run, so the test is skipped, not failed, and its body
    // does not start. TearDown still runs, with dir_ empty, and has nothing to remove.
    if (!fs::is_regular_file(levelgenBinary())) GTEST_SKIP() << "levelgen is not built at " << levelgenBinary();
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // A parameterised test's name holds a slash, as in
    // "StopsNamingEachFaultAndWritesNothing/OpenLoop". Left in, it would make a second directory
    // level, and TearDown would remove the inner one and leave the outer one behind.
    for (char& c : name)
      if (c == '/') c = '_';
    // The process id and the test's name keep tests that several processes run side by side out of
    // each other's files.
    dir_ = fs::temp_directory_path() / ("nextstop_levelgen_" + std::to_string(::getpid()) + "_" + name);
    // Process ids come round again, so a run that was cut short may have left this very directory;
    // copy_file would throw on the files still in it.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "content");
    // copy_file takes regular files only: a subdirectory in the shipped content would make it
    // throw here.
    for (const auto& e : fs::directory_iterator(shippedContent())) fs::copy_file(e.path(), dir_ / "content" / e.path().filename());
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the tool as a child process on the copied content. The exit code is left to the caller to
  // judge, since some tests expect a failure.
  testsupport::ProgramRun generate(const fs::path& out) const {
    return testsupport::runProgram({levelgenBinary().string(), (dir_ / "content").string(), out.string()});
  }

  // Replaces the first `from` in one content file; fails the test when the content moved on.
  void edit(const std::string& file, const std::string& from, const std::string& to) const {
    // The file is edited as text, not as parsed JSON, so a case can write what a JSON library
    // would not, such as a key without its closing quote or the number 1e999, and the untouched
    // lines keep the numbers that the messages quote.
    const fs::path p = dir_ / "content" / file;
    std::string text = readWholeFile(p);
    // Only the first match is replaced, so the text has to be long enough to hit the very entry
    // the expected message names.
    const auto at = text.find(from);
    // A failed ASSERT leaves only this function: the calling test runs on with the file unchanged,
    // so one outdated text can show up as several failures.
    ASSERT_NE(at, std::string::npos) << file << " no longer contains " << from;
    text.replace(at, from.size(), to);
    // The temporary stream closes at the end of the statement, so the text is written out before
    // the child process opens the file. A stream still open by then could hold part of it in its
    // buffer.
    std::ofstream(p, std::ios::binary) << text;
  }

  // Outputs go directly in here, beside content/ and not inside it, so a second run in the same
  // test gets the same input as the first.
  fs::path dir_;
};

TEST_F(LevelgenTool, SameContentGivesTheSameBytesAsTheShippedScene) {
  // Each run has its own output file; with one name for both, the second would overwrite the first
  // before the comparison.
  const testsupport::ProgramRun a = generate(dir_ / "a.json");
  const testsupport::ProgramRun b = generate(dir_ / "b.json");
  ASSERT_EQ(a.code, 0) << a.err;
  ASSERT_EQ(b.code, 0) << b.err;
  const std::string first = readWholeFile(dir_ / "a.json");
  // Two empty files would be equal as well and prove nothing.
  EXPECT_FALSE(first.empty());
  // Compared inside EXPECT_TRUE, so a difference prints this short message; EXPECT_EQ would print
  // the scenes themselves.
  EXPECT_TRUE(first == readWholeFile(dir_ / "b.json")) << "two runs on the same content differ";
  // This needs assets built from the present content and tool: after a change to either that
  // alters the scene, the test fails until GamePlay.json is generated anew.
  EXPECT_TRUE(first == readWholeFile(fs::path(NEXTSTOP_ASSETS_DIR) / "scenes" / "GamePlay.json"))
      << "the built GamePlay.json is not what content/ generates";
}

// One edit and the complete error output it must cause. Where one edit breaks several files,
// message holds the further lines with their own prefix: LayoutsShortOfTheLevels raises the second
// mode to 11 levels, so 11 layouts are needed where there are 10, and each level file holds 20
// levels where 10 + 11 = 21 are needed, which makes three lines. An empty "to" deletes the text,
// as MissingKey does.
struct BrokenContent {
  // Becomes the last part of the test's name, so it has to be unique in the table and made of
  // letters, digits and underscores.
  const char* name;
  const char* file;
  const char* from;
  const char* to;
  const char* message;  // all levelgen prints, without the first "levelgen: "
};

// LevelgenTool is already a Test, so the parameter comes from WithParamInterface; TestWithParam
// would bring in a second Test base.
class LevelgenBrokenContent : public LevelgenTool, public ::testing::WithParamInterface<BrokenContent> {};

TEST_P(LevelgenBrokenContent, StopsNamingEachFaultAndWritesNothing) {
  const BrokenContent& c = GetParam();
  edit(c.file, c.from, c.to);
  // SetUp left nothing but content/ in the directory, so this file can exist after the run only if
  // levelgen wrote it.
  const fs::path out = dir_ / "out.json";
  const testsupport::ProgramRun r = generate(out);
  EXPECT_EQ(r.code, 1);
  // The whole output has to match, so an extra fault or a lost one fails the case just as a
  // changed wording does.
  EXPECT_EQ(r.err, std::string("levelgen: ") + c.message + "\n");
  EXPECT_FALSE(fs::exists(out));
}

// Each line as levelgen prints it: the file and the line of the entry, levels and stops
// counted from 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelgenBrokenContent,
    ::testing::Values(
        BrokenContent{"OpenLoop", "track.json", R"({"straight": 220, "rise": 4})", R"({"straight": 230, "rise": 4})",
                      "track.json: Path1: the segments do not close the loop (end is 10.000000 units from the start)"},
        BrokenContent{"MissingPath", "track.json", R"("name": "Path2")", R"("name": "Path3")",
                      R"(track.json: the paths "Path1" and "Path2" are both needed)"},
        BrokenContent{"MissingKey", "track.json", R"("nodeSpacing": 3.0,)", "", R"(track.json: missing "nodeSpacing")"},
        BrokenContent{"LayoutsShortOfTheLevels", "layouts.json", R"("levelsPerMode": [10, 10])",
                      R"("levelsPerMode": [10, 11])",
                      "layouts.json:8: layouts: holds 10 layouts; levelsPerMode needs 11, one per level of the larger "
                      "mode\nlevelgen: stations.json:10: levels: holds 20 levels; layouts.json's levelsPerMode makes 21"
                      "\nlevelgen: trackside.json:18: levels: holds 20 levels; layouts.json's levelsPerMode makes 21"},
        BrokenContent{"LayoutOnNoPath", "layouts.json", R"({"path": "Path1", "startNode": 146,)",
                      R"({"path": "Path3", "startNode": 146,)", R"(layouts.json:9: layouts[0].path: must be "Path1" or "Path2")"},
        BrokenContent{"NoTimeLimit", "layouts.json", R"("minutes": 5})", R"("minutes": 0})",
                      "layouts.json:9: layouts[0].minutes: must lie between 1 and 60"},
        BrokenContent{"StationOffTheStraight", "stations.json", R"("ahead": 250)", R"("ahead": 150)",
                      R"(stations.json:12: level 1, stop 1: "Maple Cross" is not on a straight of Path1: its platform )"
                      R"(is 74 long; the nearest that fit are ahead 42 and ahead 211 (levelgen --where shows them all))"},
        BrokenContent{"StationsOverlap", "stations.json", R"("ahead": 526)", R"("ahead": 300)",
                      "stations.json:13: level 1, stop 2: is too near the stop before it"},
        BrokenContent{"ControlCharacterInAStationName", "stations.json", R"("name": "Maple Cross")",
                      R"("name": "Maple\u0007Cross")",
                      "stations.json:12: level 1, stop 1, name: holds the control character U+0007"},
        BrokenContent{"LineBreakInATrainName", "trains.json", R"("name": "Red Commuter")", R"("name": "Red\nCommuter")",
                      "trains.json:9: trains[0].name: holds the control character U+000A"},
        BrokenContent{"UnknownStopKind", "stations.json", R"("kind": "pickup")", R"("kind": "express")",
                      "stations.json:12: level 1, stop 1, kind: is not pickup, drop or none"},
        // A value of the wrong type is named like any other fault, not thrown out of the parser.
        BrokenContent{"ObstacleNotAFlag", "trackside.json", R"("obstacle": false)", R"("obstacle": "no")",
                      "trackside.json:38: level 19, obstacle: not true or false"},
        BrokenContent{"CrossingsNotAList", "trackside.json", R"("crossings": [{"after": 3, "vehicles": ["car"]}]})",
                      R"("crossings": 3})", "trackside.json:38: level 19, crossings: not a list"},
        BrokenContent{"ColourTooShort", "passengers.json", R"("skin": [0.93, 0.76, 0.62])", R"("skin": [0.93])",
                      "passengers.json:6: figures[0].skin: wrong number of values"},
        BrokenContent{"UnknownField", "trains.json", R"("topSpeed")", R"("topSped")",
                      "trains.json:9: trains[0].topSped: unknown field"},
        BrokenContent{"UnknownCarKind", "trains.json", R"("electric 13")", R"("monorail 13")",
                      R"(trains.json: Red Commuter: unknown car kind "monorail")"},
        // Numbers out of their range: each would hang the generator or build nonsense.
        BrokenContent{"TinyNodeSpacing", "track.json", R"("nodeSpacing": 3.0)", R"("nodeSpacing": 1e-9)",
                      "track.json:5: nodeSpacing: 1e-09 is outside 0.5 .. 50"},
        BrokenContent{"ZeroNodeSpacing", "track.json", R"("nodeSpacing": 3.0)", R"("nodeSpacing": 0)",
                      "track.json:5: nodeSpacing: 0 is outside 0.5 .. 50"},
        BrokenContent{"NegativeNodeSpacing", "track.json", R"("nodeSpacing": 3.0)", R"("nodeSpacing": -3)",
                      "track.json:5: nodeSpacing: -3 is outside 0.5 .. 50"},
        BrokenContent{"TooManyNodes", "track.json", R"({"straight": 220, "rise": 4})",
                      R"({"straight": 10000, "rise": 4}, {"straight": 10000}, {"straight": 10000}, {"straight": 10000},
                         {"straight": 10000}, {"straight": 10000}, {"straight": 10000})",
                      "track.json:7: paths[0]: 23666 nodes at nodeSpacing 3; at most 20000"},
        BrokenContent{"HugeRadius", "track.json", R"("radius": 60})", R"("radius": 1e308})",
                      "track.json:13: paths[0].segments[1].radius: 1e+308 is outside 1 .. 10000"},
        BrokenContent{"NumberBeyondADouble", "track.json", R"("nodeSpacing": 3.0)", R"("nodeSpacing": 1e999)",
                      "track.json: [json.exception.out_of_range.406] number overflow parsing '1e999'"},
        BrokenContent{"HundredThousandTrees", "scenery.json", R"("count": 220)", R"("count": 100000)",
                      "scenery.json:10: trees.count: 100000 is outside 0 .. 5000"},
        BrokenContent{"CountBeyondAnInt", "scenery.json", R"("count": 220)", R"("count": 4294967297)",
                      "scenery.json:10: trees.count: is too large"},
        BrokenContent{"NegativeCarGap", "trains.json", R"("carGap": 1.2)", R"("carGap": -1)",
                      "trains.json:6: carGap: -1 is outside 0 .. 20"}),
    [](const auto& info) { return std::string(info.param.name); });

// A misspelt key that leaves a needed one out is two faults, and both are told.
TEST_F(LevelgenTool, AMisspeltNeededKeyIsUnknownAndMissing) {
  // The one edit sets off two checks: skyBox is no known key, and the needed skybox is no longer
  // there.
  edit("scenery.json", R"("skybox")", R"("skyBox")");
  const testsupport::ProgramRun r = generate(dir_ / "out.json");
  EXPECT_EQ(r.code, 1);
  // The order counts too: first the unknown field with the line it stands on, then the missing
  // key, which has no line to give.
  EXPECT_EQ(r.err, "levelgen: scenery.json:5: skyBox: unknown field\nlevelgen: scenery.json: missing \"skybox\"\n");
}

// Fewer levels in layouts.json than the level files hold: both of them say so.
TEST_F(LevelgenTool, TheLevelFilesAreCountedAgainstTheLevelTable) {
  // The level files must hold the sum of the modes, the layouts only the larger one. Here 9 + 10 =
  // 19 stands against 20 levels in each level file, while the larger mode still needs 10 layouts
  // and finds 10, so layouts.json has no fault of its own to report.
  edit("layouts.json", R"("levelsPerMode": [10, 10])", R"("levelsPerMode": [9, 10])");
  const testsupport::ProgramRun r = generate(dir_ / "out.json");
  EXPECT_EQ(r.code, 1);
  // Both lines come from one run: the wrong count in stations.json must not keep trackside.json
  // from being checked.
  EXPECT_EQ(r.err,
            "levelgen: stations.json:10: levels: holds 20 levels; layouts.json's levelsPerMode makes 19\n"
            "levelgen: trackside.json:18: levels: holds 20 levels; layouts.json's levelsPerMode makes 19\n");
}

// A name the fonts cannot draw is built, with a warning naming the file and the entry; one they
// can (any script with a font installed) passes without a word.
TEST_F(LevelgenTool, ANameNoFontCanDrawIsWarnedAbout) {
  // The name is the text between the quotes in stations.json. Raw strings keep the backslashes, so
  // levelgen's JSON parser turns the escapes into characters. The surrogate pair in the second
  // case gives 0x10000 + (0x3FF << 10) + 0x3FD = U+10FFFD, whose UTF-8 bytes are the F4 8F BF BD
  // of the expected warning.
  struct Case {
    const char* name;
    const char* warning;  // empty: none
  } cases[] = {
      {R"(\u0141\u00f3d\u017a)", ""},  // Łódź, as JSON escapes
      {R"(Maple \udbff\udffd)",
       "levelgen: warning: stations.json: levels[0].stops[0].name: \"Maple \xF4\x8F\xBF\xBD\" holds U+10FFFD, "
       "which no installed font can draw\n"},
  };
  // Holds the name entry as it now stands in the file; it starts with the shipped one.
  std::string from = R"("name": "Maple Cross")";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string to = std::string(R"("name": ")") + c.name + "\"";
    edit("stations.json", from, to);
    // Both cases rewrite the same stop in one copy of the content, so the next edit has to look
    // for what this one wrote.
    from = to;
    const testsupport::ProgramRun r = generate(dir_ / "out.json");
    // A warning leaves the exit code at 0, so only the error output tells the two cases apart.
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, c.warning);
    EXPECT_TRUE(fs::exists(dir_ / "out.json"));
  }
}

TEST_F(LevelgenTool, UnreadableJsonNamesTheFile) {
  // Drops the closing quote of the key, so the file is no longer JSON and parsing fails before its
  // entries can be checked.
  edit("layouts.json", R"("layouts")", R"("layouts)");
  const testsupport::ProgramRun r = generate(dir_ / "out.json");
  EXPECT_EQ(r.code, 1);
  // rfind from position 0 returns 0 only when the output starts with this text. What follows is
  // the JSON library's own description of the spot, which the test leaves open.
  EXPECT_EQ(r.err.rfind("levelgen: layouts.json: [json.exception.parse_error", 0), 0u) << r.err;
}

}  // namespace

namespace {

// Every fault of one run: one broken entry per file and kind of fault, all in one copy of the
// content. levelgen names each with its file, line and entry, writes nothing and removes the
// scene an earlier run left.
struct Fault {
  const char* file;
  // Searched in the file as the earlier rows left it, so no row may change text that a later row
  // looks for.
  const char* from;
  const char* to;
  const char* line;  // as printed, after "levelgen: "
};
// Each row stands for exactly one printed line. A replacement must not add a line break, or the
// line numbers expected further down that file would shift. Renaming "minutes" fits, since it is
// expected to give an unknown field and nothing more; renaming a needed key such as "skybox" would
// add a second line for the missing one.
const Fault kEveryFault[] = {
    {"track.json", R"("heading": 0,)", R"("headng": 0,)", "track.json:10: paths[0].headng: unknown field"},
    {"track.json", R"("nodeSpacing": 3.0)", R"("nodeSpacing": "3")", "track.json:5: nodeSpacing: not a number"},
    {"track.json", R"({"turn": -90, "radius": 80})", R"({"turn": -90, "radius": 1e6})",
     "track.json:29: paths[1].segments[2].radius: 1e+06 is outside 1 .. 10000"},
    {"layouts.json", R"("startNode": 242, "minutes": 4})", R"("startNode": 242, "minute": 4})",
     "layouts.json:11: layouts[2].minute: unknown field"},
    {"layouts.json", R"("startNode": 123,)", R"("startNode": "123",)",
     "layouts.json:12: layouts[3].startNode: not a whole number"},
    {"layouts.json", R"("startNode": 343, "minutes": 8})", R"("startNode": 343, "minutes": 99})",
     "layouts.json:14: layouts[5].minutes: must lie between 1 and 60"},
    {"trains.json", R"("topSpeed": 60)", R"("topSped": 60)", "trains.json:9: trains[0].topSped: unknown field"},
    {"trains.json", R"("topSpeed": 54)", R"("topSpeed": "54")", "trains.json:11: trains[1].topSpeed: not a whole number"},
    {"trains.json", R"("body": [0.10, 0.40, 0.18])", R"("body": [0.10, 4.0, 0.18])",
     "trains.json:13: trains[2].body[1]: 4 is outside 0 .. 1"},
    {"trains.json", R"("Sunrise Railcar")", R"("Sunrise Railcar of the Northern Valley Lines")",
     "trains.json:15: trains[3].name: is 44 characters long; at most 40"},
    {"trains.json", R"("City Metro")", R"("Forest Steam")",
     R"(trains.json:17: trains[4].name: "Forest Steam" names another train too)"},
    {"trains.json", R"("Mountain Goods")", R"("Mountain\u0000Goods")",
     "trains.json:19: trains[5].name: holds the control character U+0000"},
    {"scenery.json", R"("trackClearance": 14)", R"("trackClearance": 14, "fog": 1)", "scenery.json:9: fog: unknown field"},
    {"scenery.json", R"("count": 36)", R"("count": "36")", "scenery.json:11: buildings.count: not a whole number"},
    {"scenery.json", R"("count": 220)", R"("count": 100000)", "scenery.json:10: trees.count: 100000 is outside 0 .. 5000"},
    {"stations.json", R"("kind": "pickup", "side": -1},)", R"("kind": "pickup", "sied": -1},)",
     "stations.json:12: level 1, stop 1, sied: unknown field"},
    {"stations.json", R"("ahead": 430)", R"("ahead": "430")", "stations.json:16: level 2, stop 2, ahead: not a number"},
    {"stations.json", R"("ahead": 300, "kind": "drop", "side": 1)", R"("ahead": 300, "kind": "drop", "side": 0)",
     "stations.json:19: level 3, stop 2, side: is 1 (the +X side of the heading) or -1"},
    {"stations.json", R"("Stonebridge", "ahead": 390)", R"("Stonebridge", "ahead": 260)",
     "stations.json:22: level 4, stop 2: is too near the stop before it"},
    {"stations.json", R"("Church Street")", R"("Westwood")",
     R"(stations.json:26: level 5, stop 2, name: "Westwood" is a stop of this level already)"},
    {"trackside.json", R"({"level": 3})", R"({"level": 3, "lineLimt": 50})",
     "trackside.json:21: level 3, lineLimt: unknown field"},
    {"trackside.json", R"("obstacle": false)", R"("obstacle": "no")", "trackside.json:38: level 19, obstacle: not true or false"},
    {"trackside.json", R"({"level": 2, "crossings")", R"({"level": 2, "lineLimit": 500, "crossings")",
     "trackside.json:20: level 2, lineLimit: 500 is no speed limit: 5 .. 100 (0: none)"},
    {"passengers.json", R"("hairStyle": "short",)", R"("hairstyle": "short",)",
     "passengers.json:8: figures[1].hairstyle: unknown field"},
    {"passengers.json", R"("skin": [0.93, 0.76, 0.62])", R"("skin": "pale")",
     "passengers.json:6: figures[0].skin: wrong number of values"},
    {"passengers.json", R"({"figure": "Chen", "speed": 0.9,)", R"({"figure": "Chen", "speed": 9,)",
     "passengers.json:32: characters[1].speed: a walking speed above 0 and up to 3"},
    {"passengers.json", R"({"name": "Ivo")", R"({"name": "Hana")",
     R"(passengers.json:22: figures[8].name: "Hana" names another figure too)"},
};

TEST_F(LevelgenTool, ReportsEveryFaultOfARunAndRemovesTheStaleScene) {
  // The edits pile up in one copy before the single run, which is what shows that a fault in one
  // file or entry does not hide the others.
  for (const Fault& f : kEveryFault) edit(f.file, f.from, f.to);
  const fs::path out = dir_ / "GamePlay.json";
  // What the old file holds does not matter here, only that it exists before the run.
  std::ofstream(out) << "{}";  // what an earlier run left
  const testsupport::ProgramRun r = generate(out);
  EXPECT_EQ(r.code, 1);
  const auto lines = testsupport::splitLines(r.err);
  // Looks for each line anywhere in the output, so the table need not follow the order in which
  // levelgen checks the files.
  for (const Fault& f : kEveryFault)
    EXPECT_NE(std::find(lines.begin(), lines.end(), std::string("levelgen: ") + f.line), lines.end())
        << "missing: " << f.line;
  // The loop shows that no expected line is missing; the equal count then shows that nothing else
  // was printed, such as a follow-on fault caused by one of the edits.
  EXPECT_EQ(lines.size(), std::size(kEveryFault)) << r.err;
  // A scene from older content left in place could be taken for the result of this failed run.
  EXPECT_FALSE(fs::exists(out)) << "the stale scene is still there";
}

}  // namespace

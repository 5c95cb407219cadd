// End to end: the built nextstop binary on fixture scenes, as tools and bots run it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/RunnerHarness.h"
#include "support/ChildProcess.h"
#include "engine/prefs/PrefsStore.h"

namespace {

using apptest::fixture;
using nlohmann::json;

struct Process {
  int code = -1;
  std::vector<std::string> out;  // stdout lines
  std::string err;
};

Process runBinary(const std::vector<std::string>& args) {
  std::vector<std::string> argv{NEXTSTOP_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  const testsupport::ProgramRun r = testsupport::runProgram(argv);
  return {r.code, r.outLines(), r.err};
}

json componentIn(const json& printed, const std::string& type) { return apptest::componentIn(printed, type); }

TEST(NextstopBinary, PlaysAScriptOnASceneFile) {
  const std::string log = apptest::tempPath("log.txt");
  const auto p = runBinary({"--headless", "--assets", apptest::fixtureAssets(), "--scene", fixture("plain.json"),
                            "--script", fixture("plain-script.json"), "--seconds", "1", "--prefs",
                            apptest::tempPath("prefs.db"), "--set-int", "Level=3", "--set-float", "TotalCoins=500",
                            "--dump-prefs", "--log", log});
  ASSERT_EQ(p.code, 0) << p.err;
  ASSERT_EQ(p.out.size(), 4u) << p.err;

  const json before = json::parse(p.out[0]);
  EXPECT_EQ(before["at"], 0.0);
  EXPECT_EQ(before["scene"], "plain");
  EXPECT_EQ(before["path"], "/Canvas/Throttle");
  EXPECT_EQ(before["position"], json({10.0, 5.0, 0.0}));  // world: the canvas's offset added
  EXPECT_FLOAT_EQ(componentIn(before, "Slider")["value"].get<float>(), 0.25f);

  const json after = json::parse(p.out[1]);
  EXPECT_DOUBLE_EQ(after["at"].get<double>(), 0.5);
  EXPECT_FLOAT_EQ(componentIn(after, "Slider")["value"].get<float>(), 0.75f);

  const json label = json::parse(p.out[2]);
  EXPECT_EQ(label["path"], "#label");
  EXPECT_EQ(label["text"], "Ready");

  EXPECT_EQ(p.out[3], R"({"prefs":{"Level":{"int":3},"TotalCoins":{"float":500.0}}})");

  // The click ran the button's binding; the locked button and the unknown path are reported.
  for (const std::string& text : {testsupport::readWholeFile(log), p.err}) {
    EXPECT_NE(text.find("/Canvas/Banner: Animation has no clip 'Spin'"), std::string::npos) << text;
    EXPECT_NE(text.find("/Canvas/Banner: Animation has no clip 'Dance'"), std::string::npos) << text;
    EXPECT_EQ(text.find("no clip 'Locked'"), std::string::npos) << text;
    EXPECT_NE(text.find("script action [3] click /Canvas/Locked: it is not interactable; not clicked"),
              std::string::npos);
    EXPECT_NE(text.find("script action [8] print /Nowhere: no object matches the path; skipped"), std::string::npos);
  }
}

// stderr shows warnings and errors; --verbose every line (here the note that the run stopped
// at the 60 s limit, an info line). The --log file has it either way.
TEST(NextstopBinary, VerboseShowsEveryLineOnStderr) {
  for (bool verbose : {false, true}) {
    SCOPED_TRACE(verbose ? "--verbose" : "plain");
    const std::string log = apptest::tempPath(verbose ? "verbose.log" : "plain.log");
    std::vector<std::string> args{"--headless", "--assets", apptest::fixtureAssets(), "--scene", fixture("plain.json"),
                                  "--dt", "0.3", "--prefs", apptest::tempPath("verbose.db"), "--log", log};
    if (verbose) args.push_back("--verbose");
    const auto p = runBinary(args);
    ASSERT_EQ(p.code, 0) << p.err;
    const std::string note = "nextstop: stopped at the 60 s limit";
    EXPECT_EQ(p.err.find(note) != std::string::npos, verbose) << p.err;
    EXPECT_NE(testsupport::readWholeFile(log).find(note), std::string::npos);
  }
}

TEST(NextstopBinary, FailuresExitTwoWithOneMessage) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--headless", "--dt", "0"}, "nextstop: --dt needs a number of seconds > 0, not '0'\n"},
      {{"--headless", "--scene", "Nowhere"}, "nextstop: cannot load scene 'Nowhere': "},
      {{"--headless", "--scene", fixture("assets/scenes/Broken.json")}, "nextstop: cannot load scene "},
      {{"--headless", "--scene", fixture("plain.json"), "--script", fixture("plain.json")},
       "nextstop: bad script: "},
      {{"--headless", "--scene", fixture("plain.json"), "--script",
        apptest::writeScript(R"([{"at": 0, "slider": "/A", "value": 1e999}])")},
       "nextstop: bad script: "},
      {{"--headless", "--scene", fixture("plain.json"), "--script",
        apptest::writeScript(
            R"([{"at": 0, "call": "/P", "component": "Button", "method": "click", "arg": 18446744073709551615}])")},
       "nextstop: bad script: "},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--assets", apptest::fixtureAssets(), "--prefs", apptest::tempPath("prefs.db")});
    const auto p = runBinary(args);
    SCOPED_TRACE(c.message);
    EXPECT_EQ(p.code, 2);
    EXPECT_TRUE(p.out.empty());
    EXPECT_EQ(p.err.rfind(c.message, 0), 0u) << p.err;
    EXPECT_EQ(testsupport::splitLines(p.err).size(), 1u) << p.err;
  }
}

// The build folder's binary plays the scenes levelgen wrote beside it, wherever it is started
// from, with no --assets or NEXTSTOP_ASSETS to point there.
TEST(NextstopBinary, FindsTheAssetsBesideItsBinary) {
  const std::string script = apptest::writeScript(R"([{"at": 0.5, "print": "/HomeCanvas"}])");
  const testsupport::ProgramRun r =
      testsupport::runProgram({"env", "-u", "NEXTSTOP_ASSETS", "-C", ::testing::TempDir(), NEXTSTOP_BINARY,
                               "--headless", "--prefs", apptest::tempPath("beside.db"), "--seconds", "1",
                               "--script", script});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("\"scene\":\"Home\""), std::string::npos) << r.out;
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(NEXTSTOP_BINARY).parent_path() / "assets" /
                                               "scenes" / "GamePlay.json"));
}

TEST(NextstopBinary, HelpExitsZero) {
  const auto p = runBinary({"--help"});
  EXPECT_EQ(p.code, 0);
  ASSERT_FALSE(p.out.empty());
  EXPECT_EQ(p.out[0], "nextstop: the Next Stop train game.");
}

TEST(NextstopBinary, AStoreHeldByAnotherInstanceExitsTwo) {
  const std::string path = apptest::tempPath("held.db");
  std::string error;
  auto held = engine::PrefsStore::open(path, error);
  ASSERT_TRUE(held) << error;
  held->setInt("k", 1);
  held->save();
  // The in-memory stand-in store neither keeps its file nor locks it.
  if (!std::filesystem::exists(path))
    GTEST_SKIP() << "the preferences store has no file in this build";
  const auto p = runBinary({"--headless", "--assets", apptest::fixtureAssets(), "--scene", fixture("plain.json"),
                            "--seconds", "0.1", "--prefs", path});
  EXPECT_EQ(p.code, 2);
  EXPECT_EQ(p.err.rfind("nextstop: cannot use the preferences store " + path + ": ", 0), 0u) << p.err;
}

// With fontconfig finding no font at all, a window would show a blank interface: the game says
// so in one line and exits 2 instead. Headless runs draw no text and do not need one.
TEST(NextstopBinary, NoFontExitsTwoWindowedAndHeadlessRunsOn) {
  const std::string conf = apptest::tempPath("no-fonts.conf");
  std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>" << ::testing::TempDir()
                      << "fc-cache</cachedir></fontconfig>\n";
  auto run = [&](std::vector<std::string> args) {
    std::vector<std::string> argv{"env", "FONTCONFIG_FILE=" + conf, NEXTSTOP_BINARY};
    args.insert(args.end(), {"--assets", apptest::fixtureAssets(), "--scene", fixture("plain.json"), "--seconds",
                             "0.2", "--no-ads", "--prefs", apptest::tempPath("nofont.db")});
    argv.insert(argv.end(), args.begin(), args.end());
    return testsupport::runProgram(argv);
  };
  const testsupport::ProgramRun windowed = run({});
  if (windowed.code == 1) GTEST_SKIP() << "no window could open here: " << windowed.err;
  EXPECT_EQ(windowed.code, 2) << windowed.err;
  int fontLines = 0;
  for (const std::string& line : testsupport::splitLines(windowed.err)) fontLines += line.find("font") != std::string::npos;
  EXPECT_EQ(fontLines, 1) << windowed.err;
  EXPECT_NE(windowed.err.find("window: no usable font: "), std::string::npos) << windowed.err;

  const testsupport::ProgramRun headless = run({"--headless"});
  EXPECT_EQ(headless.code, 0) << headless.err;
}

}  // namespace

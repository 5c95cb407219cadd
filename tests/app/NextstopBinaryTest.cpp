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

// Puts the binary's path in front as argv[0], so callers pass only its options, and splits stdout
// into lines because each printed result is one line of JSON.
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
  // Three prints from the script and the preferences dump at the end. This is an ASSERT because
  // the lines are indexed below.
  ASSERT_EQ(p.out.size(), 4u) << p.err;

  const json before = json::parse(p.out[0]);
  EXPECT_EQ(before["at"], 0.0);
  EXPECT_EQ(before["scene"], "plain");
  EXPECT_EQ(before["path"], "/Canvas/Throttle");
  EXPECT_EQ(before["position"], json({10.0, 5.0, 0.0}));  // world: the canvas's offset added
  EXPECT_FLOAT_EQ(componentIn(before, "Slider")["value"].get<float>(), 0.25f);

  const json after = json::parse(p.out[1]);
  EXPECT_DOUBLE_EQ(after["at"].get<double>(), 0.5);
  // The slider stood at 0.25 in the print at 0.0 and reads 0.75 at 0.5, so the script's change
  // took effect between the two prints.
  EXPECT_FLOAT_EQ(componentIn(after, "Slider")["value"].get<float>(), 0.75f);

  const json label = json::parse(p.out[2]);
  EXPECT_EQ(label["path"], "#label");
  EXPECT_EQ(label["text"], "Ready");

  // Compared as text, which also pins the order and the types: 500 given through --set-float is
  // stored and printed as the float 500.0, while Level stays an int.
  EXPECT_EQ(p.out[3], R"({"prefs":{"Level":{"int":3},"TotalCoins":{"float":500.0}}})");

  // The click ran the button's binding; the locked button and the unknown path are reported.
  for (const std::string& text : {testsupport::readWholeFile(log), p.err}) {
    // The missing clips are the evidence: a complaint about 'Spin' or 'Dance' can appear only if
    // something asked the banner to play it. By the same reasoning, no complaint about 'Locked'
    // means that the locked button's binding did not run.
    EXPECT_NE(text.find("/Canvas/Banner: Animation has no clip 'Spin'"), std::string::npos) << text;
    EXPECT_NE(text.find("/Canvas/Banner: Animation has no clip 'Dance'"), std::string::npos) << text;
    EXPECT_EQ(text.find("no clip 'Locked'"), std::string::npos) << text;
    // The number in brackets is the action's place in the script, so a script's writer can find
    // the line that was skipped.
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
    // No --seconds is given, so the 60 s limit ends the run; steps of 0.3 s get there in about 200
    // frames.
    std::vector<std::string> args{"--headless", "--assets", apptest::fixtureAssets(), "--scene", fixture("plain.json"),
                                  "--dt", "0.3", "--prefs", apptest::tempPath("verbose.db"), "--log", log};
    if (verbose) args.push_back("--verbose");
    const auto p = runBinary(args);
    ASSERT_EQ(p.code, 0) << p.err;
    const std::string note = "nextstop: stopped at the 60 s limit";
    // Comparing with the flag checks both ways at once: the note must be on stderr with --verbose
    // and must be missing without it.
    EXPECT_EQ(p.err.find(note) != std::string::npos, verbose) << p.err;
    EXPECT_NE(testsupport::readWholeFile(log).find(note), std::string::npos);
  }
}

TEST(NextstopBinary, FailuresExitTwoWithOneMessage) {
  // The message is matched at the start of stderr, so an entry may stop where the detail begins.
  // Two of the scripts are refused for numbers out of range: 1e999 is too large for a double, and
  // 18446744073709551615 is 2^64 - 1, beyond a signed 64-bit integer.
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
    // Each case also gets the fixture assets and a store path of its own, so that the only thing
    // wrong is what its own arguments say.
    args.insert(args.end(), {"--assets", apptest::fixtureAssets(), "--prefs", apptest::tempPath("prefs.db")});
    const auto p = runBinary(args);
    SCOPED_TRACE(c.message);
    EXPECT_EQ(p.code, 2);
    // Tools read stdout as results, so a failed start must leave it empty.
    EXPECT_TRUE(p.out.empty());
    EXPECT_EQ(p.err.rfind(c.message, 0), 0u) << p.err;
    // Together with the match above, this leaves no room for a second line of follow-up errors.
    EXPECT_EQ(testsupport::splitLines(p.err).size(), 1u) << p.err;
  }
}

// What the start-up refuses before touching anything: no display for the window, no home for
// the store, a --prefs path that is no store (left exactly as it was).
TEST(NextstopBinary, StartsThatCannotWorkExitTwoWithOneLine) {
  // The folder gets something inside it so that the checks at the end can tell both a loss and an
  // addition.
  const std::string folder = apptest::tempPath("folder");
  std::filesystem::create_directories(folder + "/inside");
  const std::string text = apptest::tempPath("notes.txt");
  { std::ofstream(text) << "not a store\n"; }
  struct Case {
    std::vector<std::string> env;  // variables unset
    std::vector<std::string> args;
    // Searched for anywhere in stderr, unlike in the test above, because some of the entries are
    // only the middle or the end of the line.
    std::string message;
  } cases[] = {
      {{"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, {"--prefs", apptest::tempPath("p.db")},
       "nextstop: no display: set DISPLAY or WAYLAND_DISPLAY, or run --headless\n"},
      {{"HOME", "XDG_DATA_HOME"}, {"--headless"},
       "nextstop: no place for the preferences: set HOME or XDG_DATA_HOME, or give --prefs FILE\n"},
      {{}, {"--headless", "--prefs", folder}, "refused " + folder + ": it is a folder, not a store; left as it is\n"},
      {{}, {"--headless", "--prefs", text}, "it is not an SQLite database, not a store; left as it is"},
      {{}, {"--headless", "--prefs", "/dev/null"}, "it is a device, not a store; left as it is"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    std::vector<std::string> argv{"env"};
    // Each name becomes a "-u NAME" pair for env, so the first case runs as env -u DISPLAY -u
    // WAYLAND_DISPLAY -u SDL_VIDEODRIVER, then the binary. A case with no names runs the binary in
    // the unchanged environment.
    for (const std::string& v : c.env) argv.insert(argv.end(), {"-u", v});
    argv.push_back(NEXTSTOP_BINARY);
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    argv.insert(argv.end(), {"--assets", apptest::fixtureAssets(), "--seconds", "0.1"});
    const testsupport::ProgramRun p = testsupport::runProgram(argv);
    EXPECT_EQ(p.code, 2);
    EXPECT_NE(p.err.find(c.message), std::string::npos) << p.err;
    EXPECT_EQ(testsupport::splitLines(p.err).size(), 1u) << p.err;
  }
  EXPECT_TRUE(std::filesystem::is_directory(folder + "/inside"));
  // A default directory_iterator is the end, so this counts the entries; the one expected is
  // "inside".
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << "nothing added to the folder";
  std::ifstream in(text);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "not a store");
  // A refused path must not gain a lock file beside it either.
  EXPECT_FALSE(std::filesystem::exists(text + ".lock"));
}

// The build folder's binary plays the scenes levelgen wrote beside it, wherever it is started
// from, with no --assets or NEXTSTOP_ASSETS to point there.
TEST(NextstopBinary, FindsTheAssetsBesideItsBinary) {
  // Printing an object of the Home scene shows that a real scene was loaded, not merely that the
  // binary started.
  const std::string script = apptest::writeScript(R"([{"at": 0.5, "print": "/HomeCanvas"}])");
  const testsupport::ProgramRun r =
      testsupport::runProgram({"env", "-u", "NEXTSTOP_ASSETS", "-C", ::testing::TempDir(), NEXTSTOP_BINARY,
                               "--headless", "--prefs", apptest::tempPath("beside.db"), "--seconds", "1",
                               "--script", script});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("\"scene\":\"Home\""), std::string::npos) << r.out;
  // Checks the place itself: the assets folder stands next to the binary, where levelgen's output
  // is expected.
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(NEXTSTOP_BINARY).parent_path() / "assets" /
                                               "scenes" / "GamePlay.json"));
}

// A headless run draws its screenshots offscreen: at any moment of a script and at the end,
// each a PNG of the --size asked for, with no display.
TEST(NextstopBinary, HeadlessScreenshotsNeedNoDisplay) {
  const std::string early = apptest::tempPath("early.png"), late = apptest::tempPath("late.png");
  // The file name is pasted into the JSON unescaped, so the path must hold no quotes or
  // backslashes. The first picture is taken at 0.5 s, before the throttle opens at 0.6 s, and the
  // last at the end of the 8 s run.
  const std::string script = apptest::writeScript(R"([{"at": 0.5, "screenshot": ")" + early + R"("},
      {"at": 0.6, "slider": "/Ui_canvas/ThrottleSlider", "value": 1}])");
  const testsupport::ProgramRun r = testsupport::runProgram(
      {"env", "-u", "DISPLAY", "-u", "SDL_VIDEODRIVER", NEXTSTOP_BINARY, "--headless", "--scene", "GamePlay",
       "--set-int", "Level=3", "--set-int", "tutorial=1", "--prefs", apptest::tempPath("shots.db"), "--size", "640x360",
       "--seconds", "8", "--script", script, "--screenshot", late});
  ASSERT_EQ(r.code, 0) << r.err;
  for (const std::string& file : {early, late}) {
    SCOPED_TRACE(file);
    const std::string png = testsupport::readWholeFile(file);
    // The height is read from bytes 20 to 23, so a shorter file would be read past its end; the
    // ASSERT stops before that.
    ASSERT_GT(png.size(), 24u) << r.err;
    // Byte 0 of a PNG is not a letter; the name stands in bytes 1 to 3.
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // Reads a big-endian 32-bit number. The step through uint8_t matters where char is signed: 640
    // is stored as 00 00 02 80, and 0x80 widened as a negative char would fill the upper bits with
    // ones. Read properly it is 2 * 256 + 128 = 640.
    auto be32 = [&](std::size_t at) {
      return (std::uint32_t(std::uint8_t(png[at])) << 24) | (std::uint32_t(std::uint8_t(png[at + 1])) << 16) |
             (std::uint32_t(std::uint8_t(png[at + 2])) << 8) | std::uint32_t(std::uint8_t(png[at + 3]));
    };
    EXPECT_EQ(be32(16), 640u);  // IHDR width, height
    EXPECT_EQ(be32(20), 360u);
    EXPECT_GT(png.size(), 20000u) << "a picture of the level is no plain fill";
  }
  EXPECT_NE(testsupport::readWholeFile(early), testsupport::readWholeFile(late)) << "the train moved in between";
}

TEST(NextstopBinary, HelpExitsZero) {
  const auto p = runBinary({"--help"});
  EXPECT_EQ(p.code, 0);
  // Stops here on empty output, since out[0] would not exist.
  ASSERT_FALSE(p.out.empty());
  EXPECT_EQ(p.out[0], "nextstop: the Next Stop train game.");
}

TEST(NextstopBinary, AStoreHeldByAnotherInstanceExitsTwo) {
  const std::string path = apptest::tempPath("held.db");
  std::string error;
  // Stays open in this process until the test ends, so the child meets a store that is in use.
  auto held = engine::PrefsStore::open(path, error);
  ASSERT_TRUE(held) << error;
  // Writing a value and saving it makes a store that keeps a file create it, which the check below
  // depends on.
  held->setInt("k", 1);
  held->save();
  // The in-memory stand-in store neither keeps its file nor locks it.
  if (!std::filesystem::exists(path))
    GTEST_SKIP() << "the preferences store has no file in this build";
  const auto p = runBinary({"--headless", "--assets", apptest::fixtureAssets(), "--scene", fixture("plain.json"),
                            "--seconds", "0.1", "--prefs", path});
  EXPECT_EQ(p.code, 2);
  // Only the beginning is fixed; the reason after the colon is left open.
  EXPECT_EQ(p.err.rfind("nextstop: cannot use the preferences store " + path + ": ", 0), 0u) << p.err;
}

// With fontconfig finding no font at all, a window would show a blank interface: the game says
// so in one line and exits 2 instead. Headless runs draw no text and do not need one.
TEST(NextstopBinary, NoFontExitsTwoWindowedAndHeadlessRunsOn) {
  // The configuration names a cache folder but no font folder, so fontconfig has nowhere to look
  // for fonts.
  const std::string conf = apptest::tempPath("no-fonts.conf");
  std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>" << ::testing::TempDir()
                      << "fc-cache</cachedir></fontconfig>\n";
  // Runs the binary with that configuration set for the child alone. The caller's options come
  // first and the shared ones are added after them, so the windowed and the headless run differ
  // only in --headless.
  auto run = [&](std::vector<std::string> args) {
    std::vector<std::string> argv{"env", "FONTCONFIG_FILE=" + conf, NEXTSTOP_BINARY};
    args.insert(args.end(), {"--assets", apptest::fixtureAssets(), "--scene", fixture("plain.json"), "--seconds",
                             "0.2", "--no-ads", "--prefs", apptest::tempPath("nofont.db")});
    argv.insert(argv.end(), args.begin(), args.end());
    return testsupport::runProgram(argv);
  };
  const testsupport::ProgramRun windowed = run({});
  // Exit code 1 is taken to mean that no window could be opened, in which case the font check
  // cannot be tried; a missing font has to give 2.
  if (windowed.code == 1) GTEST_SKIP() << "no window could open here: " << windowed.err;
  EXPECT_EQ(windowed.code, 2) << windowed.err;
  // Counts the lines that mention a font: exactly one is wanted, so neither silence nor a repeated
  // complaint passes. Other lines on stderr are allowed.
  int fontLines = 0;
  for (const std::string& line : testsupport::splitLines(windowed.err)) fontLines += line.find("font") != std::string::npos;
  EXPECT_EQ(fontLines, 1) << windowed.err;
  EXPECT_NE(windowed.err.find("window: no usable font: "), std::string::npos) << windowed.err;

  const testsupport::ProgramRun headless = run({"--headless"});
  EXPECT_EQ(headless.code, 0) << headless.err;
}

}  // namespace

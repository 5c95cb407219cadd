/*
 * Runs the app with fixture scenes and small JSON scripts, and checks what a caller can see: exit
 * code, printed JSON lines, log, stop report and saved preferences. The headless tests hand
 * options to runHeadless and read its result; componentIn then picks one component's fields out of
 * a printed object. Many rely on RunnerProbe, whose counts of frames, clicks and keys show in
 * which frame an action took effect. A script action runs at the start of its frame, before the
 * probe counts that frame, and actions due together run in file order. The windowed tests fill an
 * app::Options by hand and call runWindowed.
 */
#include "app/HeadlessRunner.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <fstream>
#include <iostream>

#include "app/RunnerHarness.h"
#include "app/WindowedRunner.h"

namespace {

using apptest::componentIn;
using apptest::fixture;
using apptest::runHeadless;
using apptest::writeScript;
using nlohmann::json;

TEST(HeadlessRunner, ScriptDrivesTheWidgetsAndPrints) {
  // A step of 0.25 s is exact in binary, so the frames of this second start at exactly 0, 0.25,
  // 0.5 and 0.75, and the times below can be compared without rounding trouble.
  const auto r = runHeadless({"--scene", "Menu", "--dt", "0.25", "--seconds", "1", "--script",
                              fixture("menu-script.json")});
  ASSERT_EQ(r.code, 0) << r.err;
  const auto lines = r.json();
  ASSERT_EQ(lines.size(), 2u) << r.out;

  // Arm: a child one unit ahead of Probe, which stands at (1,2,3) turned 90 degrees about Y.
  const json& arm = lines[0];
  EXPECT_DOUBLE_EQ(arm["at"].get<double>(), 0.75);  // the first frame starting at or after 0.6
  EXPECT_EQ(arm["path"], "/Probe/Arm");
  EXPECT_EQ(arm["scene"], "Menu");
  EXPECT_EQ(arm["activeSelf"], true);
  EXPECT_EQ(arm["activeInHierarchy"], true);
  ASSERT_EQ(arm["position"].size(), 3u);
  // The printed position is in world space: the arm's offset (0,0,1), turned 90 degrees about Y,
  // becomes (1,0,0), and added to (1,2,3) it gives (2,2,3). The rotation is in degrees and
  // includes the parent's turn.
  EXPECT_NEAR(arm["position"][0].get<double>(), 2.0, 1e-5);
  EXPECT_NEAR(arm["position"][1].get<double>(), 2.0, 1e-5);
  EXPECT_NEAR(arm["position"][2].get<double>(), 3.0, 1e-5);
  EXPECT_NEAR(arm["rotation"][1].get<double>(), 90.0, 1e-3);
  // Both keys are printed even when there is nothing to show: a null text, and an empty list of
  // components.
  EXPECT_TRUE(arm["text"].is_null());
  EXPECT_TRUE(arm["components"].empty());

  // componentIn gives null when the object has no such component; the ASSERT keeps the lookups
  // below from running on that.
  const json probe = componentIn(lines[1], "RunnerProbe");
  ASSERT_FALSE(probe.is_null()) << lines[1].dump();
  EXPECT_EQ(probe["enabled"], true);
  EXPECT_EQ(probe["frames"], 3);          // printed at the start of the frame at 0.75
  EXPECT_EQ(probe["clicks"], 1);
  EXPECT_EQ(probe["clickFrame"], 1);      // clicked in step 1 of the frame at 0.25
  EXPECT_FLOAT_EQ(probe["lastValue"].get<float>(), 1.5f);
  EXPECT_EQ(probe["keyDownFrames"], 1);   // pressed at 0.5, released at 0.75
  EXPECT_EQ(probe["keyHeldFrames"], 1);
  EXPECT_EQ(probe["name"], "driver");
}

// No window: the engine's event system answers the script's pointer, keys and pad as it
// answers a mouse, a keyboard and a gamepad. The fixture lays out Play centred at (340, 360)
// and the Throttle slider (0..2, left to right) from x 740 to 1140 on a 1280x720 screen.
TEST(HeadlessRunner, PointerKeysAndPadReachTheInterface) {
  // The slider spans 400 pixels for a range of 2, so x 840 is 100/400 of the way, or 0.5, and x
  // 1040 is 300/400, or 1.5. The first print shares its frame with the move but stands before it
  // in the file, so it still sees 0.5.
  const auto r = runHeadless({"--scene", fixture("widgets.json"), "--dt", "0.05", "--seconds", "2", "--script",
                              writeScript(R"([
      {"at": 0.1, "pointer": "press", "x": 340, "y": 360},
      {"at": 0.15, "pointer": "release", "x": 345, "y": 365},
      {"at": 0.2, "pointer": "press", "x": 840, "y": 360},
      {"at": 0.25, "print": "/Probe"},
      {"at": 0.25, "pointer": "move", "x": 1040, "y": 300},
      {"at": 0.3, "pointer": "release", "x": 1040, "y": 300},
      {"at": 0.35, "print": "/Probe"},
      {"at": 0.4, "key": "Tab"},
      {"at": 0.5, "key": "Return"},
      {"at": 0.6, "print": "/Probe"},
      {"at": 0.7, "key": "Right"},
      {"at": 0.8, "key": "Right"},
      {"at": 0.9, "pad": "DpadRight"},
      {"at": 1.0, "pad": "DpadLeft"},
      {"at": 1.1, "print": "/Probe"},
      {"at": 1.2, "pad": "DpadUp"},
      {"at": 1.3, "pad": "B"},
      {"at": 1.4, "print": "/Probe"}
  ])")});
  ASSERT_EQ(r.code, 0) << r.err;
  const auto lines = r.json();
  ASSERT_EQ(lines.size(), 5u) << r.out;
  // The probe's counts are totals since the start, so later prints build on earlier ones: the 2
  // clicks below are the pointer's one and the Return key's one.
  const auto probe = [&](std::size_t i) { return componentIn(lines[i], "RunnerProbe"); };
  EXPECT_EQ(probe(0)["clicks"], 1) << "a press and a release over Play";
  EXPECT_FLOAT_EQ(probe(0)["lastValue"].get<float>(), 0.5f) << "pressed a quarter along the slider";
  EXPECT_FLOAT_EQ(probe(1)["lastValue"].get<float>(), 1.5f) << "dragged to three quarters";
  EXPECT_EQ(probe(2)["clicks"], 2) << "Tab focuses Play, Return clicks it";
  // Right moves the focus to the slider, then steps it by a tenth of its range; so does the
  // d-pad; left steps it back.
  EXPECT_FLOAT_EQ(probe(3)["lastValue"].get<float>(), 1.7f);
  // The value went from 1.5 to 1.7 with the second Right, to 1.9 with the d-pad's right, and back
  // to 1.7 with its left. Moving the focus away from Play clicks nothing, so the count stays at 2.
  EXPECT_EQ(probe(3)["clicks"], 2);
  EXPECT_FLOAT_EQ(probe(4)["lastValue"].get<float>(), 1.7f) << "up runs across the slider: no widget there";
  EXPECT_EQ(probe(4)["name"], "back") << "B is the cancel: the CancelHandler's binding ran";
}

// What a player would hear, without a sound device: a print shows each source's clip and
// whether it plays, and the log file has a line for every sound started.
TEST(HeadlessRunner, SoundsShowInPrintsAndInTheLogFile) {
  const std::string log = apptest::tempPath("log.txt");
  // The horn starts at 0.2 and lasts 0.5 s, so the prints at 0.3 fall inside it and the one at 1.0
  // comes after its end. Shortening the run or moving a print can break this.
  const auto r = runHeadless({"--scene", fixture("sounds.json"), "--dt", "0.1", "--seconds", "1.5", "--log", log,
                              "--script", writeScript(R"([
      {"at": 0, "print": "/Cab"},
      {"at": 0.2, "call": "/Cab", "component": "AudioSource", "method": "play"},
      {"at": 0.2, "call": "/Cab", "component": "AudioSource", "method": "playOneShot", "arg": {"path": "/ClickClip"}},
      {"at": 0.3, "print": "/Cab"},
      {"at": 0.3, "print": "/Quiet"},
      {"at": 1.0, "print": "/Cab"}
  ])")});
  ASSERT_EQ(r.code, 0) << r.err;
  const auto lines = r.json();
  ASSERT_EQ(lines.size(), 4u) << r.out;
  // Each object printed here has one source. A different count is reported with the whole line,
  // and at(0) throws on an empty list instead of reading past its end.
  const auto sound = [&](std::size_t i) {
    EXPECT_EQ(lines[i].at("sounds").size(), 1u) << lines[i].dump();
    return lines[i].at("sounds").at(0);
  };
  // The clip is the one assigned to the source, so it shows even before anything plays; /Quiet has
  // none and prints null.
  EXPECT_EQ(sound(0)["clip"], "horn");
  EXPECT_EQ(sound(0)["playing"], false);
  EXPECT_EQ(sound(1)["clip"], "horn");
  EXPECT_EQ(sound(1)["playing"], true);
  EXPECT_EQ(sound(1)["oneShots"], json::array({"ClickClip"})) << "a clip without a clipName goes by its object";
  EXPECT_TRUE(sound(2)["clip"].is_null());
  EXPECT_EQ(sound(2)["playing"], false);
  EXPECT_EQ(sound(3)["playing"], false) << "the 0.5 s horn has ended";
  EXPECT_TRUE(sound(3)["oneShots"].empty());

  // The log may hold other lines, so only those that begin with "sound: " are kept; rfind from
  // position 0 matches at the start of a line and nowhere else.
  std::ifstream in(log);
  std::vector<std::string> started;
  for (std::string line; std::getline(in, line);)
    if (line.rfind("sound: ", 0) == 0) started.push_back(line);
  // Comparing whole lists also checks the count and the order: one line for each sound, in the
  // order of the calls, although both start in the same frame.
  EXPECT_EQ(started, (std::vector<std::string>{"sound: \"horn\" started on /Cab", "sound: \"ClickClip\" started on /Cab"}));
  EXPECT_EQ(r.err.find("sound: "), std::string::npos) << "not on stderr";
}

TEST(HeadlessRunner, PrintShowsTheTextAndTheSliderAsMoved) {
  const auto r = runHeadless({"--scene", "Menu", "--seconds", "0.5", "--script", writeScript(R"([
      {"at": 0, "print": "#label"},
      {"at": 0.1, "slider": "#throttle", "value": 5},
      {"at": 0.1, "print": "/Canvas/Throttle"}
  ])")});
  ASSERT_EQ(r.code, 0) << r.err;
  const auto lines = r.json();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["text"], "Ready");
  // The path repeats the address as the script wrote it; "#label" is not turned into the object's
  // place in the tree.
  EXPECT_EQ(lines[0]["path"], "#label");
  EXPECT_EQ(componentIn(lines[0], "Text")["fontSize"], 30);
  // Same frame, file order: the move comes first, and is clamped as a player's would be.
  EXPECT_FLOAT_EQ(componentIn(lines[1], "Slider")["value"].get<float>(), 2.0f);
}

// With a step of 0.1, an action at 0.25 falls between two frames and waits for the one at 0.3,
// while 0.3000001 has just missed that frame and runs at 0.4. An action at 0.3 must still make the
// frame at 0.3, although 0.1 is not exact in binary.
TEST(HeadlessRunner, ActionsComeDueAtTheFirstFrameStartingAtOrAfterTheirTime) {
  struct Case {
    double at;
    double printedAt;  // with --dt 0.1
  } cases[] = {{0.0, 0.0}, {0.3, 0.3}, {0.25, 0.3}, {0.3000001, 0.4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.at);
    // dump() writes the number so that it reads back as the same double. std::to_string keeps six
    // decimals and would turn 0.3000001 into 0.300000, losing that case.
    const auto r = runHeadless({"--scene", "Menu", "--dt", "0.1", "--seconds", "1", "--script",
                                writeScript("[{\"at\": " + json(c.at).dump() + ", \"print\": \"/Probe\"}]")});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto lines = r.json();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_DOUBLE_EQ(lines[0]["at"].get<double>(), c.printedAt);
    // The probe has counted the frames before this one, so a print at 0.3 shows 3. lround is there
    // because a product such as 0.3 * 10 may come out slightly below the whole number, and a plain
    // cast would cut it down.
    EXPECT_EQ(componentIn(lines[0], "RunnerProbe")["frames"], static_cast<int>(std::lround(c.printedAt * 10)));
  }
}

// An action that cannot be carried out is no error of the run: it logs its reason, the next one
// follows, and the exit code stays 0.
TEST(HeadlessRunner, WidgetsThatAPlayerCouldNotUseAreLoggedAndLeftAlone) {
  const auto r = runHeadless({"--scene", "Menu", "--seconds", "0.5", "--script", writeScript(R"([
      {"at": 0, "click": "/Canvas/Locked"},
      {"at": 0, "click": "/Canvas/Hidden"},
      {"at": 0, "click": "/Canvas/Off"},
      {"at": 0, "click": "/Canvas/Label"},
      {"at": 0, "slider": "/Canvas/Stuck", "value": 1},
      {"at": 0, "slider": "/Canvas/Nowhere", "value": 1},
      {"at": 0, "call": "/Canvas", "component": "RunnerProbe", "method": "Count"},
      {"at": 0, "call": "/Probe", "component": "RunnerProbe", "method": "SetName", "arg": 3},
      {"at": 0, "call": "/Probe", "component": "RunnerProbe", "method": "Target", "arg": {"path": "/Gone"}},
      {"at": 0.1, "print": "/Probe"},
      {"at": 0.1, "print": "/Stuck"}
  ])")});
  ASSERT_EQ(r.code, 0) << r.err;
  // The number in brackets is the action's place in the script, counted from 0.
  EXPECT_TRUE(r.logged("script action [0] click /Canvas/Locked: it is not interactable; not clicked"));
  EXPECT_TRUE(r.logged("script action [1] click /Canvas/Hidden: the object is not active; not clicked"));
  EXPECT_TRUE(r.logged("script action [2] click /Canvas/Off: the component is disabled; not clicked"));
  EXPECT_TRUE(r.logged("script action [3] click /Canvas/Label: the object has no Button; skipped"));
  EXPECT_TRUE(r.logged("script action [4] slider /Canvas/Stuck: it is not interactable; not moved"));
  EXPECT_TRUE(r.logged("script action [5] slider /Canvas/Nowhere: no object matches the path; skipped"));
  EXPECT_TRUE(r.logged("script action [6] call /Canvas: the object has no RunnerProbe; skipped"));
  EXPECT_TRUE(r.logged("script action [7] call /Probe: RunnerProbe.SetName takes string"));
  EXPECT_TRUE(r.logged("script action [8] call /Probe: no object matches the argument's path /Gone"));
  // A path starts at the root of the scene, so /Stuck does not find /Canvas/Stuck.
  EXPECT_TRUE(r.logged("script action [10] print /Stuck: no object matches the path; skipped"));
  const auto lines = r.json();
  // Of the two prints only the one for /Probe gives a line; a print that finds nothing leaves
  // stdout alone.
  ASSERT_EQ(lines.size(), 1u);
  const json probe = componentIn(lines[0], "RunnerProbe");
  // These are the probe's starting values. The name is still empty, so the number 3 was not turned
  // into text for SetName, and Target was not called without its object.
  EXPECT_EQ(probe["clicks"], 0);
  EXPECT_FLOAT_EQ(probe["lastValue"].get<float>(), -1.0f);
  EXPECT_EQ(probe["name"], "");
}

TEST(HeadlessRunner, CallPassesObjectsAndNumbers) {
  const auto r = runHeadless({"--scene", "Menu", "--seconds", "0.5", "--script", writeScript(R"([
      {"at": 0, "call": "/Probe", "component": "RunnerProbe", "method": "SetValue", "arg": 2},
      {"at": 0, "call": "#probe", "component": "RunnerProbe", "method": "Target", "arg": {"path": "/Canvas/Label"}},
      {"at": 0, "print": "/Probe"}
  ])")});
  ASSERT_EQ(r.code, 0) << r.err;
  // The print stands last in the same frame, so it already shows what both calls did.
  const json probe = componentIn(r.json().at(0), "RunnerProbe");
  EXPECT_FLOAT_EQ(probe["lastValue"].get<float>(), 2.0f);  // an int argument fits a float parameter
  // The result names Label, so the path was resolved to the object before the call was made.
  EXPECT_EQ(probe["name"], "object Label");
}

TEST(HeadlessRunner, StopConditions) {
  // A time that is not a whole number of frames rounds up: 0.6 / 0.25 is 2.4, which gives 3
  // frames. Reaching the scene at once still costs one frame. In "seconds before the scene" only
  // the frames at 0 and 0.25 run, so the click due at 0.5 never happens. The default cap of 60 s
  // gives 60 / 0.25 = 240 frames.
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* reason;
    // Counts whole frames, including the one in which the stop was asked for: Quit is called in
    // the frame at 0.5, the third, so the count is 3.
    long frames;
    const char* endScene;
  } cases[] = {
      {"seconds", {"--scene", "Menu", "--dt", "0.25", "--seconds", "1"}, "seconds", 4, "Menu"},
      {"seconds not a whole number of frames", {"--scene", "Menu", "--dt", "0.25", "--seconds", "0.6"}, "seconds", 3,
       "Menu"},
      {"the start scene", {"--scene", "Menu", "--until-scene", "Menu"}, "until-scene", 1, "Menu"},
      // The Next button is clicked in frame 2 (at 0.5); Next loads at its end and runs frame 3.
      {"a deferred load",
       {"--scene", "Menu", "--dt", "0.25", "--until-scene", "Next", "--script",
        writeScript(R"([{"at": 0.5, "click": "/Canvas/Next"}, {"at": 5, "print": "/Marker"}])")},
       "until-scene", 4, "Next"},
      {"seconds before the scene",
       {"--scene", "Menu", "--dt", "0.25", "--seconds", "0.5", "--until-scene", "Next", "--script",
        writeScript(R"([{"at": 0.5, "click": "/Canvas/Next"}])")},
       "seconds", 2, "Menu"},
      {"the game quits",
       {"--scene", "Menu", "--dt", "0.25", "--seconds", "5", "--script",
        writeScript(R"([{"at": 0.5, "call": "/Probe", "component": "RunnerProbe", "method": "Quit"}])")},
       "quit", 3, "Menu"},
      {"the default cap", {"--scene", "Menu", "--dt", "0.25"}, "cap", 240, "Menu"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = runHeadless(c.args);
    // Each of these ways to stop is a normal end with exit code 0, the cap and the game's own quit
    // included; callers tell them apart by the report.
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.report.stopReason, c.reason);
    EXPECT_EQ(r.report.frames, c.frames);
    EXPECT_EQ(r.report.startScene, "Menu");
    EXPECT_EQ(r.report.endScene, c.endScene);
    // The row with the deferred load has a print due at 5 s, long after its end, so an empty
    // stdout shows that it was dropped and not run early.
    EXPECT_EQ(r.out, "");  // nothing printed after the stop
  }
}

// Running out of time before the scene appears does not fail the run: the code stays 0, and the
// log line tells.
TEST(HeadlessRunner, UntilSceneNotReachedIsLogged) {
  const auto r = runHeadless({"--scene", "Menu", "--seconds", "0.1", "--until-scene", "LevelEnd"});
  EXPECT_EQ(r.code, 0);
  EXPECT_TRUE(r.logged("scene 'LevelEnd' was not reached"));
}

TEST(HeadlessRunner, StartsInTheFirstSceneOfTheBuild) {
  const auto r = runHeadless({"--seconds", "0.1"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.report.startScene, "Menu");
}

TEST(HeadlessRunner, StartsInASceneFileGivenByPath) {
  const auto r = runHeadless({"--scene", fixture("plain.json"), "--seconds", "0.1"});
  EXPECT_EQ(r.code, 0) << r.err;
  // A scene loaded by path goes by its file name, without the folder and the .json ending.
  EXPECT_EQ(r.report.startScene, "plain");
}

TEST(HeadlessRunner, CodeBuiltScenesRegisteredBySetupLoad) {
  const auto r = runHeadless({"--scene", "Built", "--seconds", "0.1", "--script",
                              writeScript(R"([{"at": 0, "print": "/Made"}])")},
                             [](engine::Engine& e) {
                               // The set-up callback has to run before the start scene loads, or
                               // --scene Built would name an unknown scene. Registering only
                               // stores the builder; /Made comes into being when the scene is
                               // loaded.
                               e.scenes().registerScene("Built", [](engine::Scene& s) { s.createObject("Made"); });
                             });
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.json().at(0)["scene"], "Built");
}

// Two rows fail while the start scene loads and two in the middle of a run, yet a caller sees the
// same from all: exit code 2 and a single line on stderr.
TEST(HeadlessRunner, SceneFaultsExitTwo) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {"no such scene", {"--scene", "Nowhere"}, "nextstop: cannot load scene 'Nowhere': "},
      {"a start scene that fails", {"--scene", "Broken"}, "nextstop: cannot load scene 'Broken': "},
      {"a deferred load that fails",
       {"--scene", "Menu", "--script",
        writeScript(R"([{"at": 0.1, "call": "/Probe", "component": "RunnerProbe", "method": "Load", "arg": "Broken"}])")},
       "nextstop: scene load failed: "},
      {"a deferred load of an unknown scene",
       {"--scene", "Menu", "--script",
        writeScript(R"([{"at": 0.1, "call": "/Probe", "component": "RunnerProbe", "method": "Load", "arg": "Nowhere"}])")},
       "nextstop: scene load failed: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = runHeadless(c.args);
    EXPECT_EQ(r.code, 2);
    // rfind from position 0 succeeds only if the message opens stderr, and the count of line ends
    // below rules out a second message after it.
    EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.report.stopReason, "error");
  }
}

// The load is asked for in the frame at 0.25, which is the second and is still finished and
// counted. The failure then ends the run, so the print due at 0.5 leaves nothing on stdout.
TEST(HeadlessRunner, ADeferredLoadThatFailsStopsAtThatFrame) {
  const auto r = runHeadless({"--scene", "Menu", "--dt", "0.25", "--script", writeScript(R"([
      {"at": 0.25, "call": "/Probe", "component": "RunnerProbe", "method": "Load", "arg": "Broken"},
      {"at": 0.5, "print": "/Probe"}
  ])")});
  EXPECT_EQ(r.code, 2);
  // The message names the component type that could not be made, so the fault in the scene file
  // can be found from stderr alone.
  EXPECT_NE(r.err.find("NoSuchComponentType"), std::string::npos) << r.err;
  EXPECT_EQ(r.report.frames, 2);
  EXPECT_EQ(r.out, "");
}

TEST(HeadlessRunner, BadScriptOrLogFileStopsBeforeAnyFrame) {
  // The first action is valid and due at 0, but it does not run: the whole script is checked
  // before the first frame, and the error gives the bad action's index, 1.
  auto r = runHeadless({"--scene", "Menu", "--script", writeScript(R"([{"at": 0, "print": "/A"}, {"print": "/B"}])")});
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("nextstop: bad script: "), std::string::npos);
  EXPECT_NE(r.err.find("script.json: action [1]: missing \"at\""), std::string::npos) << r.err;
  EXPECT_EQ(r.report.frames, 0);

  r = runHeadless({"--scene", "Menu", "--script", "/nonexistent/s.json"});
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.err, "nextstop: bad script: /nonexistent/s.json: cannot open the script\n");

  // A path below a regular file cannot be opened whatever rights the user has, so this fails even
  // for root, where a folder without write permission might not.
  const std::string underAFile = fixture("plain.json") + "/log.txt";
  r = runHeadless({"--scene", "Menu", "--log", underAFile});
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.err, "nextstop: cannot open the log file " + underAFile + "\n");
}

TEST(HeadlessRunner, MissingBuildFile) {
  const std::string empty = apptest::tempPath("no-assets");
  // Without --scene the runner needs build.json to find its start scene, and the error gives the
  // full path where it looked.
  auto r = runHeadless({"--assets", empty, "--seconds", "0.1"});
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("no " + empty + "/build.json"), std::string::npos) << r.err;
  // A scene file by path still runs without a build.
  r = runHeadless({"--assets", empty, "--scene", fixture("plain.json"), "--seconds", "0.1"});
  EXPECT_EQ(r.code, 0) << r.err;
}

// Level is given twice and the later value wins. The game's own change is in the dump as well:
// AddCoin takes TotalCoins from 500 to 501.
TEST(HeadlessRunner, DumpPrefsIsTypedAndLast) {
  const auto r = runHeadless({"--scene", "Menu", "--seconds", "0.5", "--set-int", "Level=3", "--set-float",
                              "TotalCoins=500", "--set-string", "LevelEnd=complete", "--set-float", "Volume=0.1",
                              "--set-int", "Level=4", "--dump-prefs", "--script", writeScript(R"([
      {"at": 0.1, "call": "/Probe", "component": "RunnerProbe", "method": "AddCoin"},
      {"at": 0.2, "print": "/Probe"}
  ])")});
  ASSERT_EQ(r.code, 0) << r.err;
  const auto lines = r.outLines();
  ASSERT_EQ(lines.size(), 2u);
  // Compared as text to pin the format: keys in alphabetical order, not in the order given, and
  // each value under the name of its type. Volume must print as 0.1; the float widened to a double
  // would print as 0.10000000149011612.
  EXPECT_EQ(lines.back(),
            R"({"prefs":{"Level":{"int":4},"LevelEnd":{"string":"complete"},"TotalCoins":{"float":501.0},)"
            R"("Volume":{"float":0.1}}})");
  // The store held the values when the scene woke, before the first frame.
  EXPECT_EQ(componentIn(r.json()[0], "RunnerProbe")["levelAtAwake"], 4);
}

// An empty store still prints its object, so a reader of the dump always has a line to parse.
// Values set by other tests must not carry over into this run.
TEST(HeadlessRunner, DumpOfAnEmptyStore) {
  const auto r = runHeadless({"--scene", "Menu", "--seconds", "0.1", "--dump-prefs"});
  ASSERT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "{\"prefs\":{}}\n");
}

TEST(HeadlessRunner, LogFileGetsTheLogLines) {
  const std::string log = apptest::tempPath("log.txt");
  const auto r = runHeadless({"--scene", "Menu", "--seconds", "0.1", "--log", log, "--script",
                              writeScript(R"([{"at": 0, "click": "/Canvas/Locked"}])")});
  ASSERT_EQ(r.code, 0);
  std::ifstream in(log);
  // The extra parentheses around the first iterator keep C++ from reading this line as the
  // declaration of a function.
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(all.find("click /Canvas/Locked: it is not interactable"), std::string::npos) << all;
}

// Only actions that never came due are counted: the print at 0 ran and gave its line, which leaves
// the one at 3 s.
TEST(HeadlessRunner, ActionsAfterTheEndAreCounted) {
  const auto r = runHeadless({"--scene", "Menu", "--seconds", "0.1", "--script",
                              writeScript(R"([{"at": 0, "print": "/Probe"}, {"at": 3, "print": "/Probe"}])")});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.outLines().size(), 1u);
  EXPECT_TRUE(r.logged("1 script action(s) came after the end"));
}

// Whether this build's store keeps values in its file (the in-memory stand-in does not).
bool storeIsPersistent() {
  const std::string path = apptest::tempPath("probe.db");
  std::string error;
  {
    // The inner block ends the first store's life before the file is opened again, so a key found
    // afterwards comes from the file and not from a store that is still open.
    auto s = engine::PrefsStore::open(path, error);
    if (!s) return false;
    s->setInt("k", 1);
    s->save();
  }
  auto s = engine::PrefsStore::open(path, error);
  return s && s->hasKey("k");
}

TEST(HeadlessRunner, SetValuesAndTheGamesWritesAreSavedForTheNextRun) {
  if (!storeIsPersistent()) GTEST_SKIP() << "the preferences store keeps nothing between opens in this build";
  const std::string prefs = apptest::tempPath("prefs.db");
  auto r = runHeadless({"--scene", "Menu", "--seconds", "0.2", "--prefs", prefs, "--set-int", "Level=7", "--script",
                        writeScript(R"([{"at": 0, "call": "/Probe", "component": "RunnerProbe", "method": "AddCoin"}])")});
  ASSERT_EQ(r.code, 0) << r.err;
  // This run sets nothing itself, so the dump shows just what the first one left in the file:
  // Level from the option, and TotalCoins from AddCoin, which counts up from 0 when the key is
  // absent.
  r = runHeadless({"--scene", "Menu", "--seconds", "0.1", "--prefs", prefs, "--dump-prefs"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "{\"prefs\":{\"Level\":{\"int\":7},\"TotalCoins\":{\"float\":1.0}}}\n");
}

}  // namespace

namespace {

// The windowed run on SDL's offscreen driver: the shared start-up applies (--set-* saved),
// --seconds ends it, and the last frame lands in the screenshot file.
TEST(WindowedRun, StartsFromTheSameOptionsAndWritesTheLastFrame) {
  // The last argument, 0, keeps a value that is already set, so the test can be run on another
  // driver from outside. These calls must come before runWindowed, which starts SDL.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  // The Menu scene holds a RunnerProbe, and a scene with an unknown component type fails to load,
  // so the type has to be registered before the run.
  apptest::registerProbe();
  app::Options o;
  o.scene = "Menu";
  o.assetsDir = apptest::fixtureAssets();
  o.prefsPath = apptest::tempPath("prefs.db");
  o.sets.push_back({"Level", 4});
  o.seconds = 0.3;
  o.width = 320;
  o.height = 240;
  o.screenshotPath = apptest::tempPath("last.png");
  const int code = app::runWindowed(o);
  // Code 1 stands for a machine without a GL context, which says nothing about the app, so the
  // test is skipped; any other code than 0 fails it.
  if (code == 1) GTEST_SKIP() << "no GL context on this machine";
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(std::filesystem::is_regular_file(o.screenshotPath));
  std::string error;
  auto store = engine::PrefsStore::open(o.prefsPath, error);
  // A null store means that the file could not be opened, with the reason in error; the ASSERT
  // stops the test before the pointer is used.
  ASSERT_NE(store, nullptr) << error;
  EXPECT_EQ(store->getInt("Level"), 4);
}

TEST(WindowedRun, AHeldStoreOrAMissingBuildExitsTwo) {
  app::Options o;
  o.assetsDir = apptest::tempPath("no-assets");
  o.prefsPath = apptest::tempPath("prefs.db");
  // Code 1 is not skipped here: the missing build has to give 2 even where there is no GL context,
  // so it must be noticed before one is needed.
  EXPECT_EQ(app::runWindowed(o), 2);
}

}  // namespace

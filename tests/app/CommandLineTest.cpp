/*
 * Checks how an argument list becomes an app::Options, and what the program prints and returns for
 * it. The option tests call parseCommandLine alone and read its options; those for bad arguments,
 * --version and --help call runCommandLine with string streams, so that the exit code, stdout and
 * stderr can be checked apart. The second argument is the environment's assets folder, with
 * std::nullopt for unset, so no result hangs on the variables of the machine. The tests share
 * nothing but the constant table of bad lines, and may run in any order.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/HeadlessRunner.h"

namespace {

using app::parseCommandLine;

// One refused command line. The fragment is searched for inside the message, not compared with the
// whole, so a row pins only the part that matters, such as the option's name or the bad value
// quoted back.
struct BadArgs {
  std::vector<std::string> args;
  const char* fragment;  // expected in the message
};

// A row holds a single fault, so its message cannot depend on which check runs first; a new row
// for a headless-only option needs --headless, or it has two. Several values sit just past a
// limit: 0.5 is over the 1/3 s cap, 99999999999 does not fit a 32-bit int, 1e39 is above the
// largest float (about 3.4e38), and 4294967296 is one more than the largest seed.
const BadArgs kBadArgs[] = {
    {{"--headless", "--bogus"}, "unknown option '--bogus'"},
    {{"--headless", "extra"}, "unknown option 'extra'"},
    {{"--headless", "--scene"}, "--scene needs a value"},
    {{"--headless", "--scene", ""}, "--scene needs a non-empty value"},
    {{"--headless", "--scene", "A", "--scene", "B"}, "--scene is given more than once"},
    {{"--headless", "--dt", "0"}, "--dt needs a number of seconds > 0"},
    {{"--headless", "--dt", "-0.1"}, "--dt needs a number of seconds > 0"},
    {{"--headless", "--dt", "fast"}, "not 'fast'"},
    {{"--headless", "--dt", "0.016x"}, "not '0.016x'"},
    {{"--headless", "--dt", "0.5"}, "frame cap of 1/3 s"},
    {{"--headless", "--dt", "inf"}, "--dt needs a number"},
    {{"--headless", "--seconds", "0"}, "--seconds needs a number of seconds > 0"},
    {{"--headless", "--seconds", "nan"}, "--seconds needs a number"},
    {{"--headless", "--set-int", "Level"}, "--set-int needs KEY=VALUE, not 'Level'"},
    {{"--headless", "--set-int", "=3"}, "--set-int needs KEY=VALUE"},
    {{"--headless", "--set-int", "Level=three"}, "Level: 'three' is not an integer"},
    {{"--headless", "--set-int", "Level=3.5"}, "'3.5' is not an integer"},
    {{"--headless", "--set-int", "Level="}, "'' is not an integer"},
    {{"--headless", "--set-int", "Level=99999999999"}, "is not an integer"},
    {{"--headless", "--set-float", "Coins=lots"}, "Coins: 'lots' is not a number"},
    {{"--headless", "--set-float", "Coins=nan"}, "'nan' is not a number"},
    {{"--headless", "--set-float", "Coins=1e39"}, "'1e39' is not a number"},
    {{"--headless", "--set-string", "Name"}, "--set-string needs KEY=VALUE"},
    {{"--headless", "--set-float"}, "--set-float needs a value"},
    {{"--dump-prefs"}, "--dump-prefs is only for --headless runs"},
    {{"--dt", "0.1"}, "--dt is only for --headless runs"},
    {{"--until-scene", "Home"}, "--until-scene is only for --headless runs"},
    {{"--headless", "--screenshot="}, "--screenshot needs a non-empty value"},
    {{"--size", "800"}, "--size needs WIDTHxHEIGHT"},
    {{"--size", "0x600"}, "--size needs WIDTHxHEIGHT"},
    {{"--size", "800x-1"}, "--size needs WIDTHxHEIGHT"},
    {{"--headless", "--seed"}, "--seed needs a value"},
    {{"--headless", "--seed", "-1"}, "--seed needs a whole number 0..4294967295, not '-1'"},
    {{"--headless", "--seed", "4294967296"}, "not '4294967296'"},
    {{"--headless", "--seed", "7x"}, "not '7x'"},
    {{"--headless", "--seed", ""}, "not ''"},
    {{"--headless", "--seed", "1", "--seed", "2"}, "--seed is given more than once"},
    {{"--headless=1"}, "--headless takes no value"},
    {{"--headless", "--dump-prefs=yes"}, "--dump-prefs takes no value"},
    {{"--version=2"}, "--version takes no value"},
    {{"--headless", "--scene="}, "--scene needs a non-empty value"},
    {{"--headless", "--dt=fast"}, "not 'fast'"},
    {{"--headless", "--bogus=1"}, "unknown option '--bogus'"},
    {{"--headless", "--scene=A", "--scene", "B"}, "--scene is given more than once"},
    {{"--headless", "--seed=x"}, "--seed needs a whole number 0..4294967295, not 'x'"},
};

// Ties the parser to the program: runCommandLine must return 2, leave stdout empty, and write to
// stderr exactly the parser's error behind "nextstop: ", with one line end.
TEST(CommandLine, BadArgumentsExitTwoWithOneMessage) {
  for (const auto& c : kBadArgs) {
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    const auto r = parseCommandLine(c.args, std::nullopt);
    // A row that parses without a fault fails here too, since its error is empty and no fragment
    // is found in it.
    EXPECT_NE(r.error.find(c.fragment), std::string::npos) << r.error;

    // New streams for each row, so the exact comparisons below see this row's output alone.
    std::ostringstream out, err;
    EXPECT_EQ(app::runCommandLine(c.args, std::nullopt, out, err), 2);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), "nextstop: " + r.error + "\n");
  }
}

// The values sit at edges on purpose: a negative int, a string with '=' inside, an empty string
// and the largest 32-bit seed.
TEST(CommandLine, ReadsEveryHeadlessOption) {
  const auto r = parseCommandLine({"--headless", "--scene", "Home", "--prefs", "/tmp/p.db", "--set-int", "Level=-3",
                                   "--set-float", "TotalCoins=500", "--set-string", "LevelEnd=a=b", "--set-string",
                                   "Empty=", "--dt", "0.02", "--seconds", "12.5", "--until-scene", "LevelEnd",
                                   "--script", "s.json", "--dump-prefs", "--log", "l.txt", "--assets", "/a", "--seed", "4294967295"},
                                  std::nullopt);
  ASSERT_TRUE(r.ok()) << r.error;
  const app::Options& o = r.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.scene, "Home");
  EXPECT_EQ(o.prefsPath, "/tmp/p.db");
  // The --set-* options of all three types share one list, in the order given. The ASSERT stops
  // the test before an index could run past the end.
  ASSERT_EQ(o.sets.size(), 4u);
  EXPECT_EQ(o.sets[0].key, "Level");
  // std::get throws when the variant holds another type, so these lines check the type as well:
  // 500 given to --set-float is stored as a float, although it has no decimal point.
  EXPECT_EQ(std::get<int>(o.sets[0].value), -3);
  EXPECT_EQ(std::get<float>(o.sets[1].value), 500.0f);
  EXPECT_EQ(o.sets[2].key, "LevelEnd");  // the first '=' splits; the value may hold more
  EXPECT_EQ(std::get<std::string>(o.sets[2].value), "a=b");
  // Nothing after the '=' is a valid string, while "Level=" for --set-int is refused in the table
  // above.
  EXPECT_EQ(std::get<std::string>(o.sets[3].value), "");
  EXPECT_DOUBLE_EQ(o.dt, 0.02);
  ASSERT_TRUE(o.seconds);
  EXPECT_DOUBLE_EQ(*o.seconds, 12.5);
  EXPECT_EQ(o.untilScene, "LevelEnd");
  EXPECT_EQ(o.scriptPath, "s.json");
  EXPECT_TRUE(o.dumpPrefs);
  EXPECT_EQ(o.logPath, "l.txt");
  EXPECT_EQ(o.assetsDir, "/a");
  EXPECT_EQ(o.seed, 4294967295u);
}

// Each option with a value, as two words and as --option=VALUE, reads the same.
TEST(CommandLine, EveryValueOptionAlsoTakesItsValueAfterAnEqualsSign) {
  // Two of the values contain '=' themselves: --prefs=/tmp/p=q.db must split at the first one only
  // and keep p=q.db whole.
  const std::vector<std::vector<std::string>> pairs = {
      {"--scene", "Home"}, {"--prefs", "/tmp/p=q.db"}, {"--set-int", "Level=-3"}, {"--set-float", "TotalCoins=5"},
      {"--set-string", "LevelEnd=a=b"}, {"--dt", "0.02"}, {"--seconds", "1"}, {"--until-scene", "LevelEnd"},
      {"--script", "s.json"}, {"--log", "l.txt"}, {"--assets", "/a"}, {"--size", "800x600"}};
  for (const auto& pair : pairs) {
    SCOPED_TRACE(pair[0]);
    const auto twoWords = parseCommandLine({"--headless", pair[0], pair[1]}, std::nullopt);
    const auto oneWord = parseCommandLine({"--headless", pair[0] + "=" + pair[1]}, std::nullopt);
    ASSERT_TRUE(twoWords.ok()) << twoWords.error;
    ASSERT_TRUE(oneWord.ok()) << oneWord.error;
    const app::Options &a = twoWords.options, &b = oneWord.options;
    // Compares the other fields as well as the one being set, so a value that lands in the wrong
    // place in one of the two spellings is caught.
    EXPECT_EQ(a.scene, b.scene);
    EXPECT_EQ(a.prefsPath, b.prefsPath);
    ASSERT_EQ(a.sets.size(), b.sets.size());
    for (std::size_t i = 0; i < a.sets.size(); ++i) {
      EXPECT_EQ(a.sets[i].key, b.sets[i].key);
      EXPECT_EQ(a.sets[i].value, b.sets[i].value);
    }
    EXPECT_EQ(a.dt, b.dt);
    EXPECT_EQ(a.seconds, b.seconds);
    EXPECT_EQ(a.untilScene, b.untilScene);
    EXPECT_EQ(a.scriptPath, b.scriptPath);
    EXPECT_EQ(a.logPath, b.logPath);
    EXPECT_EQ(a.assetsDir, b.assetsDir);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
  }
  // Read apart from the pairs because the loop adds --headless to each of them, and this line is
  // for a windowed run.
  const auto shot = parseCommandLine({"--screenshot=a.png"}, std::nullopt);
  ASSERT_TRUE(shot.ok()) << shot.error;
  EXPECT_EQ(shot.options.screenshotPath, "a.png");
}

TEST(CommandLine, VersionPrintsTheGameVersionAndExitsZero) {
  // The inner type is spelled out because a range-for cannot deduce an element type from nested
  // braces. The second line shows that --version wins over --headless: no scene runs, and only the
  // version is printed.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--version"},
                                                std::vector<std::string>{"--headless", "--version"}}) {
    std::ostringstream out, err;
    EXPECT_EQ(app::runCommandLine(args, std::nullopt, out, err), 0);
    EXPECT_EQ(out.str(), std::string("nextstop ") + NEXTSTOP_VERSION + "\n");
    EXPECT_EQ(err.str(), "");
  }
}

TEST(CommandLine, DefaultsAndWindowedOptions) {
  auto r = parseCommandLine({}, std::nullopt);
  ASSERT_TRUE(r.ok());
  EXPECT_FALSE(r.options.headless);
  EXPECT_DOUBLE_EQ(r.options.dt, 1.0 / 60.0);
  // An empty optional means "not given", which the runner can tell apart from any number.
  EXPECT_FALSE(r.options.seconds);
  EXPECT_EQ(r.options.width, 1280);
  EXPECT_EQ(r.options.height, 720);
  EXPECT_FALSE(r.options.seed) << "no seed given: the run draws one";

  // These options work without --headless, whereas --dt, --until-scene and --dump-prefs are
  // refused without it.
  r = parseCommandLine({"--size", "800x600", "--screenshot", "shot.png", "--seconds", "2", "--script", "s.json"},
                       std::nullopt);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.options.width, 800);
  EXPECT_EQ(r.options.height, 600);
  EXPECT_EQ(r.options.screenshotPath, "shot.png");
  EXPECT_EQ(r.options.scriptPath, "s.json") << "the window plays scripts too";

  r = parseCommandLine({"--headless", "--size", "640x360"}, std::nullopt);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.options.width, 640) << "headless: the screen the interface is laid out for";
}

TEST(CommandLine, AssetsFolderComesFromTheOptionThenTheEnvironmentThenTheBuildFolder) {
  EXPECT_EQ(parseCommandLine({"--assets", "/opt"}, "/env").options.assetsDir, "/opt");
  EXPECT_EQ(parseCommandLine({}, "/env").options.assetsDir, "/env");
  // A variable that is set but empty counts as unset; otherwise the assets folder would become an
  // empty path.
  EXPECT_EQ(parseCommandLine({}, "").options.assetsDir, std::string(NEXTSTOP_ASSETS_DIR));
  EXPECT_EQ(parseCommandLine({}, std::nullopt).options.assetsDir, std::string(NEXTSTOP_ASSETS_DIR));
}

TEST(CommandLine, HelpPrintsTheOptionsAndExitsZero) {
  std::ostringstream out, err;
  EXPECT_EQ(app::runCommandLine({"--help"}, std::nullopt, out, err), 0);
  EXPECT_EQ(err.str(), "");
  // Searches for each piece instead of comparing the whole text, so the wording may change but an
  // option may not drop out. "60 s" is the default length of a headless run, which StopConditions
  // sees as 240 frames of 0.25 s.
  for (const char* opt : {"--headless", "--scene", "--prefs", "--set-int", "--set-float", "--set-string", "--dt",
                          "--seconds", "--until-scene", "--script", "--dump-prefs", "--log", "--assets",
                          "--screenshot", "--size", "--seed", "--version", "--option=VALUE", "60 s"})
    EXPECT_NE(out.str().find(opt), std::string::npos) << opt;
}

}  // namespace

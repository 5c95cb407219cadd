/*
 * Turns the command line into Options or one error line. The words are first split at inline "="
 * signs, then Parser walks them once, each option taking its own value, and the first error ends
 * the walk. Rules between options are checked only after the last word, so the order of options
 * does not matter to them. The assets folder is filled in last from the option, the environment or
 * the built-in path. Nothing here opens a file or touches the store.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <set>

namespace app {
namespace {

// from_chars ignores the locale, so the decimal sign is a point everywhere. The whole string must
// be used up, which refuses "1.5s", and the isfinite test refuses "inf" and "nan", which
// from_chars itself accepts.
bool parseDouble(const std::string& s, double& out) {
  if (s.empty()) return false;
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end && std::isfinite(out);
}

bool parseInt(const std::string& s, int& out) {
  if (s.empty()) return false;
  // from_chars takes a minus but no plus, so a leading plus is stepped over here: "+5" gives 5. A
  // value too large for an int, such as 2147483648, comes back as an error code and is refused.
  const char* begin = s.data() + (s[0] == '+' ? 1 : 0);
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(begin, end, out);
  return ec == std::errc() && p == end && begin != end;
}

bool parseFloat(const std::string& s, float& out) {
  double d = 0;
  if (!parseDouble(s, d)) return false;
  // The limit is the largest finite float. Converting a double beyond it is undefined behaviour,
  // so "1e39" has to be refused before the cast.
  if (std::fabs(d) > 3.4028234663852886e38) return false;  // would not fit a float
  out = static_cast<float>(d);
  return true;
}

// "KEY=VALUE" for the --set-* options; the key may not be empty, the value may.
bool splitAssignment(const std::string& s, std::string& key, std::string& value) {
  // Only the first "=" splits, so a value may contain more of them: "name=a=b" gives the key
  // "name" and the value "a=b". "=5" is refused for its empty key.
  const auto eq = s.find('=');
  if (eq == std::string::npos || eq == 0) return false;
  key = s.substr(0, eq);
  value = s.substr(eq + 1);
  return true;
}

// "--name=value" is the same as "--name value"; `inlineValue` marks where a value came that way,
// so that a switch given one ("--headless=1") is refused rather than the value taken as the
// next option.
struct Arguments {
  std::vector<std::string> words;
  // Positions in words, not in the original arguments; the two differ as soon as one argument has
  // been split.
  std::set<std::size_t> inlineValue;
};

Arguments splitInlineValues(const std::vector<std::string>& args) {
  Arguments out;
  for (const std::string& a : args) {
    const auto eq = a.find('=');
    // eq > 2 asks for at least one letter between the dashes and the sign, so "--=x" stays whole
    // and ends as an unknown option. A word without leading dashes, such as "coins=3", is never
    // split, which keeps the KEY=VALUE after --set-int in one piece.
    if (a.rfind("--", 0) == 0 && eq != std::string::npos && eq > 2) {
      out.words.push_back(a.substr(0, eq));
      // The size before the push is the index the value is about to get. "--set-int=coins=3" as
      // the first argument gives word 0 "--set-int", word 1 "coins=3" and the mark 1.
      out.inlineValue.insert(out.words.size());
      out.words.push_back(a.substr(eq + 1));
    } else {
      out.words.push_back(a);
    }
  }
  return out;
}

// Holds the state of one walk over the words. seen_ and headlessOnly_ are not cleared by run(), so
// each command line needs a new Parser.
class Parser {
 public:
  explicit Parser(const std::vector<std::string>& args) : args_(splitInlineValues(args)) {}

  std::string run(Options& o) {
    // i_ is a member because value() moves it on to the word it takes; the loop's own step then
    // passes to the next option.
    for (i_ = 0; i_ < words().size(); ++i_) {
      const std::string& a = words()[i_];
      std::string err = one(a, o);
      if (!err.empty()) return err;
      // An option that took its value has left i_ on that value, so a mark on the next word means
      // it was not taken. For "--headless=1" i_ is still 0 and word 1 is marked, which is the
      // error; for "--dt=0.01" i_ is already 1 and word 2 carries no mark.
      if (args_.inlineValue.count(i_ + 1)) return a + " takes no value";
    }
    return checkModes(o);
  }

 private:
  // Being const, the words never move, so run() can hold a reference to one while i_ advances.
  const Arguments args_;
  std::size_t i_ = 0;
  const std::vector<std::string>& words() const { return args_.words; }
  // Filled only by once(), so the plain switches and the --set-* options never appear here.
  // checkModes() relies on it to find options that clash with --replay.
  std::set<std::string> seen_;
  // Options met so far that need --headless. They are collected and not refused at once, because
  // --headless may still follow.
  std::set<std::string> headlessOnly_;

  // The value after option `a`, or an error.
  bool value(const std::string& a, std::string& out, std::string& err) {
    if (i_ + 1 >= words().size()) {
      err = a + " needs a value";
      return false;
    }
    // The next word is taken as it stands, even when it begins with a dash.
    out = words()[++i_];
    return true;
  }

  // Records the option and fails on its second use, so a repeated setting is an error and the
  // later one does not silently win.
  bool once(const std::string& a, std::string& err) {
    if (!seen_.insert(a).second) {
      err = a + " is given more than once";
      return false;
    }
    return true;
  }

  // Handles the option at i_ and returns an empty string on success. A switch only sets a flag, so
  // giving it twice is harmless; an option with a value goes through value(), and unless it is
  // repeatable through once() first.
  std::string one(const std::string& a, Options& o) {
    std::string err, v;
    if (a == "--version") {
      o.version = true;
      return {};
    }
    if (a == "--help" || a == "-h") {
      o.help = true;
      return {};
    }
    if (a == "--headless") {
      o.headless = true;
      return {};
    }
    if (a == "--no-ads") {
      o.noAds = true;
      return {};
    }
    if (a == "--verbose") {
      o.verbose = true;
      return {};
    }
    if (a == "--dump-prefs") {
      o.dumpPrefs = true;
      headlessOnly_.insert(a);
      return {};
    }
    if (a == "--autopilot") {
      o.autopilot = true;
      return {};
    }
    if (a == "--scene" || a == "--prefs" || a == "--log" || a == "--assets" || a == "--script" ||
        a == "--until-scene" || a == "--screenshot" || a == "--record-sound" || a == "--replay") {
      // once() is asked first, so a repeated option is reported as such even when its value is
      // missing too. Whichever call fails has filled err.
      if (!once(a, err) || !value(a, v, err)) return err;
      // "--scene=" arrives here as an empty value. Refusing it lets an empty path in Options mean
      // that the option was not given, as parseCommandLine() and checkModes() assume.
      if (v.empty()) return a + " needs a non-empty value";
      if (a == "--until-scene" || a == "--record-sound") headlessOnly_.insert(a);
      if (a == "--scene") o.scene = v;
      else if (a == "--prefs") o.prefsPath = v;
      else if (a == "--log") o.logPath = v;
      else if (a == "--assets") o.assetsDir = v;
      else if (a == "--script") o.scriptPath = v;
      else if (a == "--until-scene") o.untilScene = v;
      else if (a == "--record-sound") o.recordSoundPath = v;
      else if (a == "--replay") o.replayPath = v;
      else o.screenshotPath = v;
      return {};
    }
    if (a == "--dt" || a == "--seconds") {
      if (!once(a, err) || !value(a, v, err)) return err;
      double d = 0;
      // Zero is refused along with negative numbers: a frame of no length would never advance the
      // run's clock.
      if (!parseDouble(v, d) || d <= 0) return a + " needs a number of seconds > 0, not '" + v + "'";
      if (a == "--dt") {
        // A value equal to the cap passes; only a longer one is refused.
        if (d > kMaxDt) return "--dt " + v + " is longer than the engine's frame cap of 1/3 s";
        o.dt = d;
        headlessOnly_.insert(a);
      } else {
        // Not added to headlessOnly_, since a windowed run may also be stopped after a set time.
        o.seconds = d;
      }
      return {};
    }
    if (a == "--seed") {
      if (!once(a, err) || !value(a, v, err)) return err;
      // Parsing into an unsigned 32-bit number does the range check: "-1" and "4294967296" both
      // come back as errors, and "12abc" fails because p stops before the end.
      std::uint32_t n = 0;
      const char* end = v.data() + v.size();
      auto [p, ec] = std::from_chars(v.data(), end, n);
      if (v.empty() || ec != std::errc() || p != end) return "--seed needs a whole number 0..4294967295, not '" + v + "'";
      o.seed = n;
      return {};
    }
    if (a == "--size") {
      if (!once(a, err) || !value(a, v, err)) return err;
      // Splits at the first small x. "1280x720" gives 1280 and 720, while "1280x720x2" leaves
      // "720x2" for the height, which parseInt refuses.
      const auto x = v.find('x');
      int w = 0, h = 0;
      if (x == std::string::npos || !parseInt(v.substr(0, x), w) || !parseInt(v.substr(x + 1), h) || w <= 0 ||
          h <= 0)
        return "--size needs WIDTHxHEIGHT in pixels, e.g. 1280x720, not '" + v + "'";
      o.width = w;
      o.height = h;
      // Tells a size that was asked for from the default, which the numbers cannot show when both
      // are the same.
      o.sizeGiven = true;
      return {};
    }
    if (a == "--set-int" || a == "--set-float" || a == "--set-string") {
      // once() is not called, so these options may be repeated, even for the same key; the list
      // keeps them in the order given.
      if (!value(a, v, err)) return err;
      std::string key, text;
      if (!splitAssignment(v, key, text)) return a + " needs KEY=VALUE, not '" + v + "'";
      // The 0 is only a start value, replaced below. The option decides the type, not the look of
      // the text: --set-float speed=3 holds the float 3, --set-string speed=3 the text "3".
      PrefSet s{key, 0};
      if (a == "--set-int") {
        int n = 0;
        if (!parseInt(text, n)) return a + " " + key + ": '" + text + "' is not an integer";
        s.value = n;
      } else if (a == "--set-float") {
        float f = 0;
        if (!parseFloat(text, f)) return a + " " + key + ": '" + text + "' is not a number";
        s.value = f;
      } else {
        // Text is taken unchecked and may be empty, so "--set-string name=" sets an empty string.
        s.value = text;
      }
      o.sets.push_back(std::move(s));
      return {};
    }
    // A stray word without dashes ends here too, as there are no positional arguments.
    return "unknown option '" + a + "' (see --help)";
  }

  std::string checkModes(const Options& o) const {
    // Help and version are let through whatever else was given, so "--help --dt 0.01" is no error.
    // A malformed option still is, because run() stops at it before coming here.
    if (o.help || o.version) return {};
    // The set is sorted, so with several such options the first in alphabetical order is named,
    // not the first typed: --dt comes before --dump-prefs.
    if (!o.headless && !headlessOnly_.empty()) return *headlessOnly_.begin() + " is only for --headless runs";
    if (!o.replayPath.empty()) {
      // A replay brings its own store, seed, scene and input.
      const std::string why = "--replay plays its run as recorded: leave out ";
      for (const char* other : {"--prefs", "--scene", "--seed", "--script", "--dt", "--until-scene"})
        if (seen_.count(other)) return why + other;
      // The autopilot and the --set-* options do not pass through once(), so seen_ cannot show
      // them and they are tested on their own.
      if (o.autopilot) return why + "--autopilot";
      if (!o.sets.empty()) return why + "the --set-* options";
    }
    return {};
  }
};

}  // namespace

// The text ends in its own newline, so it can be printed as it is.
std::string versionText() { return std::string("nextstop ") + NEXTSTOP_VERSION + "\n"; }

// On an error the options hold whatever was read before the bad word, so a caller has to look at
// error first. The environment's value comes in as an argument, which lets a test choose it
// without changing the process.
ParseResult parseCommandLine(const std::vector<std::string>& args, const std::optional<std::string>& envAssets) {
  ParseResult r;
  r.error = Parser(args).run(r.options);
  // Empty can only mean that --assets was not given. An environment variable that is set but empty
  // counts as unset, and the built-in path is used.
  if (r.options.assetsDir.empty()) {
    r.options.assetsDir = envAssets && !envAssets->empty() ? *envAssets : std::string(NEXTSTOP_ASSETS_DIR);
  }
  return r;
}

// This text is written by hand and not built from the parser, so a new option, default or limit
// has to be entered in both places. It is a raw string: line breaks and spaces print exactly as
// typed, and quotes need no escape.
std::string helpText() {
  return R"(nextstop: the Next Stop train game.

  nextstop [--scene NAME] [--prefs FILE] [--set-* KEY=V]... [--seconds S]
           [--script FILE] [--screenshot FILE] [--autopilot] [--size WxH] [--log FILE]
           [--assets DIR] [--no-ads] [--seed N] [--verbose]
  nextstop --headless [--scene NAME] [--prefs FILE] [--set-* KEY=V]... [--dt S]
           [--seconds S] [--until-scene NAME] [--script FILE] [--screenshot FILE] [--dump-prefs]
           [--autopilot] [--size WxH] [--log FILE] [--assets DIR] [--record-sound FILE]
           [--seed N] [--verbose]
  nextstop [--headless] --replay FILE [--seconds S] [--size WxH] [--log FILE]

Common options
  --scene NAME        start in this scene: a scene of the build by name, or the path of a
                      scene file (default: the first scene of the build)
  --prefs FILE        the preferences store (default: $XDG_DATA_HOME/nextstop/prefs.db,
                      else ~/.local/share/nextstop/prefs.db)
  --set-int KEY=N     write an integer to the store before the first frame (repeatable)
  --set-float KEY=X   write a float to the store before the first frame (repeatable)
  --set-string KEY=S  write a string to the store before the first frame (repeatable);
                      the --set-* writes are saved before the first frame, in order
  --seconds S         stop after S unscaled seconds (S > 0)
  --script FILE       a JSON array of timed actions (below); in the window its clock is
                      the real one, so actions land on the first frame at or after "at"
  --size WxH          window size in pixels (default 1280x720); headless: the screen size
                      the interface is laid out for (pointer actions use it)
  --log FILE          also write every log line to FILE (appends), with a line for every
                      sound started: sound: "CLIP" started on /OBJECT
  --verbose           standard error shows every log line, not only warnings and errors
  --assets DIR        the assets folder holding build.json and scenes/ (default:
                      $NEXTSTOP_ASSETS, else the assets/ beside the binary (a build
                      folder's own), else PREFIX/share/nextstop/assets when installed)
  --no-ads            no adverts in this run (headless runs never show any)
  --replay FILE       play a recorded run back frame for frame: its own store (never yours),
                      seed, level, train and input; headless it prints the outcome
  --seed N            the seed of every random choice of the game (the passengers, the
                      sky), 0..4294967295; without it one is drawn. Either way the log
                      says "seed: N", so a run can be repeated with the same seed
  --autopilot         the autopilot drives every gameplay scene through the throttle and
                      the buttons; in the window it takes each new scene once and the P key
                      switches it off and on
  --help, -h          this text
  --version           print the game's version and exit
  Every option that takes a value also takes it as --option=VALUE.

Window only
  --screenshot FILE   save a screenshot of the last frame to FILE (PNG); headless runs
                      draw it offscreen (no display needed), as the script's
                      {"at": T, "screenshot": FILE} does at any moment

Headless only
  --headless          run the game loop without a window or sound device
  --dt S              unscaled seconds per frame, 0 < S <= 1/3 (default 1/60)
  --until-scene NAME  stop after the first frame of scene NAME
                      With --seconds as well, whichever comes first stops the run. With
                      neither, the run stops when the game quits, or after 60 s.
  --record-sound FILE render what the run sounds like, on its own clock, into FILE (WAV,
                      stereo 16-bit 44.1 kHz), the listener on the active camera
  --dump-prefs        at the end print every key of the store as the last stdout line:
                      {"prefs": {"KEY": {"int": 3}, "KEY2": {"float": 500.0},
                                 "KEY3": {"string": "text"}}}
                      (keys sorted; a float always has a decimal point or an exponent)

Script actions
  Each action has "at": unscaled seconds since the start. It is applied at the start of the
  first frame whose start time is >= at, before that frame's input is read; actions due in
  the same frame run in file order. PATH is "/Root/Child/Leaf" (names from a root, first
  match at each step) or "#id" (the scene file's id).
    {"at": T, "slider": PATH, "value": X}   move the Slider on PATH as a player would
    {"at": T, "click": PATH}                click the Button on PATH
    {"at": T, "key": "F9"}                  press a key for one frame (released on the next)
                                            keys: Up Down Left Right, A..Z, 0..9, F1..F12,
                                            Space Return Escape Tab Backspace LeftShift
                                            RightShift LeftCtrl RightCtrl LeftAlt RightAlt
                                            Insert Delete Home End PageUp PageDown Minus
                                            Equals LeftBracket RightBracket Semicolon
                                            Apostrophe Comma Period Slash Backslash Grave
    {"at": T, "pad": "A"}                   press a gamepad button for one frame: A B X Y
                                            Back Start LeftShoulder RightShoulder DpadUp
                                            DpadDown DpadLeft DpadRight LeftStick RightStick
    {"at": T, "axis": "RightTrigger", "value": X}
                                            hold a pad axis at X until moved again (a pad
                                            counts as connected): LeftX LeftY RightX RightY
                                            (-1..1, y up), LeftTrigger RightTrigger (0..1)
    {"at": T, "gamepad": "disconnect"}      pull the pad out (its buttons and axes let go)
                                            or plug one in again ("connect")
    {"at": T, "pointer": "press", "x": X, "y": Y}
                                            the pointer at screen pixel (X, Y), origin top
                                            left: "press", "move" (dragging when pressed)
                                            or "release"; buttons and sliders answer it
                                            as they answer a mouse
    {"at": T, "call": PATH, "component": "Type", "method": "Name", "arg": V}
                                            call a registered method; "arg" is optional and
                                            is a number, true/false, a string or
                                            {"path": PATH} for an object
    {"at": T, "screenshot": FILE}           a PNG of the frame that starts at T (headless:
                                            drawn offscreen once that frame has run)
    {"at": T, "print": PATH}                print one JSON line to stdout:
                                            {"at", "path", "scene", "activeSelf",
                                             "activeInHierarchy", "position" [x,y,z] (world),
                                             "rotation" [x,y,z] (world Euler degrees),
                                             "text" (of a Text on it, else null),
                                             "components" [each registered component],
                                             "sounds" [each AudioSource: "clip" (name or
                                             null), "playing", "time", "enabled",
                                             "oneShots" [clip names]]}
  A slider or button that is inactive or not interactable, or a PATH that matches nothing,
  is logged as one line and the run goes on.

Exit codes
  0  the run ended normally (the store is saved)
  1  the store could not be saved at the end
  2  a bad argument or script, a store held by another running instance, a missing scene,
     or a scene file that fails to load (at start-up or later in the run)
)";
}

}  // namespace app

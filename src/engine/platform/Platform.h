#pragma once
// Device services for game code: vibration, screen capture, a file-exists test, opening a web
// page and quitting. A documented singleton: the window installs its hooks (rumble, capture,
// browser) while it is open; headless runs have none and every call then only logs a line.
//
// Files: relative names resolve against the capture folder (the working directory unless
// setCaptureFolder() says otherwise) for both fileExists() and captureScreenshot(), so the
// existence test and the capture always look at the same place.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Platform {
 public:
  struct Hooks {
    std::function<bool(float strength, int milliseconds)> rumble;  // false: no pad could rumble
    std::function<bool(const std::string& file)> capture;          // written after this frame
    std::function<bool(const std::string& url)> openUrl;
  };
  static void setHooks(Hooks hooks);
  static void clearHooks() { setHooks(Hooks{}); }

  // Rumbles the gamepad, or logs "vibrate" when there is none.
  static void vibrate();
  // Asks for the screen of this frame in `file` (PNG). False, with a log line, headless.
  static bool captureScreenshot(const std::string& file);
  static bool fileExists(const std::string& file);
  static void setCaptureFolder(const std::string& folder);  // empty: the working directory
  static std::string resolve(const std::string& file);

  // Only the build's own addresses open (set from assets/build.json); anything else is refused
  // with a log line. Headless, a permitted address is only logged.
  static void setAllowedUrls(std::vector<std::string> urls);
  static bool openUrl(const std::string& url);

  // The two web pages of the build settings; setting them also allows them.
  struct WebPages {
    std::string privacyPolicy;
    std::string store;  // another game's store page
  };
  static void setWebPages(WebPages pages);
  static const WebPages& webPages();

  // The kept runs the game can show ("best-level-3"): whether one is kept, and to show it once
  // this frame ends. Set by a windowed run; without them there are none to watch.
  struct Replays {
    std::function<bool(const std::string& name)> has;
    std::function<bool(const std::string& name)> watch;
  };
  static void setReplays(Replays r);
  static bool hasReplay(const std::string& name);
  static bool watchReplay(const std::string& name);  // false, with a log line, when it cannot be

  // Asks the running engine to stop after this frame (a clean exit saves the preferences).
  static void quit();

 private:
  static Hooks& hooks();
  static Replays& replays();
  static std::string& folder();
  static std::vector<std::string>& allowed();
  static WebPages& pages();
};

}  // namespace engine

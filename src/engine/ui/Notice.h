#pragma once
// One short line over every screen for a few seconds: what the engine itself must tell the
// player that no scene carries ("Could not save: disk full", "Progress will not be kept",
// "Screenshot not saved"). The current Engine owns one (Engine::notice()); the window draws
// it over the interface, a headless run has only the log line that show() writes.
#include <string>

namespace engine {

struct NoticeState {
  std::string text;
  double until = 0.0;  // unscaled [s] on the engine's clock
};

class Notice {
 public:
  static constexpr double kSeconds = 4.0;  // on screen, [s] of unscaled time

  // Shows `text` (replacing the one shown) and logs "notice: TEXT" unless the caller logged it
  // already. Without an engine: the log only.
  static void show(const std::string& text, double seconds = kSeconds, bool log = true);
  // The line to draw now, or empty.
  static std::string current();
};

}  // namespace engine

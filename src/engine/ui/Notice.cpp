/*
 * Keeps one text with its end time in the linked engine state; show() overwrites both, and
 * current() compares the end with the clock at each call.
 */
#include "engine/ui/Notice.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/EngineLink.h"

namespace engine {

void Notice::show(const std::string& text, double seconds, bool log) {
  if (log) Log::info("notice: " + text);
  NoticeState* n = link::notice();
  if (!n) return;
  n->text = text;
  n->until = Time::unscaledTime() + seconds;
}

std::string Notice::current() {
  const NoticeState* n = link::notice();
  return n && Time::unscaledTime() < n->until ? n->text : std::string();
}

}  // namespace engine

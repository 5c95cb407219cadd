#include "engine/ui/Notice.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"

namespace engine {

void Notice::show(const std::string& text, double seconds, bool log) {
  if (log) Log::info("notice: " + text);
  if (!Engine::exists()) return;
  NoticeState& n = Engine::current().notice();
  n.text = text;
  n.until = Time::unscaledTime() + seconds;
}

std::string Notice::current() {
  if (!Engine::exists()) return {};
  const NoticeState& n = Engine::current().notice();
  return Time::unscaledTime() < n.until ? n.text : std::string();
}

}  // namespace engine

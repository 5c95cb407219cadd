/*
 * Answers clock queries from the running engine's TimeState, looked up again on each call, and
 * advances a given state by one frame.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/EngineLink.h"

namespace engine {
namespace {
// Outside any engine (tools, a test between engines) the clock reads as stopped at 0.
TimeState& clock() {
  static TimeState idle;
  if (TimeState* t = link::time()) return *t;
  // Wiped on each fallback, so a scale set outside an engine does not last.
  idle = TimeState{};
  return idle;
}
}  // namespace

float Time::deltaTime() {
  const TimeState& g = clock();
  return g.inFixed ? kFixedStep : g.delta;
}
float Time::unscaledDeltaTime() { return clock().unscaledDelta; }
float Time::timeScale() { return clock().scale; }
// A NaN scale also becomes 0, since std::max keeps its first argument.
void Time::setTimeScale(float scale) { clock().scale = std::max(0.0f, scale); }
double Time::time() { return clock().time; }
double Time::unscaledTime() { return clock().unscaledTime; }
std::int64_t Time::frameCount() { return clock().frames; }

void Time::beginFrame(TimeState& g, double unscaledDt) {
  // At scale 0.5 a 2 s stall adds 1/3 s unscaled and 1/6 s scaled.
  const double dt = std::clamp(unscaledDt, 0.0, static_cast<double>(kMaxDelta));
  g.unscaledDelta = static_cast<float>(dt);
  g.delta = static_cast<float>(dt * g.scale);
  g.unscaledTime += dt;
  g.time += dt * g.scale;
  ++g.frames;
}

}  // namespace engine

#include "engine/core/Time.h"

#include <algorithm>

namespace engine {
namespace {
struct TimeState {
  float scale = 1.0f;
  float delta = 0.0f;          // scaled, in [s]
  float unscaledDelta = 0.0f;  // in [s]
  double time = 0.0;
  double unscaledTime = 0.0;
  std::int64_t frames = 0;
  bool inFixed = false;
};
TimeState g;
}  // namespace

float Time::deltaTime() { return g.inFixed ? kFixedStep : g.delta; }
float Time::unscaledDeltaTime() { return g.unscaledDelta; }
float Time::timeScale() { return g.scale; }
void Time::setTimeScale(float scale) { g.scale = std::max(0.0f, scale); }
double Time::time() { return g.time; }
double Time::unscaledTime() { return g.unscaledTime; }
std::int64_t Time::frameCount() { return g.frames; }

void Time::reset() { g = TimeState{}; }

void Time::beginFrame(double unscaledDt) {
  const double dt = std::clamp(unscaledDt, 0.0, static_cast<double>(kMaxDelta));
  g.unscaledDelta = static_cast<float>(dt);
  g.delta = static_cast<float>(dt * g.scale);
  g.unscaledTime += dt;
  g.time += dt * g.scale;
  ++g.frames;
}

void Time::setInFixedStep(bool inFixed) { g.inFixed = inFixed; }

}  // namespace engine

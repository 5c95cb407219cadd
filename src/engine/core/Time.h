#pragma once
// Game time, one of the engine's documented singletons: the current Engine's clock. The engine
// advances it once per frame (see Engine::frame); everything else only reads it, except the
// time scale. Each Engine owns its own clock, so a test's engine starts at 0 whatever ran before.
#include <cstdint>

namespace engine {

// One engine's clock (Engine::time()).
struct TimeState {
  float scale = 1.0f;
  float delta = 0.0f;          // scaled, in [s]
  float unscaledDelta = 0.0f;  // in [s]
  double time = 0.0;           // scaled [s] since the engine started
  double unscaledTime = 0.0;   // [s]
  std::int64_t frames = 0;
  bool inFixed = false;
};

class Time {
 public:
  static constexpr float kFixedStep = 0.02f;        // seconds per physics step
  static constexpr float kMaxDelta = 1.0f / 3.0f;   // a longer frame counts as this long

  static float deltaTime();          // scaled seconds of this frame; the fixed step inside fixedUpdate
  static float unscaledDeltaTime();  // real (or --dt) seconds of this frame, capped
  static float timeScale();
  static void setTimeScale(float scale);  // clamped to >= 0
  static double time();              // scaled seconds since the engine started
  static double unscaledTime();
  static float fixedDeltaTime() { return kFixedStep; }
  static std::int64_t frameCount();  // frames begun so far

  // Engine side, on the engine's own clock.
  static void beginFrame(TimeState& t, double unscaledDt);
};

}  // namespace engine

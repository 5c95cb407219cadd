#pragma once
// Game time, one of the engine's documented singletons. The engine advances it once per
// frame (see Engine::frame); everything else only reads it, except the time scale.
#include <cstdint>

namespace engine {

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

  // Engine side.
  static void reset();
  static void beginFrame(double unscaledDt);
  static void setInFixedStep(bool inFixed);
};

}  // namespace engine

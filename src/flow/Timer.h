#pragma once
// The level countdown on the countdown label. The first frame resets the outcome keys
// ("LevelEnd" = "", "timeUp" = 0) and takes the level's limit in minutes; every frame counts
// down in whole seconds and shows "M : S". Reaching 0 : 0 records a timed-out failure and
// loads "LevelEnd". The first frame already shows (M - 1) : 59, so a limit of M minutes
// times out 60 x M - 1 seconds later. A level outside 1..20 has no limit: the minutes fall
// below zero and it never times out.
//
// Pause disables the component (and sets the time scale to 0): the count freezes.
#include "engine/core/SceneFault.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace flow {

class Timer : public engine::Component {
 public:
  static int limitMinutes(int level);  // 0 for a level outside 1..20

  float minutesLeft() const { return minutes; }
  float secondsLeft() const { return seconds; }

  void start() override;
  void update() override;

  static void reflect(engine::TypeBuilder<Timer>&) {}

 private:
  float minutes = 0.0f;      // whole minutes left
  float seconds = 0.0f;      // whole seconds left in the minute, 59..0
  float miliseconds = 0.0f;  // hundredths of a second left in the current second
  engine::FaultOnce faults_;
  void show();
};

}  // namespace flow

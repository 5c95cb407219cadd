#include "flow/Timer.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "progress/GameData.h"
#include "flow/GameController.h"
#include "progress/ProgressKeys.h"

namespace flow {

namespace {
constexpr float kHundredths = 100.0f;  // per [s]
// Sixty frames of 1/60 s leave a float remainder just above zero; without this slack every
// second of the count would take one frame more than a second.
constexpr float kRoundingSlack = 0.01f;  // in hundredths of a second, i.e. 0.1 ms
}  // namespace

int Timer::limitMinutes(int level) {
  const auto layout = progress::data::layoutFor(level);
  return layout ? layout->timeLimitMinutes : 0;
}

void Timer::start() {
  engine::Time::setTimeScale(1.0f);
  progress::save(progress::LevelEnd, "");
  progress::save(progress::timeUp, 0);
  minutes = static_cast<float>(limitMinutes(progress::get(progress::Level)));
}

void Timer::update() {
  if (miliseconds <= kRoundingSlack) {
    // Whatever fell below zero is dropped: a stall takes one second off, no more.
    if (seconds <= 0.0f) {
      minutes -= 1.0f;
      seconds = 59.0f;
    } else {
      seconds -= 1.0f;
    }
    miliseconds = kHundredths;
  }
  miliseconds -= kHundredths * engine::Time::deltaTime();
  show();
  // An outcome recorded earlier in this frame stands: a level ends once.
  if (minutes == 0.0f && seconds == 0.0f && progress::get(progress::LevelEnd).empty()) {
    engine::Log::info(std::string("level end: ") + progress::kLevelEndGameOver + " (time up)");
    if (auto* game = engine::SceneManager::instance().findObjectOfType<GameController>()) game->writeLevelReport();
    progress::set(progress::LevelEnd, progress::kLevelEndGameOver);
    progress::save(progress::timeUp, 1);
    engine::SceneManager::instance().loadScene("LevelEnd");
  }
}

void Timer::show() {
  auto* label = getComponent<engine::Text>();
  if (!label) {
    faults_.report(*this, "Text", "the countdown object has no Text label");
    return;
  }
  label->text = engine::formatGeneral(minutes) + " : " + engine::formatGeneral(seconds);
}

}  // namespace flow

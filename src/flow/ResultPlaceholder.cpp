/*
 * Fills the outcome label once at start from the stored result, then polls keyboard and pad every
 * frame for the replay shortcut.
 */
#include "flow/ResultPlaceholder.h"

#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "progress/ProgressKeys.h"

namespace flow {

std::string ResultPlaceholder::outcomeLine(const std::string& levelEnd, int timeUp) {
  if (levelEnd == progress::kLevelEndGameOver) return timeUp == 1 ? "Time Up! Level Failed" : "Level Failed";
  return "Level Complete!";
}

void ResultPlaceholder::start() {
  if (!outcomeText) return;
  outcomeText->text = outcomeLine(progress::get(progress::LevelEnd), progress::get(progress::timeUp));
}

void ResultPlaceholder::update() {
  const engine::Input& in = engine::Input::instance();
  // Goes through the button instead of calling PlayAgain(), so a key press takes the same path as
  // a click on it.
  if ((in.keyDown(engine::Key::Return) || in.padDown(engine::PadButton::A)) && playAgainButton) playAgainButton->click();
}

void ResultPlaceholder::PlayAgain() { engine::SceneManager::instance().loadScene("GamePlay"); }

}  // namespace flow

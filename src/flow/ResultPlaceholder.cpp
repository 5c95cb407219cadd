#include "flow/ResultPlaceholder.h"

#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"

namespace flow {

std::string ResultPlaceholder::outcomeLine(const std::string& levelEnd, int timeUp) {
  if (levelEnd == "GameOver") return timeUp == 1 ? "Time Up! Level Failed" : "Level Failed";
  return "Level Complete!";
}

void ResultPlaceholder::start() {
  if (!outcomeText) return;
  outcomeText->text = outcomeLine(engine::Prefs::getString("LevelEnd"), engine::Prefs::getInt("timeUp"));
}

void ResultPlaceholder::update() {
  const engine::Input& in = engine::Input::instance();
  if ((in.keyDown(engine::Key::Return) || in.padDown(engine::PadButton::A)) && playAgainButton) playAgainButton->click();
}

void ResultPlaceholder::PlayAgain() { engine::SceneManager::instance().loadScene("GamePlay"); }

}  // namespace flow

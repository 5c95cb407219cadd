#pragma once
// The stand-in result screen: shows the outcome the level stored ("LevelEnd", "timeUp") and
// plays the same level again. Return or pad A clicks the play-again button.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace flow {

class ResultPlaceholder : public engine::Component {
 public:
  engine::Text* outcomeText = nullptr;
  engine::Button* playAgainButton = nullptr;

  void start() override;
  void update() override;
  void PlayAgain();  // loads "GamePlay"; "Level" is untouched, so the same level starts

  // "GameOver" is a failure (a time-out when timeUp is 1); anything else, the empty string
  // included, counts as finished.
  static std::string outcomeLine(const std::string& levelEnd, int timeUp);

  static void reflect(engine::TypeBuilder<ResultPlaceholder>& t) {
    t.field("outcomeText", &ResultPlaceholder::outcomeText, {.required = true})
        .field("playAgainButton", &ResultPlaceholder::playAgainButton, {.required = true})
        .method("PlayAgain", &ResultPlaceholder::PlayAgain);
  }
};

}  // namespace flow

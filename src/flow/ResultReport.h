#pragma once
// The result screen's explanation, beside its captions and stars: why a level failed (a
// crash, a station left without stopping, the crossing traffic after a red signal, the water,
// the countdown), and for every end the experience earned of the most possible with what the
// next star takes, the time left, the coins won or lost on the level and the stations served.
// It reads the report the gameplay controller left in the store (progress::LevelReport keys)
// and the keys of the result itself.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/ui/Text.h"

namespace flow {

class ResultReport : public engine::Component {
 public:
  engine::Text* causeText = nullptr;    // the failure's cause; empty after a success
  engine::Text* detailsText = nullptr;  // one fact a line
  engine::GameObject* moreGames = nullptr;  // optional: hidden without a real store page

  // An address the player can be sent to: https, and not a placeholder (.invalid).
  static bool realPage(const std::string& url);

  void start() override;

  // The lines, from the store (for tests as well).
  static std::string cause();
  static std::string details();

  static void reflect(engine::TypeBuilder<ResultReport>& t) {
    t.field("causeText", &ResultReport::causeText).field("detailsText", &ResultReport::detailsText)
        .field("moreGames", &ResultReport::moreGames);
  }
};

}  // namespace flow

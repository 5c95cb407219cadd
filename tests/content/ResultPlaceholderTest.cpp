/*
 * Builds a "LevelEnd" scene in code and checks the caption it shows and the two ways to leave it.
 * An outcome case stores its two preferences before the scene loads, runs one frame and reads the
 * caption. The play-again test runs one frame, clicks the button or presses Return, and expects
 * GamePlay to be active after the next frame.
 */
#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"
#include "engine/prefs/Prefs.h"
#include "flow/ResultPlaceholder.h"

using namespace engine;

namespace {

struct OutcomeCase {
  const char* levelEnd;
  int timeUp;
  const char* shown;
};

class ResultOutcome : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(ResultOutcome, ShowsTheStoredOutcomeOnItsFirstFrame) {
  Engine e;
  Prefs::setString("LevelEnd", GetParam().levelEnd);
  Prefs::setInt("timeUp", GetParam().timeUp);
  e.scenes().registerScene("LevelEnd", [](Scene& s) {
    auto* r = s.createObject("Result")->addComponent<flow::ResultPlaceholder>();
    r->outcomeText = s.createObject("Outcome")->addComponent<Text>();
  });
  std::string err;
  ASSERT_TRUE(e.scenes().loadSceneNow("LevelEnd", err)) << err;
  e.frame(1.0 / 60);
  EXPECT_EQ(e.scenes().find("Outcome")->getComponent<Text>()->text, GetParam().shown);
}

// timeUp matters beside "GameOver", where it turns "Level Failed" into "Time Up! Level Failed".
// Beside "complete" it changes nothing: 0 and 1 give the same caption.
INSTANTIATE_TEST_SUITE_P(Outcomes, ResultOutcome,
                         ::testing::Values(OutcomeCase{"complete", 0, "Level Complete!"},
                                           OutcomeCase{"GameOver", 0, "Level Failed"},
                                           OutcomeCase{"GameOver", 1, "Time Up! Level Failed"},
                                           OutcomeCase{"", 0, "Level Complete!"},
                                           OutcomeCase{"complete", 1, "Level Complete!"}));

TEST(ResultPlaceholder, PlayAgainButtonAndReturnKeyLoadGamePlay) {
  for (bool byKey : {false, true}) {
    Engine e;
    e.scenes().registerScene("LevelEnd", [](Scene& s) {
      auto* r = s.createObject("Result")->addComponent<flow::ResultPlaceholder>();
      auto* b = s.createObject("PlayAgain")->addComponent<Button>();
      // The click reaches PlayAgain through a component name and a method name held as strings, so
      // renaming either one breaks this at run time, not at compile time.
      Binding bind;
      bind.target = &r->gameObject();
      bind.component = "ResultPlaceholder";
      bind.method = "PlayAgain";
      b->onClick.push_back(bind);
      r->playAgainButton = b;
    });
    e.scenes().registerScene("GamePlay", [](Scene& s) { s.createObject("Level"); });
    std::string err;
    ASSERT_TRUE(e.scenes().loadSceneNow("LevelEnd", err)) << err;
    e.frame(1.0 / 60);
    if (byKey) {
      // The lambda refers to the engine of this pass, so it is taken out again once its frame has
      // run.
      e.setInputSource([&] { e.input().pressKey(Key::Return); });
    } else {
      e.scenes().find("PlayAgain")->getComponent<Button>()->click();
    }
    e.frame(1.0 / 60);
    e.setInputSource(nullptr);
    ASSERT_NE(e.scenes().activeScene(), nullptr);
    EXPECT_EQ(e.scenes().activeScene()->name(), "GamePlay") << (byKey ? "Return key" : "button");
  }
}

}  // namespace

#include <gtest/gtest.h>

#include "driving/SliderController.h"
#include "engine/prefs/Prefs.h"
#include "fixtures/gameplay/GameplayFixtures.h"

using namespace engine;

// Level setup, throttle and path followers together: the chosen train starts at its
// layout's node and its cars follow one another along the path.
TEST(GamePlayDrive, ChosenTrainDrivesFromItsStartNode) {
  Engine e;
  Prefs::setInt("Level", 11);  // layout 0: Path1, node 146
  Prefs::setInt("SelectedCArs", 1);
  Prefs::setInt("mode", 1);
  fixtures::LevelWorld w;
  driving::SliderController* sc = nullptr;
  Slider* throttle = nullptr;
  Text* shown = nullptr;
  fixtures::load(e, "GamePlay", [&](Scene& s) {
    fixtures::buildLevel(s, w);
    w.positions[0]->setPosition({0.0f, 0.0f, 1450.0f});  // on node 145, facing along the path
    w.positions[0]->setEulerAngles({0.0f, 0.0f, 0.0f});
    for (const auto& t : w.trains)
      for (auto* car : t.cars) car->turnSpeed = 2.0f;
    throttle = s.createObject("Throttle")->addComponent<Slider>();
    sc = s.createObject("SliderController")->addComponent<driving::SliderController>();
    sc->SliderObject = throttle;
    for (const auto& t : w.trains) sc->AllTrain.push_back(t.record);
    shown = sc->speed = s.createObject("Speed")->addComponent<Text>();
  });
  const fixtures::Train& t = w.trains[1];
  throttle->setValue(1.0f);
  fixtures::step(e, 20 * 64, 1.0 / 64);

  auto* lead = t.cars[0];
  auto* second = t.cars[1];
  EXPECT_EQ(sc->currentActiveTrain(), t.root);
  EXPECT_GT(lead->currentNodeIndex, 150);
  EXPECT_EQ(lead->totalXp, lead->currentNodeIndex - 146);
  EXPECT_LT(lead->xp, lead->totalXp);  // faster than the limit of 25 for part of the run
  EXPECT_GE(lead->currentNodeIndex, second->currentNodeIndex);
  EXPECT_GT(lead->gameObject().position().z, second->gameObject().position().z);
  EXPECT_NEAR(lead->gameObject().position().x, 0.0f, 0.01f);
  EXPECT_EQ(shown->text, std::to_string(roundHalfEven(lead->speed * 15.0f)));
  EXPECT_FLOAT_EQ(second->speed, lead->speed);
}

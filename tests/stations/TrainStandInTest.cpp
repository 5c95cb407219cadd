// A train's copy at a station stands where the train stands and hides every way the train is
// drawn (its parts' single meshes and its merged groups) while it is on; off, the train shows
// again, except what was already off.
#include <gtest/gtest.h>

#include "engine/render/MeshGroup.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Engine.h"
#include "level/LevelObjectivesManager.h"
#include "stations/TrainStandIn.h"

namespace {

TEST(TrainStandIn, TakesTheTrainsPlaceAndHidesItsRenderersUntilSwitchedOff) {
  engine::Engine e;
  engine::MeshRenderer *shadow = nullptr, *alreadyOff = nullptr;
  engine::MeshGroup* body = nullptr;
  engine::GameObject *copy = nullptr, *copyCar = nullptr;
  e.scenes().registerScene("StandIn", [&](engine::Scene& s) {
    auto* manager = s.createObject("LevelObjectivesManager")->addComponent<level::LevelObjectivesManager>();
    engine::GameObject* train = s.createObject("Train");
    train->setPosition(engine::Vec3(5, 0, 40));
    engine::GameObject* car = s.createObject("Car0", train);
    car->setLocalPosition(engine::Vec3(0, 0, -12));
    body = car->addComponent<engine::MeshGroup>();
    shadow = s.createObject("Shadow", car)->addComponent<engine::MeshRenderer>();
    alreadyOff = s.createObject("Lamp", car)->addComponent<engine::MeshRenderer>();
    alreadyOff->setEnabled(false);
    manager->ActiveBusss = train;
    copy = s.createObject("Copy");
    copy->setActive(false);
    copyCar = s.createObject("Car0", copy);
    copy->addComponent<stations::TrainStandIn>()->levels_manager = manager;
  });
  std::string err;
  ASSERT_TRUE(e.scenes().loadSceneNow("StandIn", err)) << err;
  e.frame(1.0 / 60);
  ASSERT_TRUE(body->enabled() && shadow->enabled());

  copy->setActive(true);
  EXPECT_EQ(copy->position(), engine::Vec3(5, 0, 40));
  EXPECT_EQ(copyCar->position(), engine::Vec3(5, 0, 28));
  EXPECT_FALSE(body->enabled()) << "the merged body";
  EXPECT_FALSE(shadow->enabled());

  copy->setActive(false);
  EXPECT_TRUE(body->enabled());
  EXPECT_TRUE(shadow->enabled());
  EXPECT_FALSE(alreadyOff->enabled()) << "what was off before stays off";
}

}  // namespace

/*
 * Checks the distance readout: Calculate_Distance measures from the train record's positioner to
 * the current station and writes a whole number into the level's Distance_Text. Both tests build
 * the level without trains, add one by hand, step a frame and then call the method directly.
 */
#include <gtest/gtest.h>

#include "driving/Camera_Views.h"
#include "engine/core/Log.h"
#include "engine/scene/FieldRuleCheck.h"
#include "fixtures/gameplay/GameplayFixtures.h"

using namespace engine;

TEST(Camera_Views, DistanceToTheCurrentStationRoundsHalvesToEven) {
  struct Case {
    Vec3 station;
    const char* shown;
  };
  // The positioner is left where it was created, so the distance is the length of the station's
  // position: (3, 0, 4) gives 5, and (0, 12, 0) shows that height counts. 2.5 goes down to 2 while
  // 3.5 goes up to 4.
  for (Case c : {Case{{0, 0, 2.5f}, "2"}, Case{{0, 0, 3.5f}, "4"}, Case{{3, 0, 4}, "5"}, Case{{0, 12, 0}, "12"}}) {
    Engine e;
    fixtures::LevelWorld w;
    fixtures::Train t;
    fixtures::load(e, "GamePlay", [&](Scene& s) {
      fixtures::buildLevel(s, w, {.trains = 0});
      t = fixtures::makeTrain(s, "Train", 1, 1.0f);
      t.record->positioner = s.createObject("Front");
      GameObject* station = s.createObject("Station");
      station->setPosition(c.station);
      w.lom->Current_Map_object = station;
    });
    fixtures::step(e, 1);
    t.record->Calculate_Distance();
    EXPECT_EQ(w.lom->Distance_Text->text, c.shown);
  }
}

// The scene's field rule names the missing positioner; the readout itself stays quiet.
TEST(Camera_Views, DistanceWithoutPositionerShowsNothing) {
  Engine e;
  fixtures::LevelWorld w;
  fixtures::Train t;
  fixtures::load(e, "GamePlay", [&](Scene& s) {
    fixtures::buildLevel(s, w, {.trains = 0});
    t = fixtures::makeTrain(s, "Train", 1, 1.0f);
    w.lom->Current_Map_object = s.createObject("Station");
  });
  fixtures::step(e, 1);
  // Capturing starts after the load and the first frame, so only what the two calls log is
  // counted.
  LogCapture cap;
  t.record->Calculate_Distance();
  t.record->Calculate_Distance();
  EXPECT_TRUE(cap.lines().empty());
  EXPECT_EQ(w.lom->Distance_Text->text, "");
  const auto faults = checkFieldRules(*Registry::global().find("Camera_Views"), *t.record);
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults[0].field + ": " + faults[0].message, "Camera_Views.positioner: is missing");
}

// The Home backdrop's train: it waits out of sight, runs through at an even speed, and comes
// again every so often; a nonsense period never makes it stand still in view.
#include <gtest/gtest.h>

#include "menus/PassingTrain.h"

namespace {

TEST(PassingTrain, WaitsRunsThroughAtAnEvenSpeedAndComesAgain) {
  menus::PassingTrain p;
  p.from = -300;
  p.to = 300;
  p.passSeconds = 10;
  p.everySeconds = 25;
  p.firstAfter = 2;
  struct Case {
    double t;
    float z;
  };
  for (const Case& c : {Case{0, -300}, Case{1.9, -300}, Case{2, -300}, Case{4.5, -150}, Case{7, 0}, Case{11.9, 294},
                        Case{12.1, -300}, Case{26.9, -300}, Case{27, -300}, Case{32, 0}}) {
    SCOPED_TRACE(c.t);
    EXPECT_NEAR(p.offsetAt(c.t), c.z, 0.01f);
  }
}

TEST(PassingTrain, APeriodShorterThanThePassRunsBackToBack) {
  menus::PassingTrain p;
  p.from = 0;
  p.to = 100;
  p.passSeconds = 10;
  p.everySeconds = 4;  // shorter than a pass: taken as the pass itself
  p.firstAfter = 0;
  EXPECT_NEAR(p.offsetAt(5), 50, 0.01f);
  EXPECT_NEAR(p.offsetAt(15), 50, 0.01f);
}

}  // namespace

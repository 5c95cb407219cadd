// The dial follows the readouts: the needle points at the number the speed readout shows, the
// limit mark at the limit readout's, both on a half circle from 0 (left, +90 deg) to the
// scale's end (right, -90 deg); a speed past the end rests on it, and the mark hides while the
// limit readout shows no number.
#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiOptions.h"
#include "driving/Speedometer.h"

namespace {

struct Reading {
  const char* name;
  const char* speed;
  const char* limit;
  float needle;     // expected [deg]
  bool markShown;
  float mark;       // expected [deg] when shown
};

const Reading kReadings[] = {
    {"Standing", "0", "25", 90.0f, true, 45.0f},
    {"HalfWay", "50", "60", 0.0f, true, -18.0f},
    {"TopOfTheScale", "80", "100", -54.0f, true, -90.0f},
    {"PastTheScale", "130", "140", -90.0f, true, -90.0f},
    {"BelowZero", "-4", "0", 90.0f, true, 90.0f},
    {"NoLimitShown", "36", "", 25.2f, false, 0.0f},
    {"LimitNotANumber", "36", "--", 25.2f, false, 0.0f},
    {"ReadoutNotANumber", "12 km/h", "25", 90.0f, true, 45.0f},
};

class SpeedometerTest : public ::testing::TestWithParam<Reading> {};

TEST_P(SpeedometerTest, NeedleAndMarkFollowTheReadouts) {
  const Reading& r = GetParam();
  engine::Engine e;
  driving::Speedometer* meter = nullptr;
  engine::Text *speed = nullptr, *limit = nullptr;
  e.scenes().registerScene("Dial", [&](engine::Scene& s) {
    engine::GameObject* dial = s.createObject("Dial");
    speed = s.createObject("Speed", dial)->addComponent<engine::Text>();
    limit = s.createObject("Limit", dial)->addComponent<engine::Text>();
    meter = dial->addComponent<driving::Speedometer>();
    meter->speedText = speed;
    meter->limitText = limit;
    meter->needle = s.createObject("Needle", dial)->addComponent<engine::Image>();
    meter->limitMark = s.createObject("Mark", dial)->addComponent<engine::Image>();
    meter->maxSpeed = 100.0f;
  });
  std::string err;
  ASSERT_TRUE(e.scenes().loadSceneNow("Dial", err)) << err;
  // First a plain reading, so a mark hidden below comes back when a number returns.
  speed->text = "10";
  limit->text = "20";
  e.frame(1.0f / 60.0f);
  EXPECT_NEAR(meter->needle->rotation, 72.0f, 1e-4f);
  speed->text = r.speed;
  limit->text = r.limit;
  e.frame(1.0f / 60.0f);
  EXPECT_NEAR(meter->needle->rotation, r.needle, 1e-4f);
  EXPECT_EQ(meter->limitMark->enabled(), r.markShown);
  if (r.markShown) {
    EXPECT_NEAR(meter->limitMark->rotation, r.mark, 1e-4f);
  }
  speed->text = "10";
  limit->text = "20";
  e.frame(1.0f / 60.0f);
  EXPECT_TRUE(meter->limitMark->enabled()) << "the mark returns with a number";
}

INSTANTIATE_TEST_SUITE_P(Readings, SpeedometerTest, ::testing::ValuesIn(kReadings),
                         [](const auto& info) { return std::string(info.param.name); });

// Over the limit the digits turn red; with the colour-blind-safe palette they take its stop
// colour and the over-limit mark shows too, so a shape says it as well as a colour.
TEST(Speedometer, OverTheLimitSaysItInColourAndWithTheSafePaletteInShape) {
  struct Case {
    const char* what;
    const char* speed;
    const char* limit;
    bool safe;
    bool over;  // the digits coloured and, when safe, the mark up
  };
  const Case cases[] = {
      {"under the limit", "38", "40", false, false},  {"at the limit", "40", "40", true, false},
      {"over the limit", "41", "40", false, true},    {"over, safe palette", "55", "40", true, true},
      {"no limit shown", "55", "", true, false},      {"under, safe palette", "20", "40", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Engine e;
    e.ui().colourBlindSafe = c.safe;
    driving::Speedometer* meter = nullptr;
    engine::Text *speed = nullptr, *limit = nullptr;
    engine::GameObject* mark = nullptr;
    e.scenes().registerScene("Dial", [&](engine::Scene& s) {
      engine::GameObject* dial = s.createObject("Dial");
      speed = s.createObject("Speed", dial)->addComponent<engine::Text>();
      limit = s.createObject("Limit", dial)->addComponent<engine::Text>();
      mark = s.createObject("OverLimit", dial);
      meter = dial->addComponent<driving::Speedometer>();
      meter->speedText = speed;
      meter->limitText = limit;
      meter->needle = s.createObject("Needle", dial)->addComponent<engine::Image>();
      meter->overLimitMark = mark;
    });
    std::string err;
    ASSERT_TRUE(e.scenes().loadSceneNow("Dial", err)) << err;
    speed->text = c.speed;
    limit->text = c.limit;
    e.frame(1.0f / 60.0f);
    const engine::Color want = !c.over ? engine::Color(1, 1, 1, 1)
                               : c.safe ? engine::palette(true).stop
                                        : engine::Color(1, 0, 0, 1);
    EXPECT_EQ(speed->color, want);
    EXPECT_EQ(mark->activeSelf(), c.over && c.safe);
  }
}

}  // namespace

// Reading the sound table: how what moves is heard (the speed of sound and the Doppler factor
// beside the sounds), with the defaults kept and one reason for a value that cannot be used.
#include <gtest/gtest.h>

#include "engine/audio/SoundTable.h"

namespace {

TEST(SoundTable, TheSpeedOfSoundAndDopplerFactorAreReadBesideTheSounds) {
  const struct {
    const char* name;
    const char* json;
    float speed, doppler;
    const char* error;  // part of the error, "" for none
  } cases[] = {
      {"none given: a metre per unit", R"({"sounds": {}})", 343.3f, 1.0f, ""},
      {"the game's scale", R"({"speedOfSound": 82.4, "doppler": 1.0, "sounds": {}})", 82.4f, 1.0f, ""},
      {"no shift", R"({"doppler": 0, "sounds": {}})", 343.3f, 0.0f, ""},
      {"a factor past 4 is held there", R"({"doppler": 50, "sounds": {}})", 343.3f, 4.0f, ""},
      {"a speed below 1 is refused", R"({"speedOfSound": 0, "sounds": {}})", 343.3f, 1.0f, "speedOfSound"},
      {"not a number", R"({"speedOfSound": "fast", "doppler": null, "sounds": {}})", 343.3f, 1.0f, ""},
  };
  for (const auto& c : cases) {
    engine::SoundTable t;
    std::string error;
    ASSERT_TRUE(t.parse(c.json, "", error)) << c.name;
    EXPECT_FLOAT_EQ(t.speedOfSound(), c.speed) << c.name;
    EXPECT_FLOAT_EQ(t.doppler(), c.doppler) << c.name;
    if (*c.error) EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    else EXPECT_EQ(error, "") << c.name;
  }
  // A table read again starts from the defaults.
  engine::SoundTable t;
  std::string error;
  ASSERT_TRUE(t.parse(R"({"speedOfSound": 50, "doppler": 2, "sounds": {}})", "", error));
  ASSERT_TRUE(t.parse(R"({"sounds": {}})", "", error));
  EXPECT_FLOAT_EQ(t.speedOfSound(), 343.3f);
  EXPECT_FLOAT_EQ(t.doppler(), 1.0f);
}

}  // namespace

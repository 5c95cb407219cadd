// The recipes soundgen renders: length, audibility, determinism, seamless loops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "Recipes.h"

namespace sg = soundgen;

namespace {

using Pcm = std::vector<std::int16_t>;

// Cuts by position in the interleaved samples, rounding both ends down. The fractions must satisfy
// 0 <= from <= to <= 1, or the iterators leave the vector; 1.0 gives the end itself.
Pcm slice(const Pcm& pcm, double from, double to) {  // fractions of the clip
  const auto a = static_cast<std::ptrdiff_t>(from * static_cast<double>(pcm.size()));
  const auto b = static_cast<std::ptrdiff_t>(to * static_cast<double>(pcm.size()));
  return Pcm(pcm.begin() + a, pcm.begin() + b);
}

struct RecipeCase {
  const char* recipe;
  float length;  // [s], about the sound's own length
};

const RecipeCase kRecipeCases[] = {
    {"engine_diesel", 2.0f}, {"engine_steam", 2.0f}, {"engine_electric", 2.0f}, {"engine_road", 1.0f},
    {"brake", 1.5f},         {"squeal", 1.0f},       {"clack", 0.4f},           {"horn", 2.0f},
    {"door", 1.2f},          {"chime", 1.2f},        {"click", 0.05f},          {"crash", 2.5f},
    {"coins", 0.8f},         {"star", 0.8f},         {"purchase", 1.2f},        {"locked", 0.35f},
    {"sting_complete", 2.6f}, {"sting_failed", 2.6f}, {"bell", 2.0f},           {"hubbub", 3.0f},
    {"whistle", 1.0f},       {"tone", 1.0f},         {"rise", 0.8f},            {"beep", 0.12f},
    {"music_menu", 6.0f},    {"music_drive", 6.0f},
};

class Recipe : public ::testing::TestWithParam<RecipeCase> {};

TEST_P(Recipe, RendersAudiblePcmOfTheClipLengthTheSameEveryTime) {
  const RecipeCase& c = GetParam();
  // Checked first because an unknown name does not fail: it renders silence, and the later
  // failures would hide the cause.
  ASSERT_TRUE(sg::knows(c.recipe));
  const sg::Rendered r = sg::render(c.recipe, c.length);
  EXPECT_EQ(r.channels, sg::channels(c.recipe));
  // The vector holds one value per channel for each frame, so its size is the rounded frame count
  // times the channels.
  EXPECT_EQ(r.samples.size(), static_cast<std::size_t>(std::lround(c.length * sg::kRate)) * r.channels);
  EXPECT_GT(sg::peak(r.samples), 16000);   // normalised, not clipped to nothing
  EXPECT_LT(sg::peak(r.samples), 32767);   // and not clipping
  EXPECT_GT(sg::rms(r.samples), 1000.0f);  // a sound, not a lone spike
  // Rendering twice must give identical samples, so a recipe that uses noise has to start it from
  // the same state on each call.
  EXPECT_EQ(r.samples, sg::render(c.recipe, c.length).samples);
}

INSTANTIATE_TEST_SUITE_P(Soundgen, Recipe, ::testing::ValuesIn(kRecipeCases),
                         [](const auto& info) { return std::string(info.param.recipe); });

// Zero, negative and NaN lengths give no frames, while anything above kMaxLength, infinity
// included, is cut to it. NaN and infinity have to be caught before the conversion to an integer,
// which is undefined for them.
TEST(SoundgenRecipes, LengthOutsideTheUsableRange) {
  const struct {
    float length;
    std::size_t samples;
  } cases[] = {{0.0f, 0},
               {-1.0f, 0},
               {std::numeric_limits<float>::quiet_NaN(), 0},
               {sg::kMaxLength * 4, static_cast<std::size_t>(sg::kMaxLength) * sg::kRate},
               {std::numeric_limits<float>::infinity(), static_cast<std::size_t>(sg::kMaxLength) * sg::kRate}};
  for (const auto& c : cases) EXPECT_EQ(sg::frameCount(c.length), c.samples) << c.length;
  EXPECT_EQ(sg::render("horn", 0.0f).samples.size(), 0u);
  EXPECT_EQ(sg::render("horn", -1.0f).samples.size(), 0u);
}

TEST(SoundgenRecipes, UnknownRecipeIsSilenceOfTheClipLength) {
  // "Horn" is here because names are case-sensitive; "horn" is a known recipe.
  for (const char* name : {"", "Horn", "nonesuch"}) {
    EXPECT_FALSE(sg::knows(name));
    const Pcm pcm = sg::render(name, 0.5f).samples;
    // The sample count equals the frame count, so an unknown recipe comes out with a single
    // channel.
    EXPECT_EQ(pcm.size(), sg::frameCount(0.5f));
    EXPECT_EQ(sg::peak(pcm), 0) << name;
  }
}

// Sustained sounds stretch over the clip; short sounds squeeze into short clips.
TEST(SoundgenRecipes, SoundFillsTheClipItIsRenderedFor) {
  const struct {
    const char* recipe;
    float length;
    double from, to;  // the part that must be audible, fractions of the clip
  } cases[] = {
      {"horn", 1.0f, 0.7, 0.85},  {"horn", 6.0f, 0.7, 0.85},  {"brake", 4.0f, 0.6, 0.7},
      {"whistle", 3.0f, 0.8, 0.9}, {"engine_diesel", 0.3f, 0.8, 1.0}, {"music_drive", 4.0f, 0.9, 1.0},
      {"click", 0.01f, 0.0, 0.5}, {"coins", 0.2f, 0.5, 0.8},  {"door", 3.0f, 0.55, 0.7},
      {"sting_complete", 2.6f, 0.4, 0.6}, {"hubbub", 4.0f, 0.8, 1.0},
  };
  for (const auto& c : cases) {
    const Pcm part = slice(sg::render(c.recipe, c.length).samples, c.from, c.to);
    EXPECT_GT(sg::rms(part), 800.0f) << c.recipe << " at " << c.length << " s";
  }
}

TEST(SoundgenRecipes, ShortSoundIsFollowedBySilenceInALongClip) {
  const Pcm pcm = sg::render("click", 1.0f).samples;
  // Exactly zero, not merely quiet: the click lasts about 0.05 s, and the rest of the clip is
  // padding.
  EXPECT_EQ(sg::peak(slice(pcm, 0.2, 1.0)), 0);
}

// A looping source replays the clip end to start: that step must look like any other step.
TEST(SoundgenRecipes, PeriodicRecipesLoopWithoutASeam) {
  for (const std::string& r : sg::recipes()) {
    if (!sg::periodic(r)) continue;
    // Uneven lengths such as 0.37 s make a recipe fit its cycles to the clip; whole seconds alone
    // could hide a cycle cut short at the end.
    for (float length : {0.37f, 1.0f, 4.2f}) {
      const Pcm pcm = sg::render(r, length).samples;
      const std::size_t ch = static_cast<std::size_t>(sg::channels(r));
      ASSERT_GT(pcm.size(), 2 * ch);
      int widest = 0;
      // Stepping back by the channel count compares neighbouring samples of the same channel; in
      // interleaved stereo, adjacent values belong to different channels.
      for (std::size_t i = ch; i < pcm.size(); ++i) widest = std::max(widest, std::abs(pcm[i] - pcm[i - ch]));
      // The jump a loop makes, from the first channel's sample in the last frame back to the very
      // first sample.
      const int seam = std::abs(pcm.front() - pcm[pcm.size() - ch]);
      // Allows 5 % above the steepest step inside the clip: a widest step of 2000 permits a seam
      // of 2100.
      EXPECT_LE(seam, widest + widest / 20) << r << " at " << length << " s";  // as steep as the steepest step, give or take
    }
  }
}

}  // namespace

// The synthesised clips: length, audibility, determinism, seamless loops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "engine/audio/ClipSynth.h"

using engine::ClipSynth;

namespace {

using Pcm = std::vector<std::int16_t>;

// The bounds are truncated to whole samples and the end is left out: 0.2 to 1.0 of a 1000-sample
// clip copies samples 200 to 999. Both fractions must lie in 0 to 1 with from not above to, or the
// iterator range is invalid.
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
    {"engine", 2.0f}, {"brake", 1.5f}, {"horn", 2.0f},   {"door", 1.2f},    {"click", 0.05f}, {"crash", 2.5f},
    {"coins", 0.8f},  {"music", 8.0f}, {"bell", 2.0f},  {"whistle", 1.0f}, {"tone", 1.0f},
};

class Recipe : public ::testing::TestWithParam<RecipeCase> {};

TEST_P(Recipe, RendersAudiblePcmOfTheClipLengthTheSameEveryTime) {
  const RecipeCase& c = GetParam();
  ASSERT_TRUE(ClipSynth::knows(c.recipe));
  const Pcm pcm = ClipSynth::render(c.recipe, c.length);
  // The length is rounded to the nearest sample, not cut, so a renderer that truncates could come
  // out one short.
  EXPECT_EQ(pcm.size(), static_cast<std::size_t>(std::lround(c.length * ClipSynth::kRate)));
  EXPECT_GT(ClipSynth::peak(pcm), 16000);   // normalised, not clipped to nothing
  EXPECT_LT(ClipSynth::peak(pcm), 32767);   // and not clipping
  EXPECT_GT(ClipSynth::rms(pcm), 1000.0f);  // a sound, not a lone spike
  // A second render must match sample for sample, so whatever noise a recipe uses has to repeat
  // from the same start on each call.
  EXPECT_EQ(pcm, ClipSynth::render(c.recipe, c.length));
}

INSTANTIATE_TEST_SUITE_P(ClipSynth, Recipe, ::testing::ValuesIn(kRecipeCases),
                         [](const auto& info) { return std::string(info.param.recipe); });

TEST(ClipSynth, LengthOutsideTheUsableRange) {
  // Zero, negative and NaN lengths give no samples, while lengths beyond the maximum, infinity
  // included, are held to it. The expected count casts kMaxLength to a whole number first, so it
  // matches only while that constant is a whole number of seconds.
  const struct {
    float length;
    std::size_t samples;
  } cases[] = {{0.0f, 0},
               {-1.0f, 0},
               {std::numeric_limits<float>::quiet_NaN(), 0},
               {ClipSynth::kMaxLength * 4, static_cast<std::size_t>(ClipSynth::kMaxLength) * ClipSynth::kRate},
               {std::numeric_limits<float>::infinity(), static_cast<std::size_t>(ClipSynth::kMaxLength) * ClipSynth::kRate}};
  for (const auto& c : cases) {
    EXPECT_EQ(ClipSynth::sampleCount(c.length), c.samples) << c.length;
    EXPECT_EQ(ClipSynth::render("horn", c.length).size(), c.samples) << c.length;
  }
}

TEST(ClipSynth, UnknownRecipeIsSilenceOfTheClipLength) {
  // "Horn" is here because recipe names are case-sensitive: only the lower-case "horn" is known.
  for (const char* name : {"", "Horn", "nonesuch"}) {
    EXPECT_FALSE(ClipSynth::knows(name));
    const Pcm pcm = ClipSynth::render(name, 0.5f);
    EXPECT_EQ(pcm.size(), ClipSynth::sampleCount(0.5f));
    EXPECT_EQ(ClipSynth::peak(pcm), 0) << name;
  }
}

// Sustained sounds stretch over the clip; short sounds squeeze into short clips.
TEST(ClipSynth, SoundFillsTheClipItIsRenderedFor) {
  // The same fractions are tried at different lengths to tell stretching from a fixed duration.
  // The horn's window is 0.7 to 0.85 s in the 1 s clip but 4.2 to 5.1 s in the 6 s one.
  const struct {
    const char* recipe;
    float length;
    double from, to;  // the part that must be audible, fractions of the clip
  } cases[] = {
      {"horn", 1.0f, 0.7, 0.85},  {"horn", 6.0f, 0.7, 0.85},  {"brake", 4.0f, 0.6, 0.7},
      {"whistle", 3.0f, 0.8, 0.9}, {"engine", 0.3f, 0.8, 1.0}, {"music", 2.0f, 0.9, 1.0},
      {"click", 0.01f, 0.0, 0.5}, {"coins", 0.2f, 0.5, 0.8},  {"door", 3.0f, 0.55, 0.7},
  };
  for (const auto& c : cases) {
    const Pcm part = slice(ClipSynth::render(c.recipe, c.length), c.from, c.to);
    EXPECT_GT(ClipSynth::rms(part), 800.0f) << c.recipe << " at " << c.length << " s";
  }
}

TEST(ClipSynth, ShortSoundIsFollowedBySilenceInALongClip) {
  const Pcm pcm = ClipSynth::render("click", 1.0f);
  // From 0.2 s on, each sample must be exactly zero, so the click may not leave even a faint tail.
  EXPECT_EQ(ClipSynth::peak(slice(pcm, 0.2, 1.0)), 0);
}

// A looping source replays the clip end to start: that step must look like any other step.
TEST(ClipSynth, PeriodicRecipesLoopWithoutASeam) {
  for (const std::string& r : ClipSynth::recipes()) {
    if (!ClipSynth::periodic(r)) continue;
    // Two of the lengths are not whole seconds, so a recipe whose cycle merely divides one second
    // does not pass by luck.
    for (float length : {0.37f, 1.0f, 4.2f}) {
      const Pcm pcm = ClipSynth::render(r, length);
      ASSERT_GT(pcm.size(), 2u);
      int widest = 0;
      // The samples are promoted to int before the subtraction, so even a step from -32768 to
      // 32767 does not overflow.
      for (std::size_t i = 1; i < pcm.size(); ++i) widest = std::max(widest, std::abs(pcm[i] - pcm[i - 1]));
      const int seam = std::abs(pcm.front() - pcm.back());
      EXPECT_LE(seam, widest) << r << " at " << length << " s";
    }
  }
}

}  // namespace

#pragma once
// The game's own sounds, rendered from code at build time into the files the sound table
// names (a designer's recording can take the place of any of them). Each recipe fills exactly
// the length it is asked for, at kRate: sustained sounds stretch, short ones are squeezed into
// a shorter clip and followed by silence in a longer one. Loops ("engine_*", "squeal",
// "hubbub", "bell", "music_*") are periodic in their length, so a looping source has no seam.
//
// Rendering is deterministic: every render starts its noise generator from the same fixed rng
// start value, so the same recipe and length give the same samples.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace soundgen {

inline constexpr int kRate = 44100;           // samples per [s] per channel
inline constexpr float kMaxLength = 240.0f;   // [s]

struct Rendered {
  int channels = 1;                   // 2 for the music
  std::vector<std::int16_t> samples;  // interleaved
};

const std::vector<std::string>& recipes();
bool knows(std::string_view recipe);
bool periodic(std::string_view recipe);
int channels(std::string_view recipe);

// Frames in a clip of `length` s (clamped to [0, kMaxLength]; NaN counts as 0).
std::size_t frameCount(float length);
// An unknown recipe renders silence of the same length; callers report it (see knows()).
Rendered render(std::string_view recipe, float length);

float rms(const std::vector<std::int16_t>& pcm);  // in sample units, 0 for empty
int peak(const std::vector<std::int16_t>& pcm);   // largest |sample|

}  // namespace soundgen

#pragma once
// The game's sounds, rendered from code so that no sound file ships. An AudioClip names its
// recipe in `synth` and its length in `length`; render() returns mono 16-bit PCM at kRate that
// fills exactly that length (short sounds such as "click" are squeezed when the clip is
// shorter than the sound and followed by silence when it is longer; sustained sounds such as
// "horn" stretch). "engine", "music" and "bell" are periodic in the clip's length, so a looping
// source plays them without a seam.
//
// Rendering is deterministic: every render starts its noise generator from the same fixed rng
// start value, so the same recipe and length give the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ClipSynth {
 public:
  static constexpr int kRate = 22050;         // samples per [s], mono
  static constexpr float kMaxLength = 30.0f;  // [s]; a longer clip renders this much (the output loops it)

  // Known recipes: "engine", "brake", "horn", "door", "click", "crash", "coins", "music",
  // "bell" (level-crossing bell), "whistle" (guard's whistle), "tone" (440 Hz, for level checks),
  // "rise" (a tone gliding up an octave) and "beep" (a short warning), the driving cues.
  static const std::vector<std::string>& recipes();
  static bool knows(std::string_view recipe);
  static bool periodic(std::string_view recipe);  // loops seamlessly at any length

  // Samples in a clip of `length` s (clamped to [0, kMaxLength]; NaN counts as 0).
  static std::size_t sampleCount(float length);
  // An unknown recipe renders silence of the same length; callers log it (see knows()).
  static std::vector<std::int16_t> render(std::string_view recipe, float length);

  static float rms(const std::vector<std::int16_t>& pcm);  // in sample units, 0 for empty
  static int peak(const std::vector<std::int16_t>& pcm);   // largest |sample|
};

}  // namespace engine

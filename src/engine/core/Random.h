#pragma once
// Chance, one of the engine's documented singletons: the current Engine's random source.
// Every random choice of the game (the passengers of a level, the sky, ...) draws from it, so
// a run repeats exactly from its seed: `--seed N`, else a seed drawn once at start and
// written to the log as "seed: N". Each Engine owns one source, seeded on creation from the
// system's entropy; a runner or a test reseeds it before the first scene.
//
// The draws are our own mapping of std::mt19937's (standardised) output, not the standard
// library's distributions, whose results differ between libraries: a seed gives the same
// run on every build.
#include <cstdint>
#include <random>

namespace engine {

class RandomSource {
 public:
  RandomSource();                          // a seed drawn from the system's entropy
  explicit RandomSource(std::uint32_t seed) { reseed(seed); }

  void reseed(std::uint32_t seed);
  std::uint32_t seed() const { return seed_; }  // the last seed given
  std::uint32_t next();                         // 32 uniform bits
  int intIn(int lo, int hi);                    // uniform in [lo, hi]; lo when hi < lo
  float unit();                                 // uniform in [0, 1)

  static std::uint32_t drawSeed();  // from the system's entropy

 private:
  std::mt19937 gen_;
  std::uint32_t seed_ = 0;
};

class Random {
 public:
  // The current Engine's source; outside any engine (tools), one of the process's own.
  static RandomSource& source();
  static int range(int lo, int hi) { return source().intIn(lo, hi); }  // [lo, hi]
  static float value() { return source().unit(); }                     // [0, 1)
};

}  // namespace engine

/*
 * Maps the raw 32-bit output of one seeded generator to integers and floats, so the number of
 * draws each call takes shifts every later result.
 */
#include "engine/core/Random.h"

#include "engine/core/EngineLink.h"

namespace engine {

RandomSource::RandomSource() { reseed(drawSeed()); }

void RandomSource::reseed(std::uint32_t seed) {
  seed_ = seed;
  gen_.seed(seed);
}

std::uint32_t RandomSource::next() { return static_cast<std::uint32_t>(gen_()); }

int RandomSource::intIn(int lo, int hi) {
  if (hi <= lo) return lo;
  // Widened to 64 bits because hi - lo can overflow int.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;  // <= 2^32
  // Rejection keeps every value equally likely: draws in the last partial span are redrawn.
  const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
  std::uint64_t x = next();
  while (x >= limit) x = next();
  return static_cast<int>(static_cast<std::int64_t>(lo) + static_cast<std::int64_t>(x % span));
}

// Keeps the top 24 bits, which a float holds exactly, so the largest result is 16777215/16777216,
// below 1.
float RandomSource::unit() { return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f); }

std::uint32_t RandomSource::drawSeed() { return std::random_device{}(); }

RandomSource& Random::source() {
  if (RandomSource* r = link::random()) return *r;
  static RandomSource outside;
  return outside;
}

}  // namespace engine

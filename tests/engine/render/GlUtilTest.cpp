// Mesh normals packed into 10 bits a component, as the vertex buffers hold them: the shader must
// get back the same direction (to 1/511), the sign bits in the right places, and a damaged
// normal must not spill into its neighbours' bits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/render/GlUtil.h"

namespace {

// GL's reading of a signed normalised 10-bit field.
float field(std::uint32_t packed, int index) {
  std::int32_t v = static_cast<std::int32_t>((packed >> (10 * index)) & 0x3FFu);
  if (v & 0x200) v -= 0x400;
  return std::max(static_cast<float>(v) / 511.0f, -1.0f);
}

struct NormalCase {
  const char* name;
  float in[3];
  float out[3];
};

TEST(PackNormal, ComesBackAsTheSameDirectionComponentByComponent) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const float s = std::sqrt(1.0f / 3.0f);
  const NormalCase cases[] = {
      {"up", {0, 1, 0}, {0, 1, 0}},
      {"down", {0, -1, 0}, {0, -1, 0}},
      {"each axis negative", {-1, 0, 0}, {-1, 0, 0}},
      {"z only", {0, 0, -1}, {0, 0, -1}},
      {"diagonal", {s, -s, s}, {s, -s, s}},
      {"small negative", {-0.001f, 0.002f, -0.999f}, {-0.001f, 0.002f, -0.999f}},
      {"too long is clamped", {3, -2, 0.5f}, {1, -1, 0.5f}},
      {"not finite is zero", {nan, inf, -1}, {0, 0, -1}},
  };
  for (const NormalCase& c : cases) {
    const std::uint32_t p = engine::gl::packNormal(c.in[0], c.in[1], c.in[2]);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(field(p, i), c.out[i], 0.5f / 511.0f) << c.name << " [" << i << "]";
    EXPECT_EQ(p >> 30, 0u) << c.name << ": the spare two bits stay clear";
  }
}

}  // namespace

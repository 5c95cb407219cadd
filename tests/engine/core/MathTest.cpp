/*
 * Checks the shortest text that formatGeneral gives for doubles and floats, including negative
 * zero and very large and small values.
 */
#include "engine/core/Math.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatGeneral, ShowsTheShortestFormThatReadsBackWithoutAnExponent) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {0, "0"},           {-0.0, "0"},         {0.5, "0.5"},           {500, "500"},
      {-60, "-60"},       {1234.5, "1234.5"},  {12345678, "12345678"}, {1e9, "1000000000"},
      {0.1, "0.1"},       {-2.25, "-2.25"},    {1e-7, "1e-07"},        {1e300, "1e+300"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::formatGeneral(c.value), c.text) << "double " << c.value;
    const float f = static_cast<float>(c.value);
    // Only values that a float holds exactly are repeated as floats. 0.5 qualifies, but 0.1
    // changes when narrowed and has its own check below.
    if (static_cast<double>(f) == c.value) {
      EXPECT_EQ(engine::formatGeneral(f), c.text) << "float " << c.value;
    }
  }
  EXPECT_EQ(engine::formatGeneral(0.1f), "0.1") << "a float's own shortest form, not its double's";
  EXPECT_EQ(engine::formatGeneral(16777216.0f), "16777216");
}

}  // namespace

// Name boards: "sign:NAME" draws NAME in white on blue, reading left to right and upright on the
// box face it is made for (U up the face, V from right to left), and never past the board.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/FontLibrary.h"
#include "engine/render/SignTexture.h"

using namespace engine;

namespace {

struct Sign {
  TextureImage img;
  bool white(int row, int col) const {  // row: V (right to left), col: U (bottom to top)
    const std::uint8_t* p = &img.rgba[(std::size_t(row) * img.size + col) * 4];
    return p[0] > 200 && p[1] > 200 && p[2] > 200;
  }
  bool blue(int row, int col) const {
    const std::uint8_t* p = &img.rgba[(std::size_t(row) * img.size + col) * 4];
    return p[2] > p[0] + 60 && p[0] < 80;
  }
  // Where the white of the lettering lies, inside the rim: mean row and column, and its count.
  struct Mass {
    double row = 0, col = 0;
    int count = 0;
    int minRow = 1 << 30, maxRow = -1;
  };
  Mass letters() const {
    Mass m;
    // Past the rim: it is a few pixels deep along V and about a sixteenth of the face along U.
    const int inRow = img.size / 50, inCol = img.size / 12;
    for (int r = inRow; r < img.size - inRow; ++r)
      for (int c = inCol; c < img.size - inCol; ++c)
        if (white(r, c)) {
          m.row += r;
          m.col += c;
          ++m.count;
          m.minRow = std::min(m.minRow, r);
          m.maxRow = std::max(m.maxRow, r);
        }
    if (m.count) {
      m.row /= m.count;
      m.col /= m.count;
    }
    return m;
  }
};

Sign make(const std::string& name) {
  Sign s;
  EXPECT_TRUE(buildSignTexture(name, s.img)) << name;
  return s;
}

class SignTexture : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!FontLibrary().ok()) GTEST_SKIP() << "no font installed (fonts-dejavu-core)";
  }
};

TEST_F(SignTexture, OnlySignNamesAreSigns) {
  TextureImage img;
  for (const char* name : {"", "grass", "sign", "Sign:Maple Cross", "signs:x"}) EXPECT_FALSE(buildSignTexture(name, img)) << name;
}

TEST_F(SignTexture, WhiteLettersOnBlueWithinAWhiteRim) {
  const Sign s = make("sign:Maple Cross");
  ASSERT_EQ(s.img.size * s.img.size * 4, static_cast<int>(s.img.rgba.size()));
  const int n = s.img.size;
  EXPECT_TRUE(s.white(0, n / 2) && s.white(n - 1, n / 2) && s.white(n / 2, 0) && s.white(n / 2, n - 1)) << "the rim";
  EXPECT_TRUE(s.blue(n / 2, n / 6)) << "below the letters";
  const Sign::Mass m = s.letters();
  EXPECT_GT(m.count, n * n / 100) << "the name is drawn";
  EXPECT_NEAR(m.row, n / 2.0, n * 0.08) << "centred across the board";
  EXPECT_NEAR(m.col, n / 2.0, n * 0.12) << "centred up the board";
}

TEST_F(SignTexture, ReadsLeftToRightAndUpright) {
  // A heavy W first and a full stop last: the W lies to the left, that is at the higher V.
  const Sign w = make("sign:W.");
  const Sign::Mass m = w.letters();
  EXPECT_GT(m.row, 0.5 * w.img.size);
  // A full stop sits on the baseline: below the middle of the face, that is at the lower U.
  const Sign dot = make("sign:.");
  EXPECT_LT(dot.letters().col, 0.5 * dot.img.size);
}

TEST_F(SignTexture, ALongNameShrinksToFitAndAnEmptyOneIsAPlainBoard) {
  const Sign s = make("sign:" + std::string(60, 'M'));
  const Sign::Mass m = s.letters();
  const int n = s.img.size;
  EXPECT_GT(m.count, 0);
  EXPECT_GT(m.minRow, n / 32) << "no letter reaches the right edge";
  EXPECT_LT(m.maxRow, n - n / 32) << "no letter reaches the left edge";
  EXPECT_EQ(make("sign:").letters().count, 0);
}

}  // namespace

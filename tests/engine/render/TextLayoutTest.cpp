// Text shaped and broken into lines with the installed fonts: fallback per character, what
// HarfBuzz adds (kerning, marks, joining, direction), and wrapping by shaped widths.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/FontLibrary.h"
#include "engine/render/TextLayout.h"

using namespace engine;

namespace {

class TextLayoutTest : public ::testing::Test {
 protected:
  FontLibrary fonts;
  TextLayout layout{fonts};

  void SetUp() override {
    if (!fonts.ok()) GTEST_SKIP() << fonts.error();
  }
  float width(const std::string& s) {
    float w = 0;
    int n = 0;
    layout.measure(s, 0, w, n);
    return w;
  }
  LaidLine line(const std::string& s) {
    std::vector<LaidLine> out;
    layout.lines(s, 0, out);
    return out.empty() ? LaidLine{} : out[0];
  }
  // The x of the first glyph drawn from `s`'s own shaping, found in `within`.
  static float firstX(const LaidLine& within, const LaidLine& word) {
    for (std::size_t i = 0; i + word.glyphs.size() <= within.glyphs.size(); ++i) {
      bool same = true;
      for (std::size_t k = 0; k < word.glyphs.size() && same; ++k)
        same = within.glyphs[i + k].index == word.glyphs[k].index && within.glyphs[i + k].face == word.glyphs[k].face;
      if (same) return within.glyphs[i].x;
    }
    return -1;
  }
};

TEST_F(TextLayoutTest, EachCharacterFindsAFaceThatHasIt) {
  EXPECT_NE(fonts.primaryFile().find("DejaVuSans"), std::string::npos) << fonts.primaryFile();
  for (std::uint32_t cp : {0x41u, 0x141u /* Ł */, 0x3B8u /* θ */, 0x416u /* Ж */, 0x20ACu /* € */})
    EXPECT_EQ(fonts.faceFor(cp), 0) << std::hex << cp;
  const int cjk = fonts.faceFor(0x6771);  // 東
  if (cjk < 0) GTEST_SKIP() << "no installed font has Chinese characters (fonts-droid-fallback)";
  EXPECT_GT(cjk, 0) << "a fallback, not the primary";
  EXPECT_TRUE(fonts.faceHas(cjk, 0x6771));
  EXPECT_EQ(fonts.faceFor(0x4EAC), cjk) << "京 from the same fallback";
  EXPECT_EQ(fonts.faceFor(0x10FFFD), -1) << "a private-use character no font has";
}

TEST_F(TextLayoutTest, ShapingKernsAndPlacesMarksOnTheirBase) {
  // DejaVu Sans kerns A and V together.
  EXPECT_LT(width("AV"), width("A") + width("V") - 0.01f);
  EXPECT_NEAR(width("HH"), 2 * width("H"), 1e-4f) << "no kerning where the font has none";
  // e + combining acute is drawn as the font's own e-acute.
  const LaidLine decomposed = line("e\xCC\x81"), precomposed = line("\xC3\xA9");
  ASSERT_EQ(decomposed.glyphs.size(), 1u);
  ASSERT_EQ(precomposed.glyphs.size(), 1u);
  EXPECT_EQ(decomposed.glyphs[0].index, precomposed.glyphs[0].index);
  // x + combining circumflex has no such glyph: the mark is placed over the x, adding no width.
  const LaidLine marked = line("x\xCC\x82");
  ASSERT_EQ(marked.glyphs.size(), 2u);
  EXPECT_NEAR(marked.width, width("x"), 0.02f);
  EXPECT_EQ(marked.glyphs[1].face, 0);
  EXPECT_GT(marked.glyphs[1].x, 0.0f);
  EXPECT_LT(marked.glyphs[1].x, marked.width) << "the mark sits over its base";
}

TEST_F(TextLayoutTest, ArabicJoinsAndRightToLeftParagraphsStartAtTheRight) {
  // ب alone and in the middle of three take different forms.
  const LaidLine alone = line("\xD8\xA8"), three = line("\xD8\xA8\xD8\xA8\xD8\xA8");
  ASSERT_EQ(alone.glyphs.size(), 1u);
  ASSERT_EQ(three.glyphs.size(), 3u);
  EXPECT_NE(three.glyphs[1].index, alone.glyphs[0].index);
  // Hebrew "shalom olam": the first word written is the right one.
  const std::string shalom = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", olam = "\xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D";
  const LaidLine both = line(shalom + " " + olam);
  EXPECT_GT(firstX(both, line(shalom)), firstX(both, line(olam)));
  EXPECT_GE(firstX(both, line(olam)), 0.0f);
  // A Latin paragraph keeps its order.
  const LaidLine latin = line("ab cd");
  EXPECT_LT(firstX(latin, line("ab")), firstX(latin, line("cd")));
}

TEST_F(TextLayoutTest, WrapsByShapedWidths) {
  const float space = width("a b") - width("ab");
  const float station = width("Station");
  struct Case {
    const char* text;
    float maxWidth;  // [size units]; 0: none
    int lines;
  } cases[] = {
      {"Station Station", 0, 1},
      {"Station Station", 2 * station + space + 0.01f, 1},
      {"Station Station", 2 * station + space - 0.01f, 2},
      {"Station", station * 0.5f, 1},  // a word longer than the line stays whole
      {"Station\nStation", 0, 2},
      {"Station\n\nStation", 0, 3},
      {"", 0, 1},
      {"\xE6\x9D\xB1\xE4\xBA\xAC\xE6\x9D\xB1\xE4\xBA\xAC", width("\xE6\x9D\xB1\xE4\xBA\xAC") + 0.01f, 2},  // 東京東京
  };
  for (const Case& c : cases) {
    float w = 0;
    int n = 0;
    layout.measure(c.text, c.maxWidth, w, n);
    EXPECT_EQ(n, c.lines) << c.text << " at " << c.maxWidth;
    std::vector<LaidLine> lines;
    layout.lines(c.text, c.maxWidth, lines);
    ASSERT_EQ(int(lines.size()), n) << c.text;
    for (const LaidLine& l : lines) EXPECT_LE(l.width, w + 1e-5f);
    // The cached layout is the same, for each width its own.
    EXPECT_EQ(layout.cachedLines(c.text, c.maxWidth).size(), lines.size()) << c.text << " at " << c.maxWidth;
  }
  EXPECT_NEAR(width("Station   "), station, 1e-4f) << "trailing spaces do not count";
  EXPECT_NEAR(width("  Station"), station + 2 * space, 1e-4f) << "leading ones do";
}

TEST_F(TextLayoutTest, BrokenUtf8AndUnknownCharactersStillLayOut) {
  EXPECT_EQ(TextLayout::decode("a\xC3"), (std::vector<std::uint32_t>{'a', 0xFFFD}));
  EXPECT_EQ(TextLayout::decode("\xE2\x82\xAC\xF0\x9F"), (std::vector<std::uint32_t>{0x20AC, 0xFFFD, 0xFFFD}));
  for (const char* s : {"\xC3", "a\xFF" "b", "\xF4\x8F\xBF\xBD" /* U+10FFFD */}) {
    const LaidLine l = line(s);
    EXPECT_FALSE(l.glyphs.empty()) << "drawn as the font's box, never dropped";
    EXPECT_GT(l.width, 0.0f);
  }
}

TEST_F(TextLayoutTest, UnusedWordsLeaveTheCache) {
  for (int i = 0; i < 5000; ++i) width("w" + std::to_string(i));
  const std::size_t full = layout.cachedWords();
  EXPECT_GE(full, 5000u);
  for (int f = 0; f < 700; ++f) {
    width("kept");
    layout.endFrame();
  }
  EXPECT_LT(layout.cachedWords(), 100u);
  EXPECT_NEAR(width("kept"), width("kept"), 0.0f);
}

}  // namespace

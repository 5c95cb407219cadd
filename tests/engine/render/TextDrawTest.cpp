// Labels drawn with the installed fonts, checked by pixels: place names in five scripts show
// their own glyphs (never '?' or the font's empty box), and a label on a larger screen is drawn
// from glyphs rasterised at its size there, not a small bitmap stretched.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/GlTestSupport.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestScene.h"

using namespace engine;

namespace {

const std::string kCities = "\xC5\x81\xC3\xB3\x64\xC5\xBA Z\xC3\xBCrich \xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1 "
                            "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0 \xE6\x9D\xB1\xE4\xBA\xAC";  // Łódź Zürich Αθήνα Москва 東京

// A grey picture of ink (0..255), cropped to where the ink is.
struct Ink {
  int w = 0, h = 0;
  std::vector<int> v;
  int at(int x, int y) const { return v[std::size_t(y) * std::size_t(w) + std::size_t(x)]; }
};

Ink crop(const std::vector<int>& px, int w, int h, int threshold = 40) {
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (px[std::size_t(y) * std::size_t(w) + std::size_t(x)] > threshold) {
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  Ink out;
  if (x1 < 0) return out;
  out.w = x1 - x0 + 1;
  out.h = y1 - y0 + 1;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) out.v.push_back(px[std::size_t(y) * std::size_t(w) + std::size_t(x)]);
  return out;
}

// The share of pixels two pictures agree on (within 40 of 255); 0 when their sizes differ.
double agreement(const Ink& a, const Ink& b) {
  if (a.w != b.w || a.h != b.h || a.v.empty()) return 0.0;
  int same = 0;
  for (std::size_t i = 0; i < a.v.size(); ++i) same += std::abs(a.v[i] - b.v[i]) <= 40 ? 1 : 0;
  return double(same) / double(a.v.size());
}

// The characters of a UTF-8 string, each as its own UTF-8 string.
std::vector<std::string> characters(const std::string& s) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < s.size();) {
    std::size_t j = i + 1;
    while (j < s.size() && (static_cast<unsigned char>(s[j]) & 0xC0) == 0x80) ++j;
    out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

class TextDrawTest : public gltest::GlTest {
 protected:
  static constexpr float kLeft = 20, kTop = 10, kRow = 28;  // [reference px]
  static constexpr int kSize = 22;                          // [reference px]

  void SetUp() override {
    GlTest::SetUp();
    if (IsSkipped()) return;
    if (!FontLibrary().ok()) GTEST_SKIP() << "no font installed";
  }
  // Each text in a row of its own, from the upper left, white on black; then one frame.
  void drawRows(const std::vector<std::string>& texts, int fontSize = kSize, float row = kRow) {
    ASSERT_TRUE(load([&](Scene& s) {
      s.createObject("Main")->addComponent<Camera>()->clearColor = Color(0, 0, 0, 1);
      GameObject* cv = uitest::canvas(s);
      for (std::size_t i = 0; i < texts.size(); ++i) {
        GameObject* o = uitest::widget(s, cv, "Row" + std::to_string(i), Vec2(0, 1),
                                       Vec2(kLeft, -kTop - row * float(i)), Vec2(1240, row));
        Text* t = o->addComponent<Text>();
        t->text = texts[i];
        t->fontSize = fontSize;
        t->alignment = 0;
      }
    }));
    frame();
  }
  // Row i's red channel, in screen pixels, with the origin at its upper left.
  std::vector<int> rowPixels(int i, int& rw, int& rh, float row = kRow) const {
    const float k = float(w) / 1280.0f;
    const int x0 = int(kLeft * k), y0 = int((kTop + row * float(i)) * k);
    rw = int(1240 * k);
    rh = int(row * k);
    std::vector<int> out(std::size_t(rw) * std::size_t(rh));
    for (int y = 0; y < rh; ++y)
      for (int x = 0; x < rw; ++x) out[std::size_t(y) * std::size_t(rw) + std::size_t(x)] = at(x0 + x, y0 + y).r;
    return out;
  }
  Ink rowInk(int i) const {
    int rw = 0, rh = 0;
    const std::vector<int> p = rowPixels(i, rw, rh);
    return crop(p, rw, rh);
  }
};

TEST_F(TextDrawTest, PlaceNamesInFiveScriptsShowTheirOwnGlyphs) {
  {
    FontLibrary fonts;
    if (fonts.faceFor(0x6771) < 0) GTEST_SKIP() << "no installed font has Chinese characters (fonts-droid-fallback)";
  }
  const std::vector<std::string> chars = characters(kCities);
  // The label grown one character at a time: each row adds one glyph at its place in the label.
  std::vector<std::string> prefixes, alone;
  std::string grown;
  for (const std::string& c : chars) {
    grown += c;
    if (c == " ") continue;
    prefixes.push_back(grown);
    alone.push_back(c);
  }
  ASSERT_EQ(prefixes.size(), 23u);
  drawRows(prefixes);
  std::vector<std::vector<int>> grownRows;
  int rw = 0, rh = 0;
  for (std::size_t i = 0; i < prefixes.size(); ++i) grownRows.push_back(rowPixels(int(i), rw, rh));

  // The same glyphs drawn alone, and what a missing one would look like.
  alone.push_back("?");
  alone.push_back("\xF4\x8F\xBF\xBD");  // U+10FFFD: no font has it, the primary draws its box
  drawRows(alone);
  const Ink question = rowInk(int(alone.size() - 2)), box = rowInk(int(alone.size() - 1));
  ASSERT_FALSE(question.v.empty());
  ASSERT_FALSE(box.v.empty()) << "the box for a missing character is drawn";

  for (std::size_t i = 0; i < prefixes.size(); ++i) {
    SCOPED_TRACE("character " + std::to_string(i) + ": " + alone[i]);
    // What this character added to the label.
    std::vector<int> added(grownRows[i].size());
    for (std::size_t p = 0; p < added.size(); ++p)
      added[p] = std::max(0, grownRows[i][p] - (i > 0 ? grownRows[i - 1][p] : 0));
    const Ink inLabel = crop(added, rw, rh), single = rowInk(int(i));
    ASSERT_FALSE(single.v.empty());
    EXPECT_GE(agreement(inLabel, single), 0.9) << "the label draws the glyph the character draws alone ("
                                                << inLabel.w << "x" << inLabel.h << " vs " << single.w << "x"
                                                << single.h << ")";
    EXPECT_LT(agreement(single, question), 0.8) << "not a '?'";
    EXPECT_LT(agreement(single, box), 0.8) << "not the missing-glyph box";
  }
}

// The width, in pixels, of the soft edge between background and ink, averaged over every edge
// crossed along the rows and columns of a picture.
double edgeWidth(const std::vector<int>& p, int w, int h) {
  long widths = 0, edges = 0;
  auto scan = [&](int n, auto&& value) {
    int i = 0;
    while (i < n) {
      // A run of partial pixels between a clear one and a full one, either way round.
      if (value(i) > 25 && value(i) < 230 && i > 0 && (value(i - 1) <= 25 || value(i - 1) >= 230)) {
        const bool fromClear = value(i - 1) <= 25;
        int j = i;
        while (j < n && value(j) > 25 && value(j) < 230) ++j;
        if (j < n && (value(j) >= 230) == fromClear) {
          widths += j - i;
          ++edges;
        }
        i = j;
      } else {
        ++i;
      }
    }
  };
  for (int y = 0; y < h; ++y) scan(w, [&](int x) { return p[std::size_t(y) * std::size_t(w) + std::size_t(x)]; });
  for (int x = 0; x < w; ++x) scan(h, [&](int y) { return p[std::size_t(y) * std::size_t(w) + std::size_t(x)]; });
  return edges ? double(widths) / double(edges) : 99.0;
}

// A picture stretched to twice its size, read between its pixels: what scaling a bitmap gives.
std::vector<int> stretchTwice(const std::vector<int>& p, int w, int h) {
  std::vector<int> out(std::size_t(4) * std::size_t(w) * std::size_t(h));
  auto at = [&](int x, int y) {
    return float(p[std::size_t(std::clamp(y, 0, h - 1)) * std::size_t(w) + std::size_t(std::clamp(x, 0, w - 1))]);
  };
  for (int y = 0; y < 2 * h; ++y)
    for (int x = 0; x < 2 * w; ++x) {
      const float fx = (x + 0.5f) / 2 - 0.5f, fy = (y + 0.5f) / 2 - 0.5f;
      const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
      const float ax = fx - x0, ay = fy - y0;
      const float v = (at(x0, y0) * (1 - ax) + at(x0 + 1, y0) * ax) * (1 - ay) +
                      (at(x0, y0 + 1) * (1 - ax) + at(x0 + 1, y0 + 1) * ax) * ay;
      out[std::size_t(y) * std::size_t(2 * w) + std::size_t(x)] = int(std::lround(v));
    }
  return out;
}

TEST_F(TextDrawTest, ALabelScalesWithTheScreenWithoutBlur) {
  struct Drawn {
    Ink ink;
    double edge = 0, stretched = 0;
  };
  auto drawAt = [&](int width, int height) {
    open(width, height);
    Drawn d;
    if (!app) return d;
    drawRows({kCities}, 48, 80);  // a title
    int rw = 0, rh = 0;
    const std::vector<int> p = rowPixels(0, rw, rh, 80);
    d.ink = crop(p, rw, rh);
    d.edge = edgeWidth(p, rw, rh);
    d.stretched = edgeWidth(stretchTwice(p, rw, rh), 2 * rw, 2 * rh);
    return d;
  };
  const Drawn small = drawAt(1280, 720), large = drawAt(2560, 1440);
  ASSERT_FALSE(small.ink.v.empty());
  ASSERT_FALSE(large.ink.v.empty());
  // Twice the screen: twice the label, within a pixel or two of rounding per glyph.
  EXPECT_NEAR(double(large.ink.w) / small.ink.w, 2.0, 0.04);
  EXPECT_NEAR(double(large.ink.h) / small.ink.h, 2.0, 0.15) << "hinting snaps the smaller one's heights to pixels";
  // Rasterised at the drawn size, an edge is as sharp at 2560x1440 as at 1280x720: about a
  // pixel. A 1280x720 bitmap stretched twice would have edges twice as soft.
  EXPECT_LT(small.edge, 1.6) << "edges at 1280x720";
  EXPECT_LT(large.edge, 1.6) << "edges at 2560x1440";
  EXPECT_LT(large.edge, small.edge * 1.25);
  EXPECT_GT(small.stretched, small.edge * 1.4) << "the measure tells a stretched label from a sharp one";
}

}  // namespace

/*
 * Bakes a fixed set of characters into the top rows of a shared atlas and keeps a quad, atlas
 * coordinates and advance for each. Callers decode() text to code points, then look each one up
 * with glyph().
 */
#include "engine/render/Font.h"

#include <fstream>
#include <iterator>

#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

namespace engine {

std::string Font::findSystemFont() {
  for (const char* p : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/TTF/DejaVuSans.ttf",
                        "/usr/share/fonts/dejavu/DejaVuSans.ttf", "/usr/local/share/fonts/DejaVuSans.ttf"}) {
    std::ifstream f(p, std::ios::binary);
    if (f) return p;
  }
  return {};
}

bool Font::load(const std::string& path, std::vector<std::uint8_t>& atlas, int w, int h, int rows) {
  // Cleared first, so a failed load leaves loaded() false.
  glyphs_.clear();
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  const std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  stbtt_fontinfo info;
  if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) return false;

  std::vector<int> cps;
  for (int c = 32; c < 127; ++c) cps.push_back(c);
  for (int c = 160; c < 256; ++c) cps.push_back(c);
  for (int c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2190, 0x2191, 0x2192, 0x2193})
    cps.push_back(c);
  std::vector<stbtt_packedchar> packed(cps.size());
  stbtt_pack_range range{};
  range.font_size = kBakedSize;
  range.array_of_unicode_codepoints = cps.data();
  range.num_chars = static_cast<int>(cps.size());
  range.chardata_for_range = packed.data();

  stbtt_pack_context pc;
  // Packing is confined to the first `rows` rows, with one pixel between glyphs.
  if (!stbtt_PackBegin(&pc, atlas.data(), w, rows, w, 1, nullptr)) return false;
  const int ok = stbtt_PackFontRanges(&pc, ttf.data(), 0, &range, 1);
  stbtt_PackEnd(&pc);
  if (!ok) return false;

  const float scale = stbtt_ScaleForPixelHeight(&info, kBakedSize);
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
  ascent_ = asc * scale;
  // desc is negative below the baseline, so subtracting it adds to the height: 1900 - (-500) + 0 =
  // 2400 font units before scaling.
  lineHeight_ = (asc - desc + gap) * scale;
  for (std::size_t i = 0; i < cps.size(); ++i) {
    const stbtt_packedchar& p = packed[i];
    // v is divided by the full atlas height, not by rows: y0 = 64 with h = 1024 gives 0.0625.
    glyphs_[static_cast<std::uint32_t>(cps[i])] =
        Glyph{p.xoff, p.yoff, p.xoff2, p.yoff2, float(p.x0) / w, float(p.y0) / h, float(p.x1) / w, float(p.y1) / h,
              p.xadvance};
  }
  return true;
}

const Glyph* Font::glyph(std::uint32_t cp) const {
  if (auto it = glyphs_.find(cp); it != glyphs_.end()) return &it->second;
  if (auto it = glyphs_.find('?'); it != glyphs_.end()) return &it->second;
  return nullptr;
}

std::vector<std::uint32_t> Font::decode(std::string_view s) {
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The leading bits give the sequence length; 0 marks a byte that cannot start one.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload. For E2 82 AC it is 0x0F, giving 2, then 130, then
    // 8364, which is U+20AC.
    std::uint32_t cp = len == 1 ? c : c & (0x7F >> len);
    bool bad = false;
    for (int k = 1; k < len; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) bad = true;
      cp = (cp << 6) | (cc & 0x3F);
    }
    out.push_back(bad ? 0xFFFD : cp);
    // A broken sequence skips one byte only, so C3 41 gives U+FFFD and still shows the A.
    i += bad ? 1 : len;
  }
  return out;
}

}  // namespace engine

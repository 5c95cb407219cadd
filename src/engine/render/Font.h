#pragma once
// The interface font: DejaVu Sans from the system (fonts-dejavu-core), baked once with
// stb_truetype into the top of the interface atlas. Text is UTF-8; characters outside the
// baked set (ASCII, Latin-1 and common punctuation) show as '?'.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

struct Glyph {
  float x0, y0, x1, y1;  // quad relative to the pen on the baseline, y down, [baked px]
  float u0, v0, u1, v1;  // atlas coordinates
  float advance;         // [baked px]
};

class Font {
 public:
  static constexpr float kBakedSize = 48.0f;  // [px]

  // The DejaVu Sans file, or empty when none is installed.
  static std::string findSystemFont();
  // Bakes into `atlas` (one channel, atlasWidth wide, at least `rows` rows): false when the
  // file cannot be read or the glyphs do not fit.
  bool load(const std::string& path, std::vector<std::uint8_t>& atlas, int atlasWidth, int atlasHeight, int rows);
  bool loaded() const { return !glyphs_.empty(); }

  const Glyph* glyph(std::uint32_t codepoint) const;  // '?' for a missing one, nullptr if not loaded
  float ascent() const { return ascent_; }            // [baked px], above the baseline
  float lineHeight() const { return lineHeight_; }    // [baked px]

  // Decodes UTF-8 (a broken sequence gives U+FFFD, shown as '?').
  static std::vector<std::uint32_t> decode(std::string_view utf8);

 private:
  std::unordered_map<std::uint32_t, Glyph> glyphs_;
  float ascent_ = 0, lineHeight_ = 0;
};

}  // namespace engine

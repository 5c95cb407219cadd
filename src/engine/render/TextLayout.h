#pragma once
// Text shaped and broken into lines, in size units (1 = the text size, see FontLibrary), so one
// layout serves every pixel size and what is measured is what is drawn.
//
// A paragraph (between '\n's) is cut into words at spaces, and between the characters of
// Chinese and Japanese, which break anywhere. Each word is shaped by HarfBuzz (kerning,
// ligatures, combining marks, the joining and direction of its script) in runs of one face:
// the primary font where it has the character, else the fallback that has it; a combining
// mark stays with its base's face where that face has it. A paragraph whose first letter is
// right-to-left (Hebrew, Arabic) lays its words from the right. Shaped words are cached and
// dropped when unused for a while.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/FontLibrary.h"

namespace engine {

struct LaidGlyph {
  int face = 0;
  std::uint32_t index = 0;  // the glyph in its face
  float x = 0, y = 0;       // pen from the line's left end on the baseline, y up, [size units]
};

struct LaidLine {
  std::vector<LaidGlyph> glyphs;
  float width = 0;  // without trailing spaces, [size units]
};

class TextLayout {
 public:
  explicit TextLayout(FontLibrary& fonts) : fonts_(fonts) {}

  // Explicit breaks, then word wrap where a line would pass `maxWidth` (size units; a word
  // longer than that stays whole on its own line). maxWidth <= 0: no wrapping.
  void lines(std::string_view utf8, float maxWidth, std::vector<LaidLine>& out);
  // The widest line when wrapped at maxWidth, and the number of lines.
  void measure(std::string_view utf8, float maxWidth, float& width, int& lineCount);
  // lines() of a label drawn frame after frame, kept while it is: a frame costs one lookup.
  const std::vector<LaidLine>& cachedLines(std::string_view utf8, float maxWidth);

  // Called once a frame: words unused for a few seconds leave the cache.
  void endFrame();
  std::size_t cachedWords() const { return words_.size(); }
  std::size_t cachedLabels() const { return labels_.size(); }

  // Decodes UTF-8 (a broken sequence gives U+FFFD).
  static std::vector<std::uint32_t> decode(std::string_view utf8);

 private:
  struct Word {
    std::vector<LaidGlyph> glyphs;  // from the word's left end, [size units]
    float advance = 0;
    std::uint64_t used = 0;  // frame
  };
  struct Token {
    std::string_view text;
    int spacesAfter = 0;
  };
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  struct Label {
    std::vector<LaidLine> lines;
    std::uint64_t used = 0;  // frame
  };
  // A label's text with its wrapping width appended, as the key of labels_.
  static void labelKey(std::string_view utf8, float maxWidth, std::string& out);

  FontLibrary& fonts_;
  std::unordered_map<std::string, Word, Hash, std::equal_to<>> words_;
  std::unordered_map<std::string, Label, Hash, std::equal_to<>> labels_;
  std::string key_;  // scratch
  std::uint64_t frame_ = 1;
  float space_ = -1;  // the primary's space advance, [size units]

  const Word& word(std::string_view utf8);
  void shapeRun(std::string_view utf8, int face, Word& w, float& pen);
  float space();
  static void tokens(std::string_view paragraph, std::vector<Token>& out);
  template <class Emit> void wrap(std::string_view utf8, float maxWidth, Emit&& emit);
};

}  // namespace engine

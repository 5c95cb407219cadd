/*
 * Breaks UTF-8 text into lines of positioned glyphs, measured in units of the text size.
 * Paragraphs are cut into words, each shaped with HarfBuzz and cached, and one wrapping routine
 * feeds both the full layout and the plain measurement, so the two agree. Whole labels are cached
 * above that. Entries carry the frame of their last use, and endFrame drops old ones, so call it
 * when no returned lines are still being read.
 */
#include "engine/render/TextLayout.h"

#include <hb.h>

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

constexpr std::uint64_t kKeepFrames = 600;  // a word unused this long may leave the cache
constexpr std::size_t kCacheWords = 4096;   // below this nothing is dropped
constexpr std::size_t kCacheLabels = 1024;  // the same for whole labels

// Chinese and Japanese break between any two characters.
bool breaksAnywhere(std::uint32_t cp) {
  return (cp >= 0x3040 && cp <= 0x30FF) || (cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0x4E00 && cp <= 0x9FFF) ||
         (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0x20000 && cp <= 0x2FFFF);
}

// A combining mark, joiner or variation selector: drawn from its base's face where it can be.
bool joinsBase(std::uint32_t cp) {
  if (cp == 0x200C || cp == 0x200D || (cp >= 0xFE00 && cp <= 0xFE0F)) return true;
  const auto cat = hb_unicode_general_category(hb_unicode_funcs_get_default(), cp);
  return cat == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK || cat == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
         cat == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK;
}

bool isLetter(std::uint32_t cp) {
  // Relies on HarfBuzz listing its letter categories side by side, from lowercase to uppercase.
  const auto cat = hb_unicode_general_category(hb_unicode_funcs_get_default(), cp);
  return cat >= HB_UNICODE_GENERAL_CATEGORY_LOWERCASE_LETTER && cat <= HB_UNICODE_GENERAL_CATEGORY_UPPERCASE_LETTER;
}

bool rightToLeft(std::uint32_t cp) {
  return hb_script_get_horizontal_direction(hb_unicode_script(hb_unicode_funcs_get_default(), cp)) == HB_DIRECTION_RTL;
}

// The code point at s[i], moving i past it (a broken sequence: U+FFFD, one byte).
std::uint32_t next(std::string_view s, std::size_t& i) {
  const auto c = static_cast<unsigned char>(s[i]);
  const int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (len == 0 || i + std::size_t(len) > s.size()) {
    ++i;
    return 0xFFFD;
  }
  std::uint32_t cp = len == 1 ? c : c & (0x7F >> len);
  for (int k = 1; k < len; ++k) {
    const auto cc = static_cast<unsigned char>(s[i + std::size_t(k)]);
    if ((cc & 0xC0) != 0x80) {
      // Only one byte is skipped, so E4 41 42 gives U+FFFD, then A and B, instead of swallowing
      // them.
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (cc & 0x3F);
  }
  i += std::size_t(len);
  return cp;
}

// Right to left when the first letter is.
bool startsRightToLeft(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const std::uint32_t c = next(s, i);
    if (c < 0x80) {
      // Unsigned wrap-around puts digits, spaces and most punctuation far above 26, so they are
      // passed over and a later letter decides.
      if ((c | 0x20) - 'a' < 26u) return false;
    } else if (isLetter(c)) {
      return rightToLeft(c);
    }
  }
  return false;
}

}  // namespace

std::vector<std::uint32_t> TextLayout::decode(std::string_view s) {
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < s.size();) out.push_back(next(s, i));
  return out;
}

float TextLayout::space() {
  // Negative means not measured yet; without fonts the width settles at 0.
  if (space_ < 0) {
    space_ = 0;
    if (fonts_.ok()) {
      const Word& w = word(" ");
      space_ = w.advance;
    }
  }
  return space_;
}

// "  ab c" gives an empty token with 2 spaces, "ab" with 1 and "c" with 0. Ideographs straight
// after "ab" would leave it 0 spaces and become one token each. An empty paragraph gives none.
void TextLayout::tokens(std::string_view p, std::vector<Token>& out) {
  out.clear();
  std::size_t i = 0;
  while (i < p.size() && p[i] == ' ') ++i;  // leading spaces: a token of no text
  if (i > 0) out.push_back({p.substr(0, 0), int(i)});
  while (i < p.size()) {
    std::size_t j = i;
    while (j < p.size() && p[j] != ' ') {
      std::size_t after = j;
      if (!breaksAnywhere(next(p, after))) {
        j = after;
        continue;
      }
      // An ideograph is a word of its own (with the marks after it); so is what came before it.
      if (j == i) {
        j = after;
        for (std::size_t m = j; m < p.size() && p[m] != ' ' && joinsBase(next(p, m));) j = m;
      }
      break;
    }
    std::size_t k = j;
    while (k < p.size() && p[k] == ' ') ++k;
    out.push_back({p.substr(i, j - i), int(k - j)});
    i = k;
  }
}

// Appends glyphs from pen on and leaves pen at the run's end, where the next run, in another face,
// continues.
void TextLayout::shapeRun(std::string_view utf8, int face, Word& w, float& pen) {
  hb_buffer_t* buf = hb_buffer_create();
  hb_buffer_add_utf8(buf, utf8.data(), int(utf8.size()), 0, int(utf8.size()));
  hb_buffer_guess_segment_properties(buf);
  hb_shape(fonts_.hbFont(face), buf, nullptr, 0);
  unsigned n = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &n);
  const float k = fonts_.unitsToSize(face);
  for (unsigned i = 0; i < n; ++i) {
    // After shaping, HarfBuzz's codepoint field holds a glyph index in this face, no longer a
    // character.
    w.glyphs.push_back({face, info[i].codepoint, pen + float(pos[i].x_offset) * k, float(pos[i].y_offset) * k});
    pen += float(pos[i].x_advance) * k;
  }
  hb_buffer_destroy(buf);
}

// Glyph positions start at 0 in each word, so one cached entry serves wherever the word lands on a
// line.
const TextLayout::Word& TextLayout::word(std::string_view utf8) {
  if (auto it = words_.find(utf8); it != words_.end()) {
    it->second.used = frame_;
    return it->second;
  }
  Word w;
  w.used = frame_;
  // Runs of one face, in the order they are written.
  struct Run {
    std::size_t from, to;
    int face;
  };
  std::vector<Run> runs;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t from = i;
    const std::uint32_t c = next(utf8, i);
    int face = fonts_.faceFor(c);
    // A mark kept in its base's run is shaped together with the base and can be placed on it; a
    // run of its own would lose that context.
    if (!runs.empty() && joinsBase(c) && fonts_.faceHas(runs.back().face, c)) face = runs.back().face;
    if (face < 0) face = !runs.empty() && joinsBase(c) ? runs.back().face : 0;  // drawn as the primary's box
    if (!runs.empty() && runs.back().face == face) runs.back().to = i;
    else runs.push_back({from, i, face});
  }
  // A right-to-left word's runs are laid from the right.
  const bool rtl = startsRightToLeft(utf8);
  // shapeRun moves the pen rightwards, so the run written last has to be laid first.
  if (rtl) std::reverse(runs.begin(), runs.end());
  float pen = 0;
  for (const Run& r : runs) shapeRun(utf8.substr(r.from, r.to - r.from), r.face, w, pen);
  w.advance = pen;
  return words_.emplace(std::string(utf8), std::move(w)).first->second;
}

// Fills lines greedily and hands each to emit. With a maxWidth of 0 or less, only newlines break.
// The pointers in `line` lead into the word cache, so no word may be dropped before emit has run.
template <class Emit> void TextLayout::wrap(std::string_view s, float maxWidth, Emit&& emit) {
  std::vector<Token> toks;
  std::vector<const Word*> line;
  std::vector<int> spaces;
  const float sp = space();
  auto finish = [&](bool rtl) {
    // Trailing spaces do not count.
    float width = 0;
    for (std::size_t i = 0; i < line.size(); ++i) width += line[i]->advance + (i + 1 < line.size() ? spaces[i] * sp : 0);
    emit(line, spaces, width, rtl, sp);
    line.clear();
    spaces.clear();
  };
  std::size_t start = 0;
  while (true) {
    const std::size_t end = std::min(s.find('\n', start), s.size());
    const std::string_view para = s.substr(start, end - start);
    tokens(para, toks);
    const bool rtl = startsRightToLeft(para);
    float x = 0;
    for (const Token& t : toks) {
      const Word& w = word(t.text);
      // An empty line takes any word, so one wider than maxWidth stays whole on its own line. The
      // small slack keeps rounding from wrapping text that just fits.
      if (!line.empty() && maxWidth > 0 && x + w.advance > maxWidth + 1e-4f) {
        finish(rtl);
        x = 0;
      }
      line.push_back(&w);
      spaces.push_back(t.spacesAfter);
      x += w.advance + float(t.spacesAfter) * sp;
    }
    finish(rtl);
    // Text ending in a newline still gets a last empty line: "a\n" gives two lines, and empty text
    // gives one.
    if (end >= s.size()) break;
    start = end + 1;
  }
}

void TextLayout::lines(std::string_view s, float maxWidth, std::vector<LaidLine>& out) {
  out.clear();
  if (!fonts_.ok()) return;
  wrap(s, maxWidth, [&](const std::vector<const Word*>& words, const std::vector<int>& spaces, float width, bool rtl,
                        float sp) {
    LaidLine l;
    l.width = width;
    // Left to right in the order written, or from the right for a right-to-left paragraph.
    float x = 0;
    for (std::size_t k = 0; k < words.size(); ++k) {
      const std::size_t i = rtl ? words.size() - 1 - k : k;
      // Spaces written after a word lie on its left here, so they are added before it. The last
      // written word comes first, and its trailing spaces are left out.
      if (rtl && k > 0) x += float(spaces[i]) * sp;
      for (const LaidGlyph& g : words[i]->glyphs) l.glyphs.push_back({g.face, g.index, x + g.x, g.y});
      x += words[i]->advance;
      if (!rtl) x += float(spaces[i]) * sp;
    }
    out.push_back(std::move(l));
  });
}

void TextLayout::measure(std::string_view s, float maxWidth, float& width, int& count) {
  width = 0;
  count = 0;
  if (!fonts_.ok()) return;
  wrap(s, maxWidth, [&](const std::vector<const Word*>&, const std::vector<int>&, float w, bool, float) {
    width = std::max(width, w);
    ++count;
  });
}

void TextLayout::labelKey(std::string_view utf8, float maxWidth, std::string& out) {
  // The width's raw bytes follow the text, so the same text at two widths has two entries.
  out.assign(utf8);
  char width[sizeof maxWidth];
  std::memcpy(width, &maxWidth, sizeof maxWidth);
  out.append(width, sizeof width);
}

const std::vector<LaidLine>& TextLayout::cachedLines(std::string_view utf8, float maxWidth) {
  labelKey(utf8, maxWidth, key_);  // the scratch string keeps its room: no allocation once warm
  if (auto it = labels_.find(std::string_view(key_)); it != labels_.end()) {
    it->second.used = frame_;
    return it->second.lines;
  }
  Label& l = labels_[key_];
  l.used = frame_;
  lines(utf8, maxWidth, l.lines);
  return l.lines;
}

void TextLayout::endFrame() {
  ++frame_;
  // A cache within its limit is left alone. Above it, an entry last used in frame 100 goes once
  // frame_ reaches 701; younger ones stay, even if the cache remains over the limit.
  auto prune = [&](auto& cache, std::size_t keep) {
    if (cache.size() <= keep) return;
    for (auto it = cache.begin(); it != cache.end();)
      it = frame_ - it->second.used > kKeepFrames ? cache.erase(it) : std::next(it);
  };
  prune(words_, kCacheWords);
  prune(labels_, kCacheLabels);
}

}  // namespace engine

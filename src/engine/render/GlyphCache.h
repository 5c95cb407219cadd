#pragma once
// Glyphs rasterised by FreeType at the pixel size they are drawn at, kept in pages of the
// interface atlas (bands of rows, filled shelf by shelf on demand). When no page has room, the
// page used longest ago is emptied and filled again; a page that glyphs of the current batch
// come from is never emptied, so a glyph that finds no room is left out of that batch (with
// one log line) rather than drawn from a page rewritten under it.
//
// Hinting: FreeType's light hinting (vertical only) for text up to kHintedPx, where it keeps
// stems and the baseline crisp; none above, where the outlines are sharp on their own.
#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/FontLibrary.h"

namespace engine {

struct CachedGlyph {
  int left = 0, top = 0;       // bitmap's left edge from the pen, top row above the baseline, [px]
  int width = 0, height = 0;   // [px]; 0 for a glyph with no ink (a space)
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas coordinates, v0 the top row
};

class GlyphCache {
 public:
  static constexpr int kHintedPx = 48;   // [px] text size up to which glyphs are hinted
  static constexpr int kMaxSizePx = 200;  // [px] larger text is drawn from glyphs of this size, scaled

  explicit GlyphCache(FontLibrary& fonts) : fonts_(fonts) {}
  // The atlas texture (one channel, atlasWidth x atlasHeight) and its band of rows for glyphs.
  void attach(GLuint texture, int atlasWidth, int atlasHeight, int firstRow, int pageRows, int pages);

  // The glyph at text size `sizePx` (already limited to kMaxSizePx); nullptr when it finds no room.
  const CachedGlyph* get(int face, std::uint32_t glyph, int sizePx);
  void newBatch() { ++batch_; }  // the glyphs drawn before are on screen now

  int pagesEmptied() const { return emptied_; }
  std::size_t size() const { return glyphs_.size(); }

 private:
  struct Page {
    int top = 0;                 // first atlas row
    int shelfY = 0, shelfH = 0;  // the open shelf, rows from the page's top
    int shelfX = 0;              // next free column on it
    std::uint64_t used = 0;      // the last batch that drew from it
    std::vector<std::uint64_t> keys;  // its glyphs
  };
  struct Entry {
    CachedGlyph glyph;
    int page = -1;  // -1: no ink, in no page
  };

  FontLibrary& fonts_;
  GLuint texture_ = 0;
  int width_ = 0, height_ = 0, pageRows_ = 0;
  std::vector<Page> pages_;
  std::unordered_map<std::uint64_t, Entry> glyphs_;
  std::vector<std::uint8_t> scratch_;
  std::uint64_t batch_ = 1;
  int emptied_ = 0;
  bool warnedFull_ = false;
  std::vector<int> sizeSet_;  // the pixel size each face is set to now, 0: none

  bool place(int w, int h, int& page, int& x, int& y);
  bool placeIn(Page& p, int w, int h, int& x, int& y) const;
  void empty(int page);
};

}  // namespace engine

/*
 * Turns a face, glyph number and pixel size into a rectangle of the atlas texture, rasterising and
 * uploading on the first request and answering from a hash map after that. A miss goes through
 * FreeType, then finds room in a page, then copies the bitmap in. Map and pages must agree: each
 * page lists the keys of its glyphs, so emptying it also drops their entries. The batch number
 * stamped on a page at each use decides which page may be emptied, so attach comes first and
 * newBatch between batches.
 */
#include "engine/render/GlyphCache.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kPad = 1;  // [px] of empty texels round each glyph: linear filtering stays inside

// The glyph fills the low 32 bits, the size the 12 above and the face the rest, so sizes must stay
// below 4096 to keep keys distinct.
std::uint64_t keyOf(int face, std::uint32_t glyph, int size) {
  return (std::uint64_t(face) << 44) | (std::uint64_t(size) << 32) | glyph;
}

}  // namespace

void GlyphCache::attach(GLuint texture, int atlasWidth, int atlasHeight, int firstRow, int pageRows, int pages) {
  texture_ = texture;
  width_ = atlasWidth;
  height_ = atlasHeight;
  pageRows_ = pageRows;
  pages_.assign(std::size_t(pages), Page{});
  for (int i = 0; i < pages; ++i) pages_[std::size_t(i)].top = firstRow + i * pageRows;
  glyphs_.clear();
}

// A shelf's height is fixed by its first glyph: after one 12 rows tall, a 10-row glyph still fits
// beside it, but a 14-row one opens a new shelf, and the space left on the old one stays unused
// until the page is emptied.
bool GlyphCache::placeIn(Page& p, int w, int h, int& x, int& y) const {
  if (w > width_ || h > pageRows_) return false;
  if (p.shelfX + w <= width_ && h <= p.shelfH) {
    x = p.shelfX;
    y = p.shelfY;
    p.shelfX += w;
    return true;
  }
  // A new shelf below the open one, as tall as this glyph.
  const int below = p.shelfY + p.shelfH;
  if (below + h > pageRows_) return false;
  p.shelfY = below;
  p.shelfH = h;
  p.shelfX = w;
  x = 0;
  y = below;
  return true;
}

void GlyphCache::empty(int page) {
  Page& p = pages_[std::size_t(page)];
  for (std::uint64_t k : p.keys) glyphs_.erase(k);
  p.keys.clear();
  p.shelfY = p.shelfH = p.shelfX = 0;
  ++emptied_;
}

bool GlyphCache::place(int w, int h, int& page, int& x, int& y) {
  for (std::size_t i = 0; i < pages_.size(); ++i)
    if (placeIn(pages_[i], w, h, x, y)) {
      page = int(i);
      return true;
    }
  int oldest = -1;
  for (std::size_t i = 0; i < pages_.size(); ++i)
    if (pages_[i].used != batch_ && (oldest < 0 || pages_[i].used < pages_[std::size_t(oldest)].used)) oldest = int(i);
  if (oldest < 0) return false;
  empty(oldest);
  page = oldest;
  return placeIn(pages_[std::size_t(oldest)], w, h, x, y);
}

const CachedGlyph* GlyphCache::get(int face, std::uint32_t glyph, int sizePx) {
  const std::uint64_t key = keyOf(face, glyph, sizePx);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) {
    if (it->second.page >= 0) pages_[std::size_t(it->second.page)].used = batch_;
    return &it->second.glyph;
  }
  if (!texture_ || face < 0) return nullptr;
  FT_Face f = fonts_.ftFace(face);
  if (sizeSet_.size() <= std::size_t(face)) sizeSet_.resize(std::size_t(face) + 1, 0);
  if (sizeSet_[std::size_t(face)] != sizePx) {
    const float em = float(sizePx) * fonts_.emPerSize();
    // FreeType takes 1/64 units, and at 72 dpi a point is a pixel: an em of 15.5 px becomes 992.
    if (FT_Set_Char_Size(f, 0, FT_F26Dot6(std::lround(em * 64.0f)), 72, 72) != 0) return nullptr;
    sizeSet_[std::size_t(face)] = sizePx;
  }
  const FT_Int32 hint = sizePx <= kHintedPx ? FT_LOAD_TARGET_LIGHT : FT_LOAD_NO_HINTING;
  if (FT_Load_Glyph(f, glyph, FT_LOAD_RENDER | hint) != 0) return nullptr;
  const FT_Bitmap& bm = f->glyph->bitmap;
  Entry e;
  e.glyph.left = f->glyph->bitmap_left;
  e.glyph.top = f->glyph->bitmap_top;
  e.glyph.width = int(bm.width);
  e.glyph.height = int(bm.rows);
  if (e.glyph.width > 0 && e.glyph.height > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
    const int w = e.glyph.width + 2 * kPad, h = e.glyph.height + 2 * kPad;
    int page = -1, x = 0, y = 0;
    if (!place(w, h, page, x, y)) {
      if (!warnedFull_) Log::warn("text: the glyph atlas is full; some text of this frame is left out");
      warnedFull_ = true;
      return nullptr;
    }
    // The zeroed border is uploaded with the glyph, wiping texels left there by an emptied page's
    // earlier glyphs.
    scratch_.assign(std::size_t(w) * std::size_t(h), 0);
    for (int r = 0; r < e.glyph.height; ++r)
      std::copy_n(bm.buffer + std::ptrdiff_t(r) * bm.pitch, e.glyph.width,
                  &scratch_[std::size_t(r + kPad) * std::size_t(w) + kPad]);
    Page& p = pages_[std::size_t(page)];
    const int row = p.top + y;
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Rows are w bytes with no padding; the default alignment of 4 would skew widths not divisible
    // by 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, row, w, h, GL_RED, GL_UNSIGNED_BYTE, scratch_.data());
    e.page = page;
    // The coordinates leave out the border: a 10 px wide glyph placed at x = 0 spans texels 1 to
    // 11.
    e.glyph.u0 = float(x + kPad) / float(width_);
    e.glyph.u1 = float(x + kPad + e.glyph.width) / float(width_);
    e.glyph.v0 = float(row + kPad) / float(height_);
    e.glyph.v1 = float(row + kPad + e.glyph.height) / float(height_);
    p.keys.push_back(key);
    p.used = batch_;
  } else {
    e.glyph.width = e.glyph.height = 0;
  }
  // The map never moves its elements when it grows, so the pointer holds until the glyph's page is
  // emptied or attach runs.
  return &glyphs_.emplace(key, e).first->second.glyph;
}

}  // namespace engine

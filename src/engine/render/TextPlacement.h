#pragma once
// Where a Text is drawn, as the interface renderer draws it: the pixel size of its glyphs
// (small print raised towards kMinTextPx where its rectangle still holds it, large text grown
// as far as it fits) and the block its lines fill, aligned in its rectangle. The text lanes and
// the layout tests ask the question the renderer answers, through the same text layout.
#include <string>

#include "engine/ui/RectTransform.h"
#include "engine/render/TextLayout.h"

namespace engine {

class Text;

class TextPlacement {
 public:
  static constexpr float kMinTextPx = 14.0f;  // [px] on screen, the smallest text drawn where it fits

  explicit TextPlacement(FontLibrary& fonts, TextLayout& layout) : fonts_(fonts), layout_(layout) {}

  // The block of `s` at `sizePx` wrapped to `boxWidth` [px] (0: no wrapping): widest line x lines.
  Vec2 measure(const std::string& s, float boxWidth, float sizePx);
  bool fits(const std::string& s, const Rect& r, float sizePx);
  // The size `t` is drawn at in `r` [px] with the layout's `scale` (screen px per reference px).
  float drawnSize(const Text& t, const Rect& r, float scale, bool largeText);
  // The block the lines of `s` fill in `r` at `sizePx` with `alignment` (0..8, as Text).
  Rect drawnBox(const std::string& s, const Rect& r, float sizePx, int alignment);

 private:
  FontLibrary& fonts_;
  TextLayout& layout_;
};

}  // namespace engine

#pragma once
// Draws the interface after the 3D pass: one textured triangle batch over one atlas (pages of
// glyphs on top, filled as text needs them, sprite masks below), in the order of
// layoutInterface().
//
// Looks: "rounded" keeps its corners at the theme's radius whatever the rectangle's size
// (drawn in nine parts). Image = its colour (times its Button's tint when it has one) over its sprite mask
// (the shapes and icons of buildSpriteMask),
// cropped by fillAmount from the left and turned by its rotation about its pivot. A Button without an Image draws a rounded light panel
// in its tint. A Slider with no "Handle" under it draws a default track, fill and round
// handle along its direction. Text is shaped and wrapped by TextLayout at its rectangle's width,
// aligned by alignment (0..8, row major from the upper left) and drawn from glyphs rasterised
// at its size on screen (whole pixels); its fontSize is in reference pixels, and it is never
// drawn below 14 screen pixels where its rectangle holds the larger size.
#include <epoxy/gl.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/render/FontLibrary.h"
#include "engine/render/GlyphCache.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextPlacement.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiOptions.h"

namespace engine {

class UiRenderer {
 public:
  // A cell of the sprite atlas; the first four are the shapes the renderer draws itself.
  using Sprite = int;
  static constexpr Sprite Plain = 0, Round = 1, Rounded = 2, Ring = 3;

  UiRenderer() = default;
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;
  bool init();  // a GL context must be current; false when the program cannot be built

  void begin();
  void rect(const Rect& r, const Color& c, Sprite s = Plain, float fill = 1.0f);
  // The same, turned by `radians` counter-clockwise about `pivot` (screen pixels).
  void rect(const Rect& r, const Color& c, Sprite s, float fill, Vec2 pivot, float radians);
  void text(const std::string& s, const Rect& r, float sizePx, int alignment, const Color& c);
  void widgets(const std::vector<UiNode>& nodes, float scale);
  // Large text: labels drawn up to UiOptions::kLargeText times their size where it fits.
  void setLargeText(bool on) { largeText_ = on; }
  void flush(int width, int height);  // draws the batch into the bound framebuffer

  int glyphsDrawn() const { return glyphs_; }
  bool hasFont() const { return fonts_.ok(); }
  const std::string& fontError() const { return fonts_.error(); }
  // The size of `s` laid out for a box `boxWidth` wide (<= 0: no wrapping) at `sizePx`, [px].
  Vec2 measure(const std::string& s, float boxWidth, float sizePx);

 private:
  struct Vertex {
    float x, y, u, v;
    std::uint8_t rgba[4];
  };
  GLuint program_ = 0, vao_ = 0, vbo_ = 0, atlas_ = 0;
  GLint screenLoc_ = -1;
  FontLibrary fonts_;
  TextLayout layout_{fonts_};
  TextPlacement placement_{fonts_, layout_};
  GlyphCache glyphCache_{fonts_};
  std::vector<Vertex> verts_;
  int glyphs_ = 0;
  bool largeText_ = false;
  float corner_ = 0.0f;  // [px] on screen of a rounded rectangle's corner cell; 0: stretch the sprite
  std::set<std::string> warned_;  // one log line per unknown sprite name / bad alignment

  void quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, const Color& c);
  void solid(float x0, float y0, float x1, float y1, const Color& c);  // a quad of flat colour
  void cell(Sprite s, float fill, float& u0, float& v0, float& u1, float& v1) const;
  void nineSlice(const Rect& r, const Color& c, Sprite s, float corner);
  Sprite spriteFor(const std::string& name);
  void defaultSlider(const UiNode& n, float scale);
  void warnOnce(const std::string& key, const std::string& line);
  bool fits(const std::string& s, const Rect& r, float sizePx);
};

}  // namespace engine

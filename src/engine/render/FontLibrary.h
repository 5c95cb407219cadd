#pragma once
// The interface's fonts: the family "DejaVu Sans" found through fontconfig, and for each
// character it lacks the first installed font (in fontconfig's order for that family) that
// has it. Fallback faces open on first use, so a Latin-only screen never loads the CJK font.
//
// Sizes: a text size is the height from the primary face's ascender to its descender, as the
// interface's fontSize always meant; metrics here are in "size units" (1 = that height).
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct FT_FaceRec_;
struct FT_LibraryRec_;
struct hb_font_t;
struct _FcFontSet;

namespace engine {

class FontLibrary {
 public:
  static constexpr const char* kFamily = "DejaVu Sans";
  static constexpr const char* kNoFont = "no usable font: ";  // how every error() begins

  FontLibrary();  // finds and opens the primary face; ok() says whether it could
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  bool ok() const { return !faces_.empty(); }
  const std::string& error() const { return error_; }  // why there is no face, when !ok()
  const std::string& primaryFile() const;

  // The face that draws `cp`: 0 (the primary) when it has it, else a fallback's index; -1 when
  // no installed font has it.
  int faceFor(std::uint32_t cp);
  bool faceHas(int face, std::uint32_t cp) const;

  FT_FaceRec_* ftFace(int face) const;
  hb_font_t* hbFont(int face) const;  // at the face's own units (scale = units per em)
  float unitsToSize(int face) const;  // one font unit of `face` in size units
  float emPerSize() const { return emPerSize_; }  // the em square in size units

  float ascent() const { return ascent_; }          // above the baseline, [size units]
  float lineHeight() const { return lineHeight_; }  // [size units]

 private:
  struct Face;
  FT_LibraryRec_* ft_ = nullptr;
  std::vector<std::unique_ptr<Face>> faces_;
  std::unordered_map<std::uint32_t, int> faceOf_;  // answers of faceFor
  _FcFontSet* fallbacks_ = nullptr;  // fontconfig's sorted list for the family, made on first need
  bool fallbacksSought_ = false;
  std::string error_;
  float emPerSize_ = 1.0f, ascent_ = 0.0f, lineHeight_ = 0.0f;

  int open(const std::string& file, int index);
  int fallbackFor(std::uint32_t cp);
};

}  // namespace engine

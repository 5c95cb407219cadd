/*
 * Looks up the interface family through fontconfig and opens each chosen file twice, with FreeType
 * for metrics and character lookup and with HarfBuzz for its font object. The constructor ends
 * with either face 0 and the metrics derived from it, or no face and an error text. Later
 * faceFor() tries face 0, then its remembered answers, then fontconfig's sorted list, which may
 * append a face. Faces stay until destruction, so an index handed out remains valid.
 */
#include "engine/render/FontLibrary.h"

#include <fontconfig/fontconfig.h>
#include <atomic>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <hb.h>

#include "engine/core/Log.h"

namespace engine {

struct FontLibrary::Face {
  std::string file;
  int index = 0;
  FT_Face ft = nullptr;
  hb_font_t* hb = nullptr;
  ~Face() {
    if (hb) hb_font_destroy(hb);
    if (ft) FT_Done_Face(ft);
  }
};

namespace {

// fontconfig's state is the process's: set up with the first library and freed with the last,
// so that nothing of it is left over at exit (the leak checker sees FcInit's buffers otherwise).
std::atomic<int> g_libraries{0};

// Returns a copy because the characters belong to the pattern, which the constructor destroys soon
// after.
std::string patternString(FcPattern* p, const char* key) {
  FcChar8* s = nullptr;
  return FcPatternGetString(p, key, 0, &s) == FcResultMatch && s ? reinterpret_cast<const char*>(s) : std::string();
}

int patternInt(FcPattern* p, const char* key) {
  int v = 0;
  return FcPatternGetInteger(p, key, 0, &v) == FcResultMatch ? v : 0;
}

// The caller owns the pattern and must destroy it. Both substitutions have to run before
// fontconfig can match or sort by it.
FcPattern* familyPattern() {
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(FontLibrary::kFamily));
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  return pat;
}

}  // namespace

FontLibrary::FontLibrary() {
  // Counted before the early returns: a failed start still yields an object whose destructor
  // counts down.
  ++g_libraries;
  if (FT_Init_FreeType(&ft_) != 0) {
    ft_ = nullptr;
    error_ = std::string(kNoFont) + "FreeType could not start";
    return;
  }
  if (!FcInit()) {
    error_ = std::string(kNoFont) + "fontconfig could not read its configuration";
    return;
  }
  FcPattern* pat = familyPattern();
  FcResult res = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pat, &res);
  FcPatternDestroy(pat);
  const std::string file = match ? patternString(match, FC_FILE) : std::string();
  const std::string family = match ? patternString(match, FC_FAMILY) : std::string();
  const int index = match ? patternInt(match, FC_INDEX) : 0;
  if (match) FcPatternDestroy(match);
  // With no face open yet, success can only give index 0.
  if (file.empty() || open(file, index) != 0) {
    faces_.clear();
    error_ = std::string(kNoFont) + "fontconfig finds no \"" + kFamily +
             "\" nor any other font (install fonts-dejavu-core)";
    return;
  }
  if (family != kFamily) Log::info("text: \"" + std::string(kFamily) + "\" is not installed; using " + family);

  const FT_Face f = faces_[0]->ft;
  // The hhea metrics, as every earlier layout of this game was measured with them.
  const float asc = float(f->ascender), desc = float(f->descender), units = float(f->units_per_EM);
  // The descender is negative below the baseline. For example, 1900 and -500 with 2000 units per
  // em give height 2400, emPerSize_ 0.833 and ascent_ 0.792; a line gap of 240 makes lineHeight_
  // 1.1.
  const float height = asc - desc > 0 ? asc - desc : units;
  emPerSize_ = units / height;
  ascent_ = asc / height;
  const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(f, FT_SFNT_HHEA));
  lineHeight_ = (height + float(hhea ? hhea->Line_Gap : 0)) / height;
}

FontLibrary::~FontLibrary() {
  // Faces must close before their FreeType library, and the font set must go before FcFini().
  faces_.clear();
  if (fallbacks_) FcFontSetDestroy(fallbacks_);
  if (ft_) FT_Done_FreeType(ft_);
  if (--g_libraries == 0) FcFini();
}

const std::string& FontLibrary::primaryFile() const {
  static const std::string none;
  return faces_.empty() ? none : faces_[0]->file;
}

// Returns the existing index for a file and index already open, or -1 with faces_ unchanged.
int FontLibrary::open(const std::string& file, int index) {
  for (std::size_t i = 0; i < faces_.size(); ++i)
    if (faces_[i]->file == file && faces_[i]->index == index) return int(i);
  auto face = std::make_unique<Face>();
  face->file = file;
  face->index = index;
  if (!ft_ || FT_New_Face(ft_, file.c_str(), index, &face->ft) != 0) {
    face->ft = nullptr;
    Log::warn("text: cannot open the font " + file);
    return -1;
  }
  if (!FT_IS_SCALABLE(face->ft)) {
    Log::warn("text: " + file + " is not a scalable font");
    return -1;
  }
  hb_blob_t* blob = hb_blob_create_from_file_or_fail(file.c_str());
  if (!blob) {
    Log::warn("text: cannot read the font " + file);
    return -1;
  }
  hb_face_t* hf = hb_face_create(blob, unsigned(index));
  // HarfBuzz objects are reference counted: the face keeps the blob and the font keeps the face,
  // so only the font needs destroying later.
  hb_blob_destroy(blob);
  face->hb = hb_font_create(hf);
  hb_face_destroy(hf);
  faces_.push_back(std::move(face));
  return int(faces_.size() - 1);
}

bool FontLibrary::faceHas(int face, std::uint32_t cp) const {
  return face >= 0 && face < int(faces_.size()) && FT_Get_Char_Index(faces_[std::size_t(face)]->ft, cp) != 0;
}

int FontLibrary::faceFor(std::uint32_t cp) {
  if (faces_.empty()) return -1;
  if (faceHas(0, cp)) return 0;
  if (auto it = faceOf_.find(cp); it != faceOf_.end()) return it->second;
  const int f = fallbackFor(cp);
  // A -1 is remembered too, so a character no font has is searched for once.
  faceOf_.emplace(cp, f);
  return f;
}

int FontLibrary::fallbackFor(std::uint32_t cp) {
  if (!fallbacksSought_) {
    // Set before the sort, so a failed one is not repeated for each character.
    fallbacksSought_ = true;
    FcPattern* pat = familyPattern();
    FcResult res = FcResultNoMatch;
    // Trimmed: a font that adds no character to the ones before it is never a fallback.
    fallbacks_ = FcFontSort(nullptr, pat, FcTrue, nullptr, &res);
    FcPatternDestroy(pat);
  }
  if (!fallbacks_) return -1;
  for (int i = 0; i < fallbacks_->nfont; ++i) {
    FcPattern* p = fallbacks_->fonts[i];
    FcCharSet* cs = nullptr;
    if (FcPatternGetCharSet(p, FC_CHARSET, 0, &cs) != FcResultMatch || !FcCharSetHasChar(cs, cp)) continue;
    FcBool scalable = FcTrue;
    if (FcPatternGetBool(p, FC_SCALABLE, 0, &scalable) == FcResultMatch && !scalable) continue;
    const int f = open(patternString(p, FC_FILE), patternInt(p, FC_INDEX));
    // The opened face is asked again; if it lacks the character or failed to open, the next
    // candidate is tried.
    if (f >= 0 && faceHas(f, cp)) return f;
  }
  return -1;
}

// These accessors do not check the index, so faceFor()'s -1 must be handled first.
FT_FaceRec_* FontLibrary::ftFace(int face) const { return faces_[std::size_t(face)]->ft; }
hb_font_t* FontLibrary::hbFont(int face) const { return faces_[std::size_t(face)]->hb; }

float FontLibrary::unitsToSize(int face) const {
  return emPerSize_ / float(faces_[std::size_t(face)]->ft->units_per_EM);
}

}  // namespace engine

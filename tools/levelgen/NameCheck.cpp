/*
 * Checks a displayed name in two passes over its decoded code points: the first refuses control
 * characters, the second looks for a font face and only warns.
 */
#include "NameCheck.h"

#include <cstdio>
#include <iostream>
#include <memory>

#include "engine/render/FontLibrary.h"
#include "engine/render/TextLayout.h"

namespace levelgen {
namespace {

std::string codeName(std::uint32_t cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", unsigned(cp));
  return buf;
}

// The installed fonts, found once a run.
engine::FontLibrary& fonts() {
  static engine::FontLibrary library;
  // The static initialiser runs once, so a failed font search is reported a single time however
  // many names are checked.
  static const bool told = [] {
    if (!library.ok()) std::cerr << "levelgen: warning: names are not checked against the fonts: " << library.error() << '\n';
    return true;
  }();
  (void)told;
  return library;
}

}  // namespace

void checkName(const ContentFile& file, const std::string& where, const std::string& name) {
  const std::vector<std::uint32_t> cps = engine::TextLayout::decode(name);
  // This pass needs no fonts, so it works even where none were found. U+0085 is refused, U+00A0
  // passes.
  for (std::uint32_t cp : cps)
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) file.fail(where, "holds the control character " + codeName(cp));
  engine::FontLibrary& f = fonts();
  if (!f.ok()) return;
  for (std::uint32_t cp : cps)
    if (f.faceFor(cp) < 0) {
      std::cerr << "levelgen: warning: " << file.name() << ": " << where << ": \"" << name << "\" holds " << codeName(cp)
                << ", which no installed font can draw\n";
      // One warning per name is enough, so the search ends at the first undrawable character.
      return;
    }
}

}  // namespace levelgen

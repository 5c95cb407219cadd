/*
 * Turns a free-form sky name into one of six preset skies. The name is lowercased and searched for
 * known words in table order; the first hit gives an index into the presets, and that preset is
 * copied to the caller.
 */
#include "engine/render/SkyMaterial.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

SkyMaterial make(const char* name, Vec3 z, Vec3 h, Vec3 g, float fog, bool cube = false) {
  SkyMaterial m;
  m.name = name;
  m.zenith = z;
  m.horizon = h;
  m.ground = g;
  m.fogDensity = fog;
  m.cube = cube;
  return m;
}

// `k` must be 0 to 5: it indexes the array unchecked, so reordering the skies means renumbering
// the kinds in kWords.
const SkyMaterial& byKind(int k) {
  static const SkyMaterial kSkies[] = {
      make("day", {0.22f, 0.45f, 0.85f}, {0.70f, 0.83f, 0.96f}, {0.38f, 0.37f, 0.33f}, 0.0020f),
      make("dusk", {0.20f, 0.18f, 0.42f}, {0.95f, 0.55f, 0.30f}, {0.25f, 0.20f, 0.20f}, 0.0030f),
      make("overcast", {0.55f, 0.58f, 0.62f}, {0.75f, 0.77f, 0.79f}, {0.40f, 0.40f, 0.40f}, 0.0050f),
      make("dawn", {0.35f, 0.50f, 0.80f}, {0.98f, 0.78f, 0.62f}, {0.35f, 0.32f, 0.30f}, 0.0030f),
      make("night", {0.01f, 0.02f, 0.06f}, {0.06f, 0.08f, 0.16f}, {0.02f, 0.02f, 0.03f}, 0.0040f),
      make("stars", {0.01f, 0.01f, 0.04f}, {0.05f, 0.06f, 0.12f}, {0.02f, 0.02f, 0.03f}, 0.0040f, true),
  };
  return kSkies[k];
}

}  // namespace

bool findSkyMaterial(const std::string& name, SkyMaterial& out) {
  std::string n = name;
  // The unsigned char parameter keeps non-ASCII bytes from reaching tolower as negative values,
  // which is undefined.
  std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  struct Word {
    const char* word;
    int kind;
  };
  // Order matters: "starry night" is stars, "sunset" must not read as "sunny".
  static const Word kWords[] = {{"star", 5},   {"night", 4}, {"dusk", 1},    {"sunset", 1},  {"evening", 1},
                                {"dawn", 3},   {"morning", 3}, {"sunrise", 3}, {"overcast", 2}, {"cloud", 2},
                                {"rain", 2},   {"grey", 2},  {"gray", 2},    {"day", 0},     {"sunny", 0},
                                {"clear", 0},  {"blue", 0}};
  // "Rainy Day" hits "rain" before "day", so it gives overcast.
  for (const Word& w : kWords)
    if (!n.empty() && n.find(w.word) != std::string::npos) {
      out = byKind(w.kind);
      return true;
    }
  // Reached by an empty name too; `out.name` then reads "day", not the name asked for.
  out = byKind(0);
  return false;
}

}  // namespace engine

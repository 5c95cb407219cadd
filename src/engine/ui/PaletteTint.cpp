/*
 * Switches an object between the colours saved in awake() and the palette colour of its role.
 * lateUpdate() compares the option with the state last painted and calls paint() only when they
 * differ, so awake() has to run first for there to be colours to give back.
 */
#include "engine/ui/PaletteTint.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiOptions.h"

namespace engine {

namespace {

const Color* roleColour(const Palette& p, const std::string& role) {
  if (role == "go") return &p.go;
  if (role == "stop") return &p.stop;
  if (role == "warn") return &p.warn;
  if (role == "star") return &p.star;
  if (role == "noStar") return &p.noStar;
  return nullptr;
}

}  // namespace

void PaletteTint::awake() {
  if (auto* img = getComponent<Image>()) imageOwn_ = img->color;
  if (auto* mr = getComponent<MeshRenderer>()) meshOwn_ = mr->color;
}

void PaletteTint::paint(bool safe) {
  // Stored before the role is looked up, so an unknown role is tried once per switch and not every
  // frame.
  safe_ = safe;
  static const Palette kSafe = palette(true);
  const Color* c = roleColour(kSafe, role);
  if (!c) {
    faults_.report(*this, "role", "\"" + role + "\" is no palette colour (go, stop, warn, star, noStar)");
    return;
  }
  // Only red, green and blue come from the palette; an image saved with alpha 0.5 stays at 0.5.
  if (auto* img = getComponent<Image>()) img->color = safe ? Color(Vec3(*c), imageOwn_.a) : imageOwn_;
  if (auto* mr = getComponent<MeshRenderer>()) mr->color = safe ? Color(Vec3(*c), meshOwn_.a) : meshOwn_;
}

void PaletteTint::lateUpdate() {
  const bool safe = UiOptions::current() && UiOptions::current()->colourBlindSafe;
  if (safe != safe_) paint(safe);
}

}  // namespace engine

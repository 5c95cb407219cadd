/*
 * Drives the fireball as a function of its age. The first frame records each child with its flight
 * direction and full size, and each update adds the frame time to the age and has place() work out
 * position, scale and colour again from that age. Nothing builds up in the children between
 * frames, so a flame's look follows from its record, the age and the three tunables.
 */
#include "trackside/Explosion.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"

namespace trackside {
namespace {
// White heat, flame orange, dark soot; `h` runs from 0 (fresh) to 1 (burnt out).
engine::Color heat(float h) {
  const engine::Color white{1.0f, 0.95f, 0.7f, 1.0f}, orange{1.0f, 0.45f, 0.05f, 1.0f}, soot{0.18f, 0.16f, 0.15f, 1.0f};
  h = std::clamp(h, 0.0f, 1.0f);
  // Both pieces give pure orange at h = 0.3, so the colour has no jump there; h = 0.65 is halfway
  // from orange to soot.
  return h < 0.3f ? glm::mix(white, orange, h / 0.3f) : glm::mix(orange, soot, (h - 0.3f) / 0.7f);
}
}  // namespace

void Explosion::start() {
  for (engine::GameObject* c : gameObject().children()) {
    engine::Vec3 d = c->localPosition();
    const float len = glm::length(d);
    // A child at the centre has no offset to normalise. It gets straight up, which place() reads
    // as the mark of the core.
    d = len > 1e-4f ? d / len : engine::Vec3(0, 1, 0);
    flames_.push_back({c, d, std::max(c->localScale().x, 0.1f)});
  }
  age_ = 0.0f;
  for (Flame& f : flames_) place(f, 0.0f);
}

void Explosion::place(Flame& f, float t) const {
  const float burst = std::min(t / flash, 1.0f);  // 0..1 over the flash
  // Eases out: halfway through the flash, burst 0.5 gives 0.75, so flames start fast and slow down
  // towards the radius.
  const float out = 1.0f - (1.0f - burst) * (1.0f - burst);
  // A burn of 0 is allowed by the field's range, so it counts as burnt out instead of dividing by
  // zero.
  const float life = burn > 0.0f ? std::min(t / burn, 1.0f) : 1.0f;
  const bool core = f.direction.y > 0.99f;
  // Flames rise as they burn; the core stays and flickers.
  const engine::Vec3 at = core ? engine::Vec3(0, 0.5f * out, 0)
                               : f.direction * (radius * out) + engine::Vec3(0, 2.0f * life, 0);
  const float flicker = 1.0f + 0.15f * std::sin(t * 23.0f + f.direction.x * 7.0f);
  // With the default times, at 6 s the core is still at half size while a flame has shrunk to
  // nothing, where the floor below keeps its scale above zero.
  const float swell = core ? (0.4f + 0.6f * out) * (1.0f - 0.5f * life) : out * (1.0f - life);
  f.object->setLocalPosition(at);
  f.object->setLocalScale(engine::Vec3(std::max(f.size * swell * flicker, 0.001f)));
  if (auto* mr = f.object->getComponent<engine::MeshRenderer>()) mr->color = heat(core ? life * 0.8f : life + 0.1f * burst);
}

void Explosion::update() {
  age_ += engine::Time::deltaTime();
  for (Flame& f : flames_) place(f, age_);
}

}  // namespace trackside

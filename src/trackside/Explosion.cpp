#include "trackside/Explosion.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"

namespace trackside {
namespace {
const engine::Color kFlash{1.0f, 0.96f, 0.75f, 1.0f};
const engine::Color kFlame{1.0f, 0.52f, 0.10f, 1.0f};
const engine::Color kSmoke{0.42f, 0.41f, 0.40f, 1.0f};
constexpr float kGravity = 9.81f;  // [units/s^2]

float smooth(float a, float b, float x) {
  const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}
}  // namespace

void Explosion::start() {
  // Smoke rises and wreckage falls whatever the contact's normal was.
  const engine::Vec3 f = gameObject().forward();
  gameObject().setLocalRotation(engine::lookRotation(glm::length(engine::Vec3(f.x, 0, f.z)) > 1e-3f ? engine::Vec3(f.x, 0, f.z)
                                                                                              : engine::Vec3(0, 0, 1)));
  flames_.clear();
  int puffs = 0;
  for (engine::GameObject* c : gameObject().children()) {
    engine::Vec3 d = c->localPosition();
    const float len = glm::length(d);
    d = len > 1e-4f ? d / len : engine::Vec3(0, 1, 0);
    const Part part = c->name() == "Debris" ? Part::kDebris : d.y > 0.99f ? Part::kFlash : Part::kPuff;
    // Puffs live a little longer one after another, so the cloud thins out rather than vanishing.
    const float life = std::max(burn, 0.1f) * (0.8f + 0.25f * float(puffs % 3));
    if (part == Part::kPuff) ++puffs;
    flames_.push_back({c, d, std::max(c->localScale().x, 0.1f), part, life});
  }
  age_ = 0.0f;
  for (Flame& f : flames_) place(f, 0.0f);
}

void Explosion::placeDebris(Flame& f, float t) const {
  // Thrown out and up, then down under gravity; it lies where it lands.
  const engine::Vec3 v0 = engine::Vec3(f.direction.x, 0.0f, f.direction.z) * (radius * 2.0f) + engine::Vec3(0, 7.0f, 0);
  const float land = (v0.y + std::sqrt(v0.y * v0.y + 2.0f * kGravity * groundBelow)) / kGravity;
  const float s = std::min(t, land);
  engine::Vec3 at = v0 * s - engine::Vec3(0, 0.5f * kGravity * s * s, 0);
  at.y = std::max(at.y, -groundBelow);
  f.object->setLocalPosition(at);
  f.object->setLocalScale(engine::Vec3(f.size));
  f.object->setLocalRotation(engine::quatFromEuler(engine::Vec3(520.0f, 310.0f * f.direction.x, 0) * s));
}

void Explosion::place(Flame& f, float t) const {
  auto* mr = f.object->getComponent<engine::MeshRenderer>();
  if (f.part == Part::kDebris) {
    placeDebris(f, t);
    return;
  }
  if (f.part == Part::kFlash) {
    // A white flash that swells at once and is gone by the end of `flash`.
    const float u = t / std::max(flash, 0.01f);
    const float swell = 0.6f + 0.8f * std::min(u * 4.0f, 1.0f);
    f.object->setLocalPosition(engine::Vec3(0, 0.5f, 0));
    f.object->setLocalScale(engine::Vec3(u < 1.0f ? f.size * swell : 0.001f));
    if (mr) mr->color = engine::Color(kFlash.r, kFlash.g, kFlash.b, 1.0f - smooth(0.3f, 1.0f, u));
    return;
  }
  // A puff: out fast and slowing, growing, orange turning grey, then fading; rising all along.
  const float u = t / f.life;
  const float out = 1.0f - (1.0f - std::min(u * 2.0f, 1.0f)) * (1.0f - std::min(u * 2.0f, 1.0f));
  f.object->setLocalPosition(f.direction * (radius * out) + engine::Vec3(0, 2.5f * std::min(u, 1.0f), 0));
  f.object->setLocalScale(engine::Vec3(u < 1.0f ? f.size * (0.45f + 1.1f * out + 0.3f * u) : 0.001f));
  if (mr) {
    engine::Color c = glm::mix(kFlame, kSmoke, smooth(0.12f, 0.65f, u));
    c.a = 1.0f - smooth(0.35f, 1.0f, u);
    mr->color = c;
  }
}
void Explosion::update() {
  age_ += engine::Time::deltaTime();
  for (Flame& f : flames_) place(f, age_);
}

}  // namespace trackside

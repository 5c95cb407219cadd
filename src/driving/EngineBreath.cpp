#include "driving/EngineBreath.h"

#include <algorithm>
#include <cmath>

#include "driving/WayPath.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"

namespace driving {
namespace {
constexpr float kHidden = 0.001f;  // a scale too small to draw
const engine::Color kSpark{1.0f, 0.78f, 0.30f, 1.0f};
}  // namespace

void EngineBreath::start() {
  puffs_.clear();
  sparks_.clear();
  for (engine::GameObject* c : gameObject().children()) {
    const Part p{c, c->localPosition(), std::max(c->localScale().x, 0.01f)};
    if (c->name() == "Puff") puffs_.push_back(p);
    if (c->name() == "Spark") sparks_.push_back(p);
  }
  path_ = gameObject().getComponent<WayPath>();
  lastSpeed_ = path_ ? path_->speed : 0.0f;
  placePuffs();
  placeSparks(lastSpeed_);
}

void EngineBreath::placePuffs() {
  const float n = float(std::max<std::size_t>(puffs_.size(), 1));
  for (std::size_t i = 0; i < puffs_.size(); ++i) {
    Part& p = puffs_[i];
    // Evenly staggered through the cycle, so there is always one leaving and one fading.
    const float u = std::fmod(clock_ / puffSeconds + float(i) / n, 1.0f);
    p.object->setLocalPosition(p.home + engine::Vec3(0, rise * u, -0.6f * rise * u * u));
    p.object->setLocalScale(engine::Vec3(p.size * (0.5f + 1.5f * u)));
    if (auto* mr = p.object->getComponent<engine::MeshRenderer>()) {
      engine::Color c = glm::mix(puffColor, engine::Color(1, 1, 1, puffColor.a), u);
      c.a = puffColor.a * (1.0f - u) * std::min(u * 6.0f, 1.0f);
      mr->color = c;
    }
  }
}

void EngineBreath::placeSparks(float speed) {
  for (std::size_t i = 0; i < sparks_.size(); ++i) {
    Part& p = sparks_[i];
    if (!sparking_) {
      p.object->setLocalScale(engine::Vec3(kHidden));
      continue;
    }
    // Each spark a short streak thrown back from its wheel, again and again.
    const float life = 0.25f;
    const float u = std::fmod(sparkClock_ / life + float(i) * 0.37f, 1.0f);
    const float side = (i % 2 == 0) ? 1.0f : -1.0f;
    p.object->setLocalPosition(p.home + engine::Vec3(0.15f * side * u, -0.25f * u, -(0.4f + 0.05f * speed) * u));
    p.object->setLocalScale(engine::Vec3(p.size * (1.0f - 0.6f * u), p.size * (1.0f - 0.6f * u), p.size * 4.0f));
    if (auto* mr = p.object->getComponent<engine::MeshRenderer>()) mr->color = engine::Color(kSpark.r, kSpark.g, kSpark.b, 1.0f);
  }
}

void EngineBreath::update() {
  const float dt = engine::Time::deltaTime();
  const float speed = path_ ? path_->speed : 0.0f;
  if (dt > 0.0f) {
    // Smoothed over about a fifth of a second: one uneven frame is not braking.
    const float lost = (lastSpeed_ - speed) / dt;
    braking_ += (lost - braking_) * std::min(dt * 5.0f, 1.0f);
  }
  lastSpeed_ = speed;
  sparking_ = braking_ > hardBraking && speed > 1.0f;
  // A puff leaves more often as the engine works harder.
  clock_ += dt * (1.0f + 0.15f * speed);
  sparkClock_ += dt;
  placePuffs();
  placeSparks(speed);
}

}  // namespace driving

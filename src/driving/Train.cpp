/*
 * Reaches the cars through the root's direct children and applies one value to each that carries a
 * WayPath. The list is rebuilt on every call, so no car pointers are kept between calls. A null
 * root gives an empty list, which turns the setters into no-ops.
 */
#include "driving/Train.h"

#include "driving/WayPath.h"
#include "engine/core/GameObject.h"

namespace driving::train {

std::vector<engine::GameObject*> cars(const engine::GameObject* root) {
  if (!root) return {};
  return {root->children().begin(), root->children().end()};
}

std::vector<WayPath*> followers(const engine::GameObject* root) {
  std::vector<WayPath*> out;
  for (engine::GameObject* car : cars(root)) {
    if (auto* f = car->getComponent<WayPath>()) out.push_back(f);
  }
  return out;
}

WayPath* lead(const engine::GameObject* root) {
  // Looks at child 0 only: if that car has no WayPath the result is null, even when followers()
  // would find one further back.
  engine::GameObject* car = root ? root->child(0) : nullptr;
  return car ? car->getComponent<WayPath>() : nullptr;
}

void setSpeed(const engine::GameObject* root, float speed) {
  for (WayPath* f : followers(root)) f->speed = f->held() ? 0.0f : speed;
}

void hold(const engine::GameObject* root, bool on) {
  for (WayPath* f : followers(root)) f->hold(on);
}

void setSpeedLimit(const engine::GameObject* root, float limit) {
  for (WayPath* f : followers(root)) f->speedLimit = limit;
}

float speedOf(const engine::GameObject* root) {
  WayPath* f = lead(root);
  return f ? f->speed : 0.0f;
}

}  // namespace driving::train

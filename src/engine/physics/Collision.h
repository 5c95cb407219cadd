#pragma once
// What a component is told when its object starts touching another (onCollisionEnter).
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class GameObject;

struct ContactPoint {
  Vec3 point{0.0f};   // world position, midway between the two surfaces
  Vec3 normal{0.0f};  // unit, pointing from the other collider into the receiving one
};

struct Collision {
  Collider* collider = nullptr;      // the other collider
  GameObject* gameObject = nullptr;  // the other collider's object
  std::vector<ContactPoint> contacts;
  Vec3 normal{0.0f};  // unit mean of the contact normals, from the other into the receiver
};

}  // namespace engine

#pragma once
// Base of the collision shapes. A collider is in the physics world while it is enabled and
// its object is active: onEnable puts it in, onDisable/onDestroy take it out. Leaving the
// world, for whatever reason (disable, deactivation, destruction), forgets every pair it was
// part of without exit events; coming back gives fresh enter events.
//
// A collider counts as moving when it or one of its parents carries an enabled Rigidbody
// (the attached rigidbody); otherwise it is static. Static colliders may still be moved by
// setting their transform: the world notices at its next step.
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct PhysicsBody;

// A collider's shape in world units, once the object's scale is applied.
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule };
  Kind kind = Kind::Box;
  Vec3 halfExtents{0.5f};  // box, in world units
  float radius = 0.5f;     // sphere and capsule, in world units
  float height = 0.0f;     // capsule: distance between the two cap centres, in world units
  int axis = 1;            // capsule: 0 = X, 1 = Y, 2 = Z
  bool operator==(const ColliderShape&) const = default;
};

class Collider : public Component {
 public:
  Collider() = default;
  // The copy is not in any world until it is enabled in its own scene.
  Collider(const Collider& o) : Component(o), isTrigger(o.isTrigger), center(o.center) {}
  ~Collider() override;

  bool isTrigger = false;
  Vec3 center{0.0f};  // shape centre in the object's local space, in local units

  // `scale` is the object's world scale (absolute values).
  virtual ColliderShape worldShape(const Vec3& scale) const = 0;

  bool inWorld() const { return body_ != nullptr; }
  Rigidbody* attachedRigidbody() const;  // nearest enabled Rigidbody on the object or a parent

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  template <class T> static void reflectBase(TypeBuilder<T>& t) {
    t.field("isTrigger", &Collider::isTrigger).field("center", &Collider::center);
  }
  static void reflect(TypeBuilder<Collider>& t) { reflectBase(t); }

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  PhysicsBody* body_ = nullptr;
  void leaveWorld();
};

}  // namespace engine

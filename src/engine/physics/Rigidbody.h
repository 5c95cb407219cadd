#pragma once
// Makes the colliders on its object and below it moving ones. A kinematic body follows its
// transform (game code moves it); a non-kinematic one is moved by the world: gravity when
// `useGravity`, its `velocity`, and it is pushed out of static and kinematic colliders it
// lands on. A disabled Rigidbody counts as absent.
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace engine {

class PhysicsWorld;

class Rigidbody : public Component {
 public:
  Rigidbody() = default;
  Rigidbody(const Rigidbody& o)
      : Component(o), isKinematic(o.isKinematic), useGravity(o.useGravity), mass(o.mass), velocity(o.velocity) {}
  ~Rigidbody() override;

  bool isKinematic = false;
  bool useGravity = true;
  float mass = 1.0f;       // in [kg]; kept for scene data, the simple resolution ignores it
  Vec3 velocity{0.0f};     // world units per [s]

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  static void reflect(TypeBuilder<Rigidbody>& t) {
    t.field("isKinematic", &Rigidbody::isKinematic)
        .field("useGravity", &Rigidbody::useGravity)
        .field("mass", &Rigidbody::mass)
        .field("velocity", &Rigidbody::velocity);
  }

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  void leaveWorld();
};

}  // namespace engine

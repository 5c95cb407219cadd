#pragma once
// The collision world on Bullet's collision module (btCollisionWorld, btDbvtBroadphase,
// btCollisionDispatcher). Bullet's dynamics world is not used: the game moves nearly
// everything by setting transforms, and a solver would fight those writes. The few falling
// bodies are integrated here (gravity, velocity) and pushed out of what they land on.
//
// One step (Engine::frame, after fixedUpdate):
//  1. non-kinematic rigid bodies move by gravity and velocity; their transforms are written;
//  2. every collider is placed from its object's transform (world position, rotation, scale
//     applied to the shape); one whose transform and shape did not change is left alone;
//  3. contact manifolds are cleared (cached points would give late exits), then detection;
//  4. non-kinematic bodies that touch a static or kinematic solid are pushed out along the
//     contact normal and lose the velocity into it (two falling bodies are left alone);
//  5. the touching pairs of this step are diffed with those of the last step into events.
// dispatchEvents() then delivers trigger enter/stay/exit and collision enter.
//
// Pairs: Bullet only tests pairs where at least one side has a Rigidbody (kinematic counts);
// statics never test against statics, static triggers included. A pair is a trigger pair when
// either side is a trigger; otherwise it is a collision pair. A trigger pair gives enter on
// the first step it touches, stay on every later step it still touches (once per pair and
// step), exit on the first step it no longer does. A collision pair gives one collision
// enter per touch. Touching means overlapping, not merely sharing a face.
//
// Delivery: both sides get the call, with the other side's collider: every enabled component
// of the collider's object, then of the attached rigidbody's object when that is another one
// (a parent). Calls go over a snapshot; a collider that leaves the world or is destroyed
// during the dispatch gets no further calls, and neither does its partner about it.
//
// Ray casts see the colliders where the last step (or their entering the world) placed them,
// and skip triggers.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collision.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
struct PhysicsBody;

struct RaycastHit {
  Vec3 point{0.0f};     // world position of the hit
  Vec3 normal{0.0f};    // unit surface normal at the hit
  float distance = 0;   // from the ray's origin, world units
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;
};

class PhysicsWorld {
 public:
  // The running engine's, or nullptr (no engine, or while it is torn down); set by runtime/Engine.cpp.
  static PhysicsWorld* current();
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void step(float dt);     // dt in [s]
  void dispatchEvents();   // the events of the last step

  // The nearest non-trigger collider along the ray within maxDistance (world units). A zero
  // direction or a non-positive distance hits nothing.
  bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit) const;

  Vec3 gravity() const { return gravity_; }
  void setGravity(const Vec3& g) { gravity_ = g; }  // world units per [s^2]
  std::size_t colliderCount() const;

  // Component side (Collider and Rigidbody call these from their enable hooks).
  void addCollider(Collider& c);
  void removeCollider(Collider& c);
  void addRigidbody(Rigidbody& rb);
  void removeRigidbody(Rigidbody& rb);
  Rigidbody* attachedRigidbody(const Collider& c) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  Vec3 gravity_{0.0f, -9.81f, 0.0f};
};

}  // namespace engine

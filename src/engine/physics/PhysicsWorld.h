#pragma once
// Placeholder: the Bullet collision world replaces this file.
namespace engine {
class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  void step(float dt);     // place moving bodies from their transforms, detect, integrate
  void dispatchEvents();   // trigger enter/stay/exit and collision enter of the last step
};
}  // namespace engine

// The one list of component types. Each type declares its fields and methods in its own
// static reflect(); this list only names them, engine first, then the game by subsystem.
#include "app/Registry.h"

#include "engine/core/Registry.h"

// --- includes: engine/physics ---
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
// --- includes: engine/ui, render, anim ---
// --- includes: engine/audio ---
// --- includes: driving, level, flow, progress ---
// --- includes: trackside, menus, ads ---

namespace app {

void registerAllTypes() {
  auto& r = engine::Registry::global();
  (void)r;
  // --- types: engine/physics ---
  r.add<engine::Collider>("Collider");
  r.add<engine::BoxCollider>("BoxCollider");
  r.add<engine::SphereCollider>("SphereCollider");
  r.add<engine::CapsuleCollider>("CapsuleCollider");
  r.add<engine::Rigidbody>("Rigidbody");
  // --- types: engine/ui, render, anim ---
  // --- types: engine/audio ---
  // --- types: driving, level, flow, progress ---
  // --- types: trackside, menus, ads ---
}

}  // namespace app

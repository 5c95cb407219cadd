// The one list of component types. Each type declares its fields and methods in its own
// static reflect(); this list only names them, engine first, then the game by subsystem.
#include "app/Registry.h"

#include "engine/core/Registry.h"

// --- includes: engine/physics ---
// --- includes: engine/ui, render, anim ---
// --- includes: engine/audio ---
// --- includes: driving, level, flow, progress ---
// --- includes: trackside, menus, ads ---

namespace app {

void registerAllTypes() {
  auto& r = engine::Registry::global();
  (void)r;
  // --- types: engine/physics ---
  // --- types: engine/ui, render, anim ---
  // --- types: engine/audio ---
  // --- types: driving, level, flow, progress ---
  // --- types: trackside, menus, ads ---
}

}  // namespace app

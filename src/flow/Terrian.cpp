/*
 * Picks one sky name at random and assigns it to the owning scene.
 */
#include "flow/Terrian.h"

#include "engine/core/SceneFault.h"
#include "engine/core/SceneManager.h"

namespace flow {

void Terrian::changesky() {
  if (skybox.empty()) {
    engine::reportSceneFault(*this, "skybox", "holds no sky; the scene keeps its own");
    return;
  }
  engine::Scene* scene = gameObject().scene();
  if (!scene) return;
  // Both bounds are inclusive, and an empty list would wrap size() - 1.
  std::uniform_int_distribution<std::size_t> pick(0, skybox.size() - 1);
  scene->skybox = skybox[pick(rng_)];
}

}  // namespace flow

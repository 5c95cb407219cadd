/*
 * Assigns a randomly picked name to the owning scene's skybox; an empty list is reported and, like
 * a missing scene, changes nothing.
 */
#include "flow/Terrian.h"

#include "engine/core/Random.h"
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
  scene->skybox = skybox[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(skybox.size()) - 1))];
}

}  // namespace flow

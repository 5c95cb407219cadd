#include "engine/nav/NavMeshSource.h"

#include "engine/runtime/Engine.h"
#include "engine/nav/NavBuild.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

void NavMeshSource::addTo(NavGeometry& g) const {
  const Mat4 m = gameObject().localToWorld();
  const auto* r = getComponent<MeshRenderer>();
  if (r && r->mesh == "plane") g.addQuad(m, 5.0f, walkable);
  else g.addBox(m, walkable);
}

void NavMeshSource::onEnable() { Engine::current().nav().addSource(this); }

void NavMeshSource::onDisable() {
  if (Engine::exists()) Engine::current().nav().removeSource(this);
}

}  // namespace engine

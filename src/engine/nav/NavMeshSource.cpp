/*
 * Feeds scene shapes into NavGeometry as quads and boxes, either from the source's own object or
 * from the whole subtree under geometry. Enabling and disabling a source adds it to and removes it
 * from the current NavSystem.
 */
#include "engine/nav/NavMeshSource.h"

#include "engine/nav/NavSystem.h"
#include "engine/nav/NavBuild.h"
#include "engine/render/MeshGroup.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {

void addShape(const GameObject& o, const MeshRenderer& r, bool walkable, NavGeometry& g) {
  // Half size 5 makes the 10 x 10 plane. A mesh name not listed here adds nothing.
  if (r.mesh == "plane") g.addQuad(o.localToWorld(), 5.0f, walkable);
  else if (r.mesh == "box" || r.mesh == "cube" || r.mesh == "cylinder" || r.mesh == "sphere")
    g.addBox(o.localToWorld(), walkable);
}

// The parts of a MeshGroup count as the objects they were folded from.
void addParts(const GameObject& o, const MeshGroup& group, bool walkable, NavGeometry& g) {
  for (const MeshPart& p : group.parts()) {
    // The part's local transform applies first, then the object's.
    const Mat4 world = o.localToWorld() * p.local;
    if (p.mesh == "box" || p.mesh == "cube" || p.mesh == "cylinder" || p.mesh == "sphere") g.addBox(world, walkable);
  }
}

void addSubtree(const GameObject& o, bool walkable, NavGeometry& g) {
  // An inactive object ends its whole branch, whereas a disabled renderer skips only its own shape
  // and the children are still visited.
  if (!o.activeInHierarchy()) return;
  if (const auto* r = o.getComponent<MeshRenderer>(); r && r->enabled()) addShape(o, *r, walkable, g);
  if (const auto* m = o.getComponent<MeshGroup>(); m && m->enabled()) addParts(o, *m, walkable, g);
  for (const GameObject* c : o.children()) addSubtree(*c, walkable, g);
}

}  // namespace

void NavMeshSource::addTo(NavGeometry& g) const {
  if (geometry) {
    addSubtree(*geometry, walkable, g);
    return;
  }
  const auto* r = getComponent<MeshRenderer>();
  if (r) addShape(gameObject(), *r, walkable, g);
  else g.addBox(gameObject().localToWorld(), walkable);
}

void NavMeshSource::onEnable() { NavSystem::current()->addSource(this); }

void NavMeshSource::onDisable() {
  if (NavSystem* n = NavSystem::current()) n->removeSource(this);
}

}  // namespace engine

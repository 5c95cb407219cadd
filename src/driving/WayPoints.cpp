/*
 * Builds the node list once in start() and draws it for development; objects added or activated
 * later join only through another rebuildNodes().
 */
#include "driving/WayPoints.h"

#include "engine/render/DebugDraw.h"

namespace driving {

namespace {
void collectActive(engine::GameObject* o, std::vector<engine::GameObject*>& out) {
  if (!o->activeInHierarchy()) return;
  out.push_back(o);
  for (engine::GameObject* c : o->children()) collectActive(c, out);
}
}  // namespace

void WayPoints::start() { rebuildNodes(); }

void WayPoints::update() {
  if (!engine::DebugDraw::visible()) return;
  const engine::Vec3 lift(0.0f, 1.0f, 0.0f);
  const engine::Color magenta(1.0f, 0.0f, 1.0f, 1.0f);
  for (std::size_t i = 1; i < nodes.size(); ++i) {  // no closing segment, even on a loop
    if (nodes[i - 1] && nodes[i]) engine::DebugDraw::line(nodes[i - 1]->position() + lift, nodes[i]->position() + lift, magenta);
  }
}

void WayPoints::rebuildNodes() {
  std::vector<engine::GameObject*> all;
  collectActive(&gameObject(), all);
  // collectActive puts the path object first, hence the skip of one. If that object is inactive
  // the list is empty, and begin() + 1 would be out of range.
  nodes.assign(all.begin() + (all.empty() ? 0 : 1), all.end());  // without the path object itself
}

}  // namespace driving

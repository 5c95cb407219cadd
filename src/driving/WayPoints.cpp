#include "driving/WayPoints.h"

namespace driving {

namespace {
void collectActive(engine::GameObject* o, std::vector<engine::GameObject*>& out) {
  if (!o->activeInHierarchy()) return;
  out.push_back(o);
  for (engine::GameObject* c : o->children()) collectActive(c, out);
}
}  // namespace

void WayPoints::start() { rebuildNodes(); }

void WayPoints::rebuildNodes() {
  std::vector<engine::GameObject*> all;
  collectActive(&gameObject(), all);
  nodes.assign(all.begin() + (all.empty() ? 0 : 1), all.end());  // without the path object itself
}

}  // namespace driving

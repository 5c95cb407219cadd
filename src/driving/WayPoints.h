#pragma once
// A track path: the ordered node chain that path followers (WayPath) steer along.
//
// On its first frame the list is rebuilt from the path object's hierarchy: every active
// descendant in depth-first pre-order (inactive objects and their subtrees skipped). Designers
// lay the nodes out as active direct children in driving order, since level setup picks the
// start node as the N-th direct child together with index N.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace driving {

class WayPoints : public engine::Component {
 public:
  std::vector<engine::GameObject*> nodes;  // index 0 first; any stored list is replaced on the first frame
  bool isCircular = false;                 // after the node before the last, back to node 0

  void start() override;
  void update() override;  // the development view's magenta lines between nodes
  void rebuildNodes();

  static void reflect(engine::TypeBuilder<WayPoints>& t) {
    t.field("nodes", &WayPoints::nodes).field("isCircular", &WayPoints::isCircular);
  }
};

}  // namespace driving

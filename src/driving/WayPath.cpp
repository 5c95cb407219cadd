/*
 * Steers a vehicle from node to node: each update turns it towards the target node, moves it along
 * its new forward direction, then checks whether the node was reached and picks the next. The
 * index and objectToMoveTowards describe the same target and have to change together. Nothing
 * moves until follow is set, and a hold overrides the speed before it is used.
 */
#include "driving/WayPath.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/render/DebugDraw.h"
#include "progress/GameData.h"

namespace driving {

namespace {
constexpr float kReachDistance = 2.0f;  // [world units]
constexpr float kMaxStep = 1.0f;        // [world units] per frame
}  // namespace

engine::GameObject* WayPath::nodeAt(int i) const {
  if (!path || i < 0 || i >= static_cast<int>(path->nodes.size())) return nullptr;
  return path->nodes[static_cast<std::size_t>(i)];
}

void WayPath::setCustomStartNode(engine::GameObject* customStartNode) {
  if (customStartNode && path) {
    for (std::size_t i = 0; i < path->nodes.size(); ++i) {
      engine::GameObject* n = path->nodes[i];
      // Nodes are matched by name, not by pointer, and the first match wins. Without a match the
      // current target stays, yet following still starts.
      if (n && n->name() == customStartNode->name()) {
        currentNodeIndex = static_cast<int>(i);
        objectToMoveTowards = n;
        break;
      }
    }
  }
  follow = true;
}

void WayPath::setNewPath(WayPoints* path_) {
  engine::Log::debug("setting New Path for" + gameObject().name());
  path = path_;
  currentNodeIndex = 0;
  objectToMoveTowards = nodeAt(0);
  // A new path leaves the vehicle standing until follow is set again, as setCustomStartNode()
  // does.
  follow = false;
}

void WayPath::awake() {
  follow = false;
  if (isCustomStart) setCustomStartNode(objectToMoveTowards);
}

void WayPath::hold(bool on) {
  held_ = on;
  if (on) speed = 0.0f;
}

void WayPath::update() {
  // Repeated every update because others may have written speed since hold() was called.
  if (held_) speed = 0.0f;
  if (!follow) return;
  if (!path) return;  // the vehicle stands; the field rule reported a scene without one
  if (!nodeAt(currentNodeIndex)) {
    faults_.report(*this, "currentNodeIndex",
                   std::to_string(currentNodeIndex) + " is outside the node list of " + path->gameObject().path() +
                       " (" + std::to_string(path->nodes.size()) + " nodes); the vehicle stands");
    return;
  }
  const float dt = engine::Time::deltaTime();
  turn(dt);
  move(dt);
  checkNode();
  if (engine::DebugDraw::visible() && objectToMoveTowards) {
    const engine::Vec3 lift(0.0f, 1.0f, 0.0f);
    engine::DebugDraw::line(gameObject().position() + lift, objectToMoveTowards->position() + lift,
                            engine::Color(0.0f, 1.0f, 1.0f, 1.0f));
  }
}

void WayPath::turn(float dt) {
  if (!objectToMoveTowards) return;
  const float t = std::clamp(turnSpeed * dt, 0.0f, 1.0f);
  if (t <= 0.0f) return;  // paused: a slerp by nothing still creeps in the last bits
  engine::GameObject& self = gameObject();
  const engine::Quat look = engine::lookRotation(objectToMoveTowards->position() - self.position());
  self.setRotation(engine::slerp(self.rotation(), look, t));
}

void WayPath::move(float dt) {
  // A speed of 80 at dt = 0.02 would be 1.6 and is cut to 1, below the reach distance, so one step
  // cannot jump across a node's zone. Negative speeds give no movement.
  const float step = std::clamp(speed * dt, 0.0f, kMaxStep);
  engine::GameObject& self = gameObject();
  self.setPosition(self.position() + self.forward() * step);
}

void WayPath::checkNode() {
  const int n = static_cast<int>(path->nodes.size());
  // The node cannot be null here: update() returns earlier if it is, and neither turn() nor move()
  // changes the index.
  const float d = glm::distance(gameObject().position(), nodeAt(currentNodeIndex)->position());
  // On an open path the speed is zeroed as soon as the last node becomes the target, not on
  // arrival. This branch also keeps the index from running past the end.
  if (!path->isCircular && currentNodeIndex == n - 1) {
    speed = 0.0f;
  } else if (d < kReachDistance) {
    ++currentNodeIndex;
    objectToMoveTowards = nodeAt(currentNodeIndex);
    // xp counts only nodes reached strictly below the limit, totalXp every node reached.
    if (speed * progress::data::kDisplayFactor < speedLimit) ++xp;
    ++totalXp;
  }
  // The wrap happens as soon as the last index is selected: with 5 nodes, reaching node 3 selects
  // 4 and then 0 in the same call.
  if (path->isCircular && currentNodeIndex == n - 1) {
    currentNodeIndex = 0;
    objectToMoveTowards = nodeAt(0);
  }
}

}  // namespace driving

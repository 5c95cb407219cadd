#pragma once
// The path follower of one vehicle (every car of the player's train, and road traffic).
//
// Every frame, while following: turn towards `objectToMoveTowards`, move forward by `speed`
// (at most 1 unit per frame, never backwards), then check the node at `currentNodeIndex`:
// within 2 units (strictly) the index advances, counting `totalXp` and, when the displayed
// speed (speed x 15) was below `speedLimit`, `xp`. At the end of an open path the speed is
// forced to 0; a circular path skips its last node and goes back to node 0.
//
// The follower has no throttle of its own: other components write `speed`, `speedLimit`,
// `path`, `objectToMoveTowards` and `currentNodeIndex` directly. Keep `objectToMoveTowards`
// the node at `currentNodeIndex` when writing them.
//
// Held (a station stop, until its hand-over): the speed reads 0 before every move, whatever
// another component wrote since, so a held vehicle stands wherever the writers sit in the
// update order. The train helper's setSpeed writes 0 to a held car.
#include <string>

#include "engine/core/SceneFault.h"
#include "driving/WayPoints.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace driving {

class WayPath : public engine::Component {
 public:
  engine::GameObject* objectToMoveTowards = nullptr;  // the target node
  WayPoints* path = nullptr;
  float speed = 0.0f;        // world units per [s]
  float speedLimit = 25.0f;  // displayed units (speed x 15)
  float turnSpeed = 0.0f;    // fraction of the remaining turn per [s]
  int xp = 0;                // nodes reached under the speed limit
  int totalXp = 0;           // all nodes reached
  int currentNodeIndex = 0;  // into path->nodes

 private:
  bool follow = true;  // moves only while set

 public:
  bool isCustomStart = false;  // wake-up resolves the start node by name and starts following

  // First node of the path whose name equals `customStartNode`'s becomes the target (no match:
  // index and target stay). Starts following in every case.
  void setCustomStartNode(engine::GameObject* customStartNode);
  // Puts the vehicle at node 0 of `path_` and stops it until setCustomStartNode is called.
  void setNewPath(WayPoints* path_);

  bool following() const { return follow; }
  void hold(bool on);  // on: the speed becomes 0 now and stays 0 until released
  bool held() const { return held_; }

  void awake() override;
  void update() override;

  static void reflect(engine::TypeBuilder<WayPath>& t) {
    t.field("objectToMoveTowards", &WayPath::objectToMoveTowards)
        .field("path", &WayPath::path, {.required = true})
        .field("speed", &WayPath::speed, {.min = 0})
        .field("speedLimit", &WayPath::speedLimit, {.min = 0})
        .field("turnSpeed", &WayPath::turnSpeed, {.min = 0})
        .field("xp", &WayPath::xp)
        .field("totalXp", &WayPath::totalXp)
        .field("currentNodeIndex", &WayPath::currentNodeIndex, {.min = 0})
        .field("isCustomStart", &WayPath::isCustomStart)
        .method("setCustomStartNode", &WayPath::setCustomStartNode)
        .method("setNewPath", &WayPath::setNewPath);
  }

 private:
  engine::FaultOnce faults_;
  bool held_ = false;
  engine::GameObject* nodeAt(int i) const;  // nullptr when outside the node list
  void turn(float dt);
  void move(float dt);
  void checkNode();
};

}  // namespace driving

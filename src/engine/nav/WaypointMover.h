#pragma once
// Moves its object along a smooth curve through the children of a waypoint container, at a
// set speed, from a start waypoint, forwards or in reverse, once, looping or ping-pong. It
// can pause (for a time, or until resumed) and turns its object along the curve, upright.
// A waypoint carrying WaypointEvents runs its bindings each time the mover passes it (the
// start waypoint counts as passed when a move starts); a binding may pause the mover.
//
// The waypoint positions are read when a move starts; the object goes to the start waypoint
// on the next update. Reverse walks the waypoints from the
// last to the first; startPoint counts in the walked order. Moving is done in update().
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneFault.h"
#include "engine/nav/SmoothPath.h"

namespace engine {

// Bindings run when a WaypointMover passes this waypoint.
class WaypointEvents : public Component {
 public:
  std::vector<Binding> onReach;
  void fire() const;
  static void reflect(TypeBuilder<WaypointEvents>& t) { t.field("onReach", &WaypointEvents::onReach); }
};

class WaypointMover : public Component {
 public:
  GameObject* path = nullptr;  // the waypoint container
  int startPoint = 0;          // in walked order
  bool reverse = false;
  bool onStart = false;        // start moving on the first frame
  float speed = 1.4f;          // [units per s]
  std::string loopType = "once";  // "once", "loop" or "pingPong"
  bool faceAlongPath = true;

  // Starts from the start waypoint; without waypoints logs a warning and does nothing.
  virtual void startMove();
  void pause(float seconds);  // [s]; 0 or less: until resume()
  virtual void resume();
  void stop();

  bool moving() const { return moving_; }
  bool paused() const { return paused_; }
  float distance() const { return s_; }  // along the curve, [units]
  int waypointCount() const;
  // The first waypoint of the walked order (the container's last child when reversed);
  // the object's own position when there is none.
  Vec3 firstPoint() const;

  void start() override;
  void update() override;
  void check(const FaultSink& fault) const;

  static void reflect(TypeBuilder<WaypointMover>& t) { describe(t); }

 protected:
  template <class T> static void describe(TypeBuilder<T>& t) {
    t.field("path", &WaypointMover::path, {.required = true, .minCount = 0, .min = {}, .max = {}})
        .field("startPoint", &WaypointMover::startPoint, {.min = 0, .max = 1000})
        .field("reverse", &WaypointMover::reverse)
        .field("onStart", &WaypointMover::onStart)
        .field("speed", &WaypointMover::speed, {.min = 0, .max = 100})
        .field("loopType", &WaypointMover::loopType)
        .field("faceAlongPath", &WaypointMover::faceAlongPath)
        .method("startMove", &WaypointMover::startMove)
        .method("pause", &WaypointMover::pause)
        .method("resume", &WaypointMover::resume)
        .method("stop", &WaypointMover::stop);
  }

 private:
  enum class Loop { Once, Loop, PingPong };
  SmoothPath curve_;
  std::vector<GameObject*> points_;  // walked order
  Loop loop_ = Loop::Once;
  float s_ = 0.0f;          // [units]
  int next_ = 0;            // waypoint reached next, walked order (== count: back at 0 on a loop)
  int dir_ = 1;             // +1 forwards along the walked order, -1 on the way back (ping-pong)
  bool moving_ = false;
  bool paused_ = false;
  float pauseLeft_ = 0.0f;  // [s]; 0 or less: until resume()
  FaultOnce faults_;

  std::vector<GameObject*> walkedOrder() const;
  void place();
  void reach(int i);
  void advance(float d);
};

}  // namespace engine

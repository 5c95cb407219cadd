/*
 * Walks a distance s_ along a curve built from the waypoints and places the object there.
 * startMove() takes a snapshot of the waypoints, and each update advances s_ by speed times frame
 * time, stopping at every waypoint on the way to call reach(). That runs the waypoint's events and
 * then settles whether to end, wrap or turn round. Events may pause or stop the mover, so its
 * flags are tested again after them.
 */
#include "engine/nav/WaypointMover.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Binding.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

void WaypointEvents::fire() const {
  for (const Binding& b : onReach) invokeBinding(b, gameObject().path());
}

std::vector<GameObject*> WaypointMover::walkedOrder() const {
  std::vector<GameObject*> out;
  if (!path) return out;
  out = path->children();
  if (reverse) std::reverse(out.begin(), out.end());
  return out;
}

int WaypointMover::waypointCount() const { return path ? path->childCount() : 0; }

// Reads the container as it is now, not the snapshot of a running move.
Vec3 WaypointMover::firstPoint() const {
  const auto order = walkedOrder();
  return order.empty() ? gameObject().position() : order.front()->position();
}

void WaypointMover::check(const FaultSink& fault) const {
  if (loopType != "once" && loopType != "loop" && loopType != "pingPong")
    fault("loopType", "is \"" + loopType + "\"; it is \"once\", \"loop\" or \"pingPong\"");
  if (path && startPoint >= path->childCount() && path->childCount() > 0)
    fault("startPoint", "is beyond the path's " + std::to_string(path->childCount()) + " waypoints");
}

void WaypointMover::start() {
  if (onStart) startMove();
}

void WaypointMover::startMove() {
  points_ = walkedOrder();
  if (points_.empty()) {
    faults_.report(*this, "path", path ? "has no waypoints; nothing moves" : "is missing; nothing moves");
    moving_ = false;
    return;
  }
  loop_ = loopType == "loop" ? Loop::Loop : loopType == "pingPong" ? Loop::PingPong : Loop::Once;
  if (loopType != "once" && loop_ == Loop::Once) faults_.report(*this, "loopType", "is unknown; moving once");
  std::vector<Vec3> at;
  for (GameObject* p : points_) at.push_back(p->position());
  // Only a loop closes the curve, which adds the stretch from the last waypoint back to the first.
  curve_ = SmoothPath(std::move(at), loop_ == Loop::Loop);
  const int n = static_cast<int>(points_.size());
  int first = startPoint;
  if (first < 0 || first >= n) {
    faults_.report(*this, "startPoint", "is outside the path's waypoints; starting at the first");
    first = 0;
  }
  s_ = curve_.distanceOf(first);
  dir_ = 1;
  next_ = first + 1;
  // All state is set before reach(), because the start waypoint's events may already pause or stop
  // the mover.
  moving_ = true;
  paused_ = false;
  // The object is placed by the next update, so whoever starts a move on its first frame
  // still sees it as it stood.
  reach(first);
}

void WaypointMover::pause(float seconds) {
  if (!moving_) return;
  paused_ = true;
  pauseLeft_ = seconds;
}

void WaypointMover::resume() { paused_ = false; }

void WaypointMover::stop() {
  moving_ = false;
  paused_ = false;
}

// The mover is at waypoint i: its events run, then the path's end decides what follows.
void WaypointMover::reach(int i) {
  const int n = static_cast<int>(points_.size());
  // On a loop i may equal n, which is the first waypoint again.
  GameObject* w = points_[static_cast<std::size_t>(i % n)];
  // The list was taken at the start of the move, and a waypoint may have been destroyed since.
  if (!w->isDestroyed())
    if (auto* e = w->getComponent<WaypointEvents>()) e->fire();
  if (!moving_) return;
  const bool atEnd = dir_ > 0 ? i >= n - 1 : i <= 0;
  switch (loop_) {
    case Loop::Once:
      if (atEnd) moving_ = false;
      break;
    case Loop::Loop:
      if (i >= n) {  // round again from the first waypoint
        // Index n lies at the full length, the same place as 0, so this reset causes no jump.
        s_ = 0.0f;
        next_ = 1;
      }
      // A single waypoint leaves nowhere to go in any mode.
      if (n == 1) moving_ = false;
      break;
    case Loop::PingPong:
      if (n == 1) moving_ = false;
      else if (atEnd) {
        // With three waypoints, reaching 2 sets the direction to -1 and next_ to 1; reaching 0
        // turns it back to +1 and 1.
        dir_ = -dir_;
        next_ = i + dir_;
      }
      break;
  }
}

// One step may pass several waypoints. With waypoints at 2 and 5 and d = 3 from 0, the first gap
// uses 2, reach() runs, and the remaining 1 leaves s_ at 3. If an event pauses or stops the mover,
// the rest of d is dropped.
void WaypointMover::advance(float d) {
  const int n = static_cast<int>(points_.size());
  while (d > 0.0f && moving_ && !paused_) {
    if (loop_ == Loop::Once || loop_ == Loop::PingPong) next_ = std::clamp(next_, 0, n - 1);
    const float target = curve_.distanceOf(next_);
    const float gap = std::fabs(target - s_);
    if (d < gap) {
      s_ += d * static_cast<float>(dir_);
      break;
    }
    d -= gap;
    s_ = target;
    const int reached = next_;
    // Moved on before reach(), which may overwrite next_ when it wraps or turns round.
    next_ += dir_;
    reach(reached);
  }
}

void WaypointMover::update() {
  if (!moving_) return;
  if (paused_) {
    // A pause that began with 0 or less skips the countdown and waits for resume().
    if (pauseLeft_ > 0.0f) {
      pauseLeft_ -= Time::deltaTime();
      if (pauseLeft_ <= 0.0f) resume();
    }
    if (paused_) return;
  }
  advance(speed * Time::deltaTime());
  // Also runs when advance() has just ended the move, so the object lands on the final waypoint.
  place();
}

void WaypointMover::place() {
  GameObject& o = gameObject();
  o.setPosition(curve_.at(s_));
  if (!faceAlongPath) return;
  Vec3 t = curve_.tangent(s_) * static_cast<float>(dir_);
  // Dropping the height keeps the object upright; on a vertical stretch nothing is left to face,
  // and the rotation stays as it is.
  t.y = 0.0f;
  if (glm::length(t) > 1e-3f) o.setRotation(lookRotation(glm::normalize(t)));
}

}  // namespace engine

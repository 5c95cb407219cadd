#pragma once
// An agent that walks over the scene's nav mesh to its destination, steering round the other
// agents (Detour's crowd). The nav step (frame step 5b) moves the object and turns it to face
// where it walks. A destination off the mesh, or on a part of it the agent cannot reach,
// becomes the nearest point it can reach, with one log line; an agent with no mesh under it
// stands where it is, with one log line.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace engine {

class NavMeshAgent : public Component {
 public:
  float speed = 3.5f;             // top speed, [units per s]
  float acceleration = 8.0f;      // [units per s^2]
  float angularSpeed = 360.0f;    // turn rate, [deg per s]
  float stoppingDistance = 0.0f;  // stops this far short of the destination, [units]
  float radius = 0.3f;            // [units]
  float height = 1.8f;            // [units]

  void setDestination(const Vec3& p);
  Vec3 destination() const { return destination_; }
  // Along the path to the (possibly corrected) destination; 0 with no destination.
  float remainingDistance() const { return remaining_; }
  bool pathPending() const { return state_ == State::Requested || state_ == State::Searching; }
  bool reached() const { return state_ == State::Arrived; }
  bool hasDestination() const { return state_ != State::None; }
  bool onMesh() const { return crowdIndex_ >= 0; }
  Vec3 velocity() const { return velocity_; }  // [units per s]

  void onEnable() override;
  void onDisable() override;
  ~NavMeshAgent() override;
  NavMeshAgent() = default;
  NavMeshAgent(const NavMeshAgent& o);  // a copy is not in any crowd

  static void reflect(TypeBuilder<NavMeshAgent>& t) {
    t.field("speed", &NavMeshAgent::speed, {.min = 0, .max = 100})
        .field("acceleration", &NavMeshAgent::acceleration, {.min = 0, .max = 1000})
        .field("angularSpeed", &NavMeshAgent::angularSpeed, {.min = 0, .max = 10000})
        .field("stoppingDistance", &NavMeshAgent::stoppingDistance, {.min = 0, .max = 100})
        .field("radius", &NavMeshAgent::radius, {.min = 0.01, .max = 2})
        .field("height", &NavMeshAgent::height, {.min = 0.1, .max = 10})
        .property("destination", &NavMeshAgent::destination, &NavMeshAgent::setDestination);
  }

 private:
  friend class NavSystem;
  enum class State { None, Requested, Searching, Moving, Arrived };
  State state_ = State::None;
  Vec3 destination_{0.0f};  // as asked
  Vec3 target_{0.0f};       // the point on the mesh walked to
  float remaining_ = 0.0f;  // [units]
  Vec3 velocity_{0.0f};
  float stalled_ = 0.0f;  // time spent barely moving close to the target, [s]
  int crowdIndex_ = -1;
  bool registered_ = false;
  bool toldNoMesh_ = false;     // the "stands" line is logged once per stay off the mesh
  std::string lastCorrection_;  // the last correction logged, so a repeated request stays quiet
};

}  // namespace engine

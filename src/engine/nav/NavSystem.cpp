/*
 * Keeps a Detour mesh, path query and crowd in step with the registered sources and agents. Adding
 * or removing a source only marks the mesh dirty; the next step rebuilds it, which drops all crowd
 * slots and sends walking agents back to Requested. Each step then places agents without a slot,
 * resolves requested destinations, updates the crowd and copies the results to the objects. An
 * agent's crowdIndex_ is valid only for the current crowd, so whatever frees the crowd must reset
 * it to -1.
 */
#include "engine/nav/NavSystem.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"

namespace engine {
namespace {

constexpr int kMaxAgents = 256;
constexpr float kMaxAgentRadius = 2.0f;     // [units]
constexpr float kArriveSlack = 0.05f;       // counts as there, [units]
constexpr float kStallTime = 0.5f;          // [s]
constexpr float kCorrectionSlack = 3.0f;    // this close to the mesh is on it (a door beside a platform), [units]
constexpr float kSearchHalf[3] = {8.0f, 4.0f, 8.0f};  // destination search box, half sizes [units]
constexpr int kMaxPath = 256;

std::string text(const Vec3& v) {
  char b[96];
  std::snprintf(b, sizeof b, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
  return b;
}

// Heading about Y in radians: 0 faces +Z, and a quarter turn (pi / 2) faces +X.
float yawOf(const Quat& q) {
  const Vec3 f = q * Vec3(0, 0, 1);
  return std::atan2(f.x, f.z);
}

// Admits polygons with flag bit 1 set. The crowd's filter 0 gets the same include flag in
// rebuild(), so that searches here and the crowd's own paths agree on what is walkable.
dtQueryFilter& walkFilter() {
  static dtQueryFilter f = [] {
    dtQueryFilter q;
    q.setIncludeFlags(1);
    q.setExcludeFlags(0);
    return q;
  }();
  return f;
}

}  // namespace

NavSystem::NavSystem() = default;

NavSystem::~NavSystem() {
  // Agents may outlive the system, so they must not keep a slot in a crowd that is about to go.
  for (NavMeshAgent* a : agents_) {
    a->registered_ = false;
    a->crowdIndex_ = -1;
  }
  freeRuntime();
}

// The crowd and the query both point into the mesh, so they are freed before built_ lets go of it.
// Detour's free functions accept null, so a half finished setup can be cleaned up here too.
void NavSystem::freeRuntime() {
  dtFreeCrowd(crowd_);
  crowd_ = nullptr;
  dtFreeNavMeshQuery(query_);
  query_ = nullptr;
  built_ = NavBuildResult{};
}

// Adding the same source twice keeps one entry but still asks for a rebuild.
void NavSystem::addSource(NavMeshSource* s) {
  if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
  dirty_ = true;
}

void NavSystem::removeSource(NavMeshSource* s) {
  if (std::erase(sources_, s) > 0) dirty_ = true;
}

void NavSystem::addAgent(NavMeshAgent* a) {
  if (std::find(agents_.begin(), agents_.end(), a) == agents_.end()) agents_.push_back(a);
  a->registered_ = true;
  a->toldNoMesh_ = false;
}

// The slot is given back first, while crowdIndex_ still names it.
void NavSystem::removeAgent(NavMeshAgent* a) {
  unplace(*a);
  std::erase(agents_, a);
  a->registered_ = false;
  a->velocity_ = Vec3(0.0f);
}

void NavSystem::rebuild() {
  dirty_ = false;
  // The old indices would point into the new crowd's slots; -1 makes step() place each agent
  // again.
  for (NavMeshAgent* a : agents_) a->crowdIndex_ = -1;
  freeRuntime();
  NavGeometry g;
  for (const NavMeshSource* s : sources_) s->addTo(g);
  built_ = buildNavMesh(g, settings);
  // Without a mesh there is no query or crowd either, and the other methods test for that.
  if (!built_.mesh) return;
  query_ = dtAllocNavMeshQuery();
  crowd_ = dtAllocCrowd();
  if (!query_ || dtStatusFailed(query_->init(built_.mesh.get(), 2048)) || !crowd_ ||
      !crowd_->init(kMaxAgents, kMaxAgentRadius, built_.mesh.get())) {
    Log::warn("nav mesh: the path search could not be set up; agents stand");
    freeRuntime();
    return;
  }
  // Changes a copy of preset 0 and stores it back; place() picks this preset through
  // obstacleAvoidanceType 0.
  dtObstacleAvoidanceParams low = *crowd_->getObstacleAvoidanceParams(0);
  low.velBias = 0.5f;
  low.adaptiveDivs = 5;
  low.adaptiveRings = 2;
  low.adaptiveDepth = 1;
  crowd_->setObstacleAvoidanceParams(0, &low);
  crowd_->getEditableFilter(0)->setIncludeFlags(1);
  // Agents already walking ask again on the new mesh.
  for (NavMeshAgent* a : agents_)
    if (a->state_ != NavMeshAgent::State::None) a->state_ = NavMeshAgent::State::Requested;
}

bool NavSystem::nearestPoint(const Vec3& p, const Vec3& extents, Vec3& out) const {
  if (!query_) return false;
  dtPolyRef ref = 0;
  float nearest[3];
  const float ext[3] = {extents.x, extents.y, extents.z};
  // Detour reports success even when the box holds no polygon, and leaves ref at 0, so both are
  // tested. The query reads three floats from &p.x, which relies on x, y and z lying next to each
  // other.
  if (dtStatusFailed(query_->findNearestPoly(&p.x, ext, &walkFilter(), &ref, nearest)) || ref == 0) return false;
  out = Vec3(nearest[0], nearest[1], nearest[2]);
  return true;
}

// Gives the agent a crowd slot at the nearest mesh point. On failure crowdIndex_ stays -1, so
// step() tries again each time.
void NavSystem::place(NavMeshAgent& a) {
  const Vec3 at = a.gameObject().position();
  Vec3 on;
  // The box grows with the agent: radius 0.5 and height 2 search 1.2 units to each side and 1.5 up
  // and down.
  const Vec3 ext(a.radius * 2.0f + 0.2f, a.height * 0.5f + 0.5f, a.radius * 2.0f + 0.2f);
  if (!crowd_ || !nearestPoint(at, ext, on)) {
    // One warning until the agent is placed; otherwise the retries would log on every step.
    if (!a.toldNoMesh_) {
      Log::warn("NavMeshAgent: " + a.gameObject().path() + ": no nav mesh under it at " + text(at) + "; it stands");
      a.toldNoMesh_ = true;
    }
    return;
  }
  dtCrowdAgentParams p{};
  p.radius = a.radius;
  p.height = a.height;
  p.maxAcceleration = a.acceleration;
  p.maxSpeed = a.speed;
  // For a radius of 0.5 this looks 6 units around for neighbours and walls, and the next line
  // shortens paths up to 15 units ahead.
  p.collisionQueryRange = a.radius * 12.0f;
  p.pathOptimizationRange = a.radius * 30.0f;
  p.separationWeight = 2.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                  DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  p.obstacleAvoidanceType = 0;
  p.queryFilterType = 0;
  p.userData = &a;
  const int idx = crowd_->addAgent(&on.x, &p);
  // Detour returns -1 when all kMaxAgents slots are taken.
  if (idx < 0) {
    if (!a.toldNoMesh_) Log::warn("NavMeshAgent: " + a.gameObject().path() + ": the crowd is full; it stands");
    a.toldNoMesh_ = true;
    return;
  }
  a.crowdIndex_ = idx;
  a.toldNoMesh_ = false;
}

void NavSystem::unplace(NavMeshAgent& a) {
  if (a.crowdIndex_ >= 0 && crowd_) crowd_->removeAgent(a.crowdIndex_);
  a.crowdIndex_ = -1;
  // The destination is kept, so an agent placed again later resumes its walk by asking anew.
  if (a.state_ != NavMeshAgent::State::None) a.state_ = NavMeshAgent::State::Requested;
}

// Resolves the asked destination to a point the agent can reach, then starts the walk.
void NavSystem::request(NavMeshAgent& a) {
  // Needs a valid crowdIndex_, which also means that query_ and crowd_ exist.
  const dtCrowdAgent* ag = crowd_->getAgent(a.crowdIndex_);
  dtPolyRef endRef = 0;
  float end[3];
  if (dtStatusFailed(query_->findNearestPoly(&a.destination_.x, kSearchHalf, &walkFilter(), &endRef, end)) ||
      endRef == 0) {
    const std::string line = "NavMeshAgent: " + a.gameObject().path() + ": destination " + text(a.destination_) +
                             " is nowhere near the nav mesh; it stands";
    // Asking again for the same bad destination gives the same line, which is logged once.
    if (line != a.lastCorrection_) Log::warn(line);
    a.lastCorrection_ = line;
    crowd_->resetMoveTarget(a.crowdIndex_);
    // The target becomes the agent's own position, so the remaining distance worked out in
    // writeBack() starts from 0.
    a.target_ = Vec3(ag->npos[0], ag->npos[1], ag->npos[2]);
    a.state_ = NavMeshAgent::State::Arrived;
    a.remaining_ = 0.0f;
    return;
  }
  // A destination on an island of the mesh the agent is not on: the nearest point it can reach.
  dtPolyRef path[kMaxPath];
  int n = 0;
  const dtPolyRef startRef = ag->corridor.getFirstPoly();
  bool partial = false;
  // When the end cannot be reached, findPath still succeeds with a path to the polygon nearest to
  // it. A last polygon other than endRef therefore marks a partial path, and the walk goes to the
  // closest point on that polygon.
  if (startRef && dtStatusSucceed(query_->findPath(startRef, endRef, ag->npos, end, &walkFilter(), path, &n, kMaxPath)) &&
      n > 0 && path[n - 1] != endRef) {
    float closest[3];
    if (dtStatusSucceed(query_->closestPointOnPoly(path[n - 1], end, closest, nullptr))) {
      endRef = path[n - 1];
      dtVcopy(end, closest);
      partial = true;
    }
  }
  const Vec3 target(end[0], end[1], end[2]);
  const Vec2 off(target.x - a.destination_.x, target.z - a.destination_.z);
  // Sideways and vertical offsets are judged apart. For an agent 2 high, a target 2 units aside is
  // accepted silently, while one 4 units aside or 2.5 lower is logged.
  if (partial || glm::length(off) > kCorrectionSlack || std::fabs(target.y - a.destination_.y) > a.height) {
    const std::string line = "NavMeshAgent: " + a.gameObject().path() + ": destination " + text(a.destination_) +
                             (partial ? " cannot be reached" : " is off the nav mesh") + "; going to " + text(target);
    if (line != a.lastCorrection_) Log::warn(line);
    a.lastCorrection_ = line;
  }
  a.target_ = target;
  // The crowd plans the path during its updates, so the agent stays in Searching until writeBack()
  // sees a valid or failed target.
  crowd_->requestMoveTarget(a.crowdIndex_, endRef, end);
  a.state_ = NavMeshAgent::State::Searching;
}

void NavSystem::writeBack(NavMeshAgent& a, float dt) {
  const dtCrowdAgent* ag = crowd_->getAgent(a.crowdIndex_);
  const Vec3 pos(ag->npos[0], ag->npos[1], ag->npos[2]);
  GameObject& o = a.gameObject();
  o.setPosition(pos);
  a.velocity_ = Vec3(ag->vel[0], ag->vel[1], ag->vel[2]);

  using S = NavMeshAgent::State;
  // An agent that turns to Moving here is measured below in the same call, so remaining_ is fresh
  // at once.
  if (a.state_ == S::Searching && ag->targetState == DT_CROWDAGENT_TARGET_VALID) a.state_ = S::Moving;
  if (a.state_ == S::Searching && ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
    a.state_ = S::Arrived;  // Detour gave up: stand
  }
  if (a.state_ == S::Moving) {
    float d = 0.0f;
    const float* from = ag->npos;
    for (int i = 0; i < ag->ncorners; ++i) {
      d += dtVdist(from, &ag->cornerVerts[i * 3]);
      from = &ag->cornerVerts[i * 3];
    }
    // The crowd knows only the next few corners. If the last one is not the path's end, the
    // straight line from there to the target is added: corners 3 and 5 units apart with 10 left
    // give 18, which may be less than the real way.
    if (ag->ncorners == 0 || !(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) d += dtVdist(from, &a.target_.x);
    a.remaining_ = d;
    // Walls keep an agent a radius away from a target on the mesh's edge: close and barely
    // moving for a while counts as there too.
    const bool slow = glm::length(a.velocity_) < 0.05f * std::max(a.speed, 0.1f);
    // Any step that is faster or farther off clears the timer, so only an unbroken stall counts.
    // With radius 0.5 it runs within 1.5 units of the target.
    a.stalled_ = (slow && d < a.radius * 3.0f) ? a.stalled_ + dt : 0.0f;
    if (d <= std::max(a.stoppingDistance, kArriveSlack) || a.stalled_ >= kStallTime) {
      crowd_->resetMoveTarget(a.crowdIndex_);
      a.state_ = S::Arrived;
    }
  } else if (a.state_ == S::Arrived) {
    a.remaining_ = glm::length(a.target_ - pos);
  }

  // Turn towards where it walks, at most angularSpeed.
  const Vec2 v(a.velocity_.x, a.velocity_.z);
  // Below this speed the direction is mostly noise and would make the object twitch.
  if (glm::length(v) > 0.05f && dt > 0.0f) {
    // v.y holds the world z, so this angle has the same zero and sense as yawOf().
    const float want = std::atan2(v.x, v.y);
    const float have = yawOf(o.rotation());
    // Wraps the difference to at most half a turn, for the short way round: from 170 to -170
    // degrees, -340 becomes 20.
    float diff = std::remainder(want - have, 2.0f * glm::pi<float>());
    const float maxTurn = glm::radians(a.angularSpeed) * dt;
    diff = std::clamp(diff, -maxTurn, maxTurn);
    // Builds the rotation from yaw alone, which keeps a walking agent upright.
    o.setRotation(glm::angleAxis(have + diff, Vec3(0, 1, 0)));
  }
}

void NavSystem::step(float dt) {
  // Must come before placing, since a rebuild discards every slot.
  if (dirty_) rebuild();
  if (agents_.empty()) return;
  const auto agents = agents_;
  for (NavMeshAgent* a : agents) {
    if (a->crowdIndex_ < 0) place(*a);
    if (a->crowdIndex_ < 0) continue;
    dtCrowdAgentParams p = crowd_->getAgent(a->crowdIndex_)->params;
    // Picks up fields changed on the component since the last step; the crowd keeps its own copy
    // of them.
    if (p.maxSpeed != a->speed || p.maxAcceleration != a->acceleration || p.radius != a->radius) {
      p.maxSpeed = a->speed;
      p.maxAcceleration = a->acceleration;
      p.radius = a->radius;
      crowd_->updateAgentParameters(a->crowdIndex_, &p);
    }
    if (a->state_ == NavMeshAgent::State::Requested) request(*a);
  }
  // The loop above runs even without a crowd, so that place() can report agents with no mesh under
  // them.
  if (!crowd_) return;
  if (dt > 0.0f) crowd_->update(dt, nullptr);
  for (NavMeshAgent* a : agents)
    if (a->crowdIndex_ >= 0) writeBack(*a, dt);
}

}  // namespace engine

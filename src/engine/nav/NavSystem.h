#pragma once
// The scene's nav mesh and its agents. Sources (NavMeshSource) mark walkable floors and
// obstacles; the mesh is (re)built on the first nav step after a source comes or goes. Each
// frame, after the routines (step 5b of Engine::frame), step() places new agents on the mesh,
// hands them their destinations, advances Detour's crowd and writes positions back.
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavBuild.h"

class dtNavMeshQuery;
class dtCrowd;

namespace engine {

class NavMeshAgent;
class NavMeshSource;

class NavSystem {
 public:
  // The running engine's, or nullptr (no engine, or while it is torn down); set by runtime/Engine.cpp.
  static NavSystem* current();
  NavSystem();
  ~NavSystem();
  NavSystem(const NavSystem&) = delete;
  NavSystem& operator=(const NavSystem&) = delete;

  void addSource(NavMeshSource* s);
  void removeSource(NavMeshSource* s);
  void addAgent(NavMeshAgent* a);
  void removeAgent(NavMeshAgent* a);

  void step(float dt);  // scaled seconds; 0 moves nothing
  void rebuild();       // now, from the current sources

  bool hasMesh() const { return built_.mesh != nullptr; }
  int tiles() const { return built_.tiles; }
  int polygons() const { return built_.polygons; }
  // The nearest point of the mesh within `extents` (half sizes) of p.
  bool nearestPoint(const Vec3& p, const Vec3& extents, Vec3& out) const;

  NavBuildSettings settings;

 private:
  std::vector<NavMeshSource*> sources_;
  std::vector<NavMeshAgent*> agents_;
  bool dirty_ = false;
  NavBuildResult built_;
  dtNavMeshQuery* query_ = nullptr;
  dtCrowd* crowd_ = nullptr;

  void place(NavMeshAgent& a);
  void unplace(NavMeshAgent& a);
  void request(NavMeshAgent& a);
  void writeBack(NavMeshAgent& a, float dt);
  void freeRuntime();
};

}  // namespace engine

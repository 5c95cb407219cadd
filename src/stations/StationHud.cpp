#include "stations/StationHud.h"

#include <algorithm>
#include <cmath>

#include "driving/Camera_Views.h"
#include "driving/WayPath.h"
#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/UiOptions.h"
#include "engine/physics/BoxCollider.h"
#include "stations/LevelObjectives.h"
#include "level/LevelObjectivesManager.h"

namespace stations {

using engine::GameObject;
using engine::Vec3;

namespace {

std::string instruction(const LevelObjectives& z) {
  using K = LevelObjectives::SelectAnimationsss;
  if (z.isLatTraget) return "LAST STOP";
  if (z.Enum_Vlaue == static_cast<int>(K::Drop)) return "STOP, THROTTLE 0";
  if (z.Enum_Vlaue == static_cast<int>(K::None)) return "PASS";
  return "STOP";
}

// The point `d` along the lead car's track from `from`, walking the nodes it drives to.
bool alongTrack(const driving::WayPath& f, Vec3 from, float d, Vec3& at, Vec3& dir) {
  if (!f.path || f.path->nodes.empty()) return false;
  const auto& nodes = f.path->nodes;
  const int n = static_cast<int>(nodes.size());
  int i = std::clamp(f.currentNodeIndex, 0, n - 1);
  dir = f.gameObject().forward();
  for (int steps = 0; steps < n; ++steps) {
    if (!nodes[static_cast<std::size_t>(i)]) return false;
    const Vec3 next = nodes[static_cast<std::size_t>(i)]->position();
    const float seg = glm::distance(from, next);
    if (seg > 1e-4f) dir = (next - from) / seg;
    if (seg >= d) {
      at = from + dir * d;
      return true;
    }
    d -= seg;
    from = next;
    i = i + 1;
    if (i >= n - 1 && f.path->isCircular) i = 0;  // the followers skip the last node of a loop
    else if (i >= n) return false;
  }
  return false;
}

}  // namespace

void StationHud::showName(GameObject* station) {
  named_ = station;
  if (!stationText) return;
  auto* z = station ? station->getComponent<LevelObjectives>() : nullptr;
  stationText->text = z ? "NEXT  " + station->name() + "   " + instruction(*z) : "";
}

void StationHud::lateUpdate() {
  if (!levels_manager || !levels_manager->ActiveBusss) return;
  GameObject* station = levels_manager->Current_Map_object;
  if (station != named_) showName(station);
  if (auto* record = levels_manager->ActiveBusss->getComponent<driving::Camera_Views>()) record->Calculate_Distance();

  GameObject* lead = levels_manager->ActiveBusss->child(0);
  auto* f = lead ? lead->getComponent<driving::WayPath>() : nullptr;
  const float dt = engine::Time::deltaTime();
  if (!f || dt <= 0.0f) return;
  if (lastSpeed_ >= 0.0f) {
    const float a = (lastSpeed_ - f->speed) / dt;
    deceleration_ += (a - deceleration_) * std::clamp(kSmoothing * dt, 0.0f, 1.0f);
  }
  lastSpeed_ = f->speed;
  placeMarker(lead, station, f->speed);
}

void StationHud::placeMarker(GameObject* lead, GameObject* station, float v) {
  predicted_ = -1.0f;
  inside_ = false;
  const bool braking = deceleration_ > kMinDeceleration && v > 0.0f;
  const bool shown = station && station->activeInHierarchy() && braking;
  if (shown) {
    // At the present rate of slowing, relative to the speed (the throttle eases off in
    // proportion), the speed falls to the stopping speed after v (v - stop) / a.
    const float hold = LevelObjectives::kStopSpeed;
    predicted_ = v > hold ? v * (v - hold) / deceleration_ : 0.0f;
  }
  if (!stopMarker) return;
  Vec3 at(0.0f), dir(0.0f, 0.0f, 1.0f);
  auto* f = lead->getComponent<driving::WayPath>();
  float half = 0.0f;
  if (auto* body = lead->getComponent<engine::BoxCollider>()) half = body->size.z * 0.5f;
  const Vec3 nose = lead->position() + lead->forward() * half;
  const bool placed = shown && predicted_ <= kMaxShown && alongTrack(*f, nose, predicted_, at, dir);
  stopMarker->setActive(placed);
  if (!placed) return;
  const Vec3 local = glm::inverse(station->rotation()) * (at - station->position());
  inside_ = std::abs(local.z) <= station->localScale().z * 0.5f && std::abs(local.x) < 3.0f;
  stopMarker->setPosition(at + Vec3(0.0f, 0.2f, 0.0f));
  stopMarker->setRotation(engine::lookRotation(Vec3(dir.x, 0.0f, dir.z)));
  if (auto* r = stopMarker->getComponent<engine::MeshRenderer>()) {
    const engine::Palette& safe = engine::currentPalette();
    const bool colourBlind = engine::Engine::exists() && engine::Engine::current().ui().colourBlindSafe;
    r->color = colourBlind ? (inside_ ? safe.go : safe.stop) : (inside_ ? inside : outside);
  }
}

}  // namespace stations

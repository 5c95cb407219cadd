/*
 * Moves its object once per change of the current station, comparing against the last one it was
 * placed at.
 */
#include "stations/FollowCurrentStation.h"

#include "engine/core/GameObject.h"
#include "level/LevelObjectivesManager.h"

namespace stations {

void FollowCurrentStation::lateUpdate() {
  if (!levels_manager) return;
  engine::GameObject* station = levels_manager->Current_Map_object;
  if (!station || station == placedAt_) return;
  // A held-back move is not lost: placedAt_ keeps the old station, so the next frame tries again.
  // The first placement ignores the hold.
  if (placedAt_ && holdWhileActive && holdWhileActive->activeInHierarchy()) return;
  placedAt_ = station;
  const engine::Quat turn = station->rotation();
  engine::GameObject& self = gameObject();
  self.setPosition(station->position() + turn * offset);
  if (look) {
    const engine::Vec3 target = station->position() + turn * lookAt;
    self.setRotation(engine::lookRotation(target - self.position()));
  } else {
    self.setRotation(turn);
  }
}

}  // namespace stations

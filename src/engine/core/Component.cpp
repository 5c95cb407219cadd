#include "engine/core/Component.h"

#include "engine/core/Registry.h"
#include "engine/core/SceneManager.h"

namespace engine {

// Freed while still listed (only a scene torn down outside the manager): off the lists first.
Component::~Component() {
  if (!listedIn_) return;
  enabledCalled_ = false;
  SceneManager::relist(*this);
}

const std::string& Component::typeName() const {
  static const std::string unknown = "?";
  return type_ ? type_->name : unknown;
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && object_ && object_->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  refreshEnabled();
}

void Component::refreshEnabled() {
  const bool want = enabled_ && !destroyed_ && object_ && object_->activeInHierarchy() && awoken_;
  if (want == enabledCalled_) return;
  enabledCalled_ = want;
  SceneManager::relist(*this);
  if (want) onEnable();
  else onDisable();
}

void Component::startRoutine(Routine r) {
  // Like the engine it imitates: an inactive object cannot start a routine.
  if (!object_ || !object_->activeInHierarchy() || destroyed_) return;
  SceneManager::instance().routines().start(this, std::move(r));
}

void Component::stopAllRoutines() { SceneManager::instance().routines().stopAll(this); }

}  // namespace engine

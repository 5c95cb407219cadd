#pragma once
// Base of every component. The engine calls the hooks below; see Engine::frame for when.
//
// Activation rules:
// - awake() runs once, the first time the object is active in the scene (enabled or not).
// - onEnable()/onDisable() follow "enabled and the object active in the scene".
// - start() runs once, the first time the component is enabled and active at the beginning of
//   a physics step or of the update pass: before its first fixedUpdate, contact or update.
// - Deactivating the object disables the component and ends its routines; disabling only the
//   component stops its hooks but its routines go on.
// - destroy() takes effect at the end of the frame: onDisable (if enabled), then onDestroy.
//
// Update order: every pass (fixedUpdate, start, update, lateUpdate) walks the components in
// the order they were added. For a scene file that is the file's order: objects depth first
// (an object, then its children in order), each object's components as listed. A component
// added later (addComponent while playing, or instantiate, which copies depth first the same
// way) comes after every component that exists already. So when several components write the
// same value in a frame, the last one wins; game code does not rely on that order (a station
// stop holds the train rather than writing its speed last).
#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Collider;
struct Collision;
struct TypeInfo;
class SceneManager;

// The per-frame hooks a type overrides (TypeInfo::hooks); the engine lists a component for
// a hook only when its type has it.
enum HookBits : std::uint8_t {
  kHookStart = 1,
  kHookFixedUpdate = 2,
  kHookUpdate = 4,
  kHookLateUpdate = 8,
  kAllHooks = 15,
};

class Component {
 public:
  Component() = default;
  // A copy (instantiate) belongs to no object yet and has not woken.
  Component(const Component& o) : enabled_(o.enabled_) {}
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  GameObject& gameObject() const { return *object_; }
  const std::string& typeName() const;  // the registered name, or "?" for an unregistered type
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool isDestroyed() const { return destroyed_; }
  bool attached() const { return object_ != nullptr; }

  // Life-cycle hooks.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void fixedUpdate() {}
  virtual void lateUpdate() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerStay(Collider&) {}
  virtual void onTriggerExit(Collider&) {}
  virtual void onCollisionEnter(const Collision&) {}
  virtual void onAnimatorIK(int /*layer*/) {}

  // Routines owned by this component.
  void startRoutine(Routine r);
  void stopAllRoutines();
  static WaitSeconds wait(float seconds) { return WaitSeconds{seconds}; }
  static WaitNextFrame nextFrame() { return WaitNextFrame{}; }

  // Convenience for components: the same as the GameObject's.
  template <class T> T* getComponent() const;

 private:
  friend class GameObject;
  friend class SceneManager;
  GameObject* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // onEnable ran and onDisable has not yet
  bool destroyed_ = false;
  std::uint8_t hooks_ = kAllHooks;  // of its type; every hook for an unregistered type
  std::uint64_t order_ = 0;         // when it was added (SceneManager::track): the update order
  SceneManager* listedIn_ = nullptr;  // whose per-hook lists hold it (while enabledCalled_)
  void refreshEnabled();        // calls onEnable/onDisable when the effective state changed
};

}  // namespace engine

#include "engine/core/GameObject.h"

template <class T> T* engine::Component::getComponent() const { return object_->getComponent<T>(); }

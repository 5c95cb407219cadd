/*
 * Keeps the scene tree consistent: which objects are active, where they are in the world and which
 * components they own. Activation flows from parent to child through refreshActive(), which wakes,
 * enables or disables components on the way. World matrices and rotations are computed on demand
 * from the parent chain and cached until a transform or parent changes. Hooks run in the middle of
 * these walks and may change the tree, so state is checked again after them.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {
namespace {
std::atomic<std::uint64_t> g_nextId{1};
}

// Only stores the scene; the object is not added to its roots here and starts inactive in the
// hierarchy.
GameObject::GameObject(std::string name, Scene* scene)
    : name_(std::move(name)), instanceId_(g_nextId++), scene_(scene) {}

GameObject::~GameObject() = default;

void GameObject::setName(std::string n) {
  name_ = std::move(n);
  SceneManager::structureChanged();
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  refreshActive();
}

void GameObject::refreshActive() {
  const bool parentActive = parent_ ? parent_->activeInHierarchy_ : (scene_ && scene_->isLive());
  const bool now = activeSelf_ && parentActive && !destroyed_;
  // No change here means none for the children either, so the walk ends.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  SceneManager::structureChanged();
  // Index loops: hooks may add components or children.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroyed_) continue;
    if (now && !c->awoken_) {
      // Set before the hook, so that a nested refresh from inside awake() cannot wake the
      // component twice.
      c->awoken_ = true;
      c->awake();
      if (!activeInHierarchy_) return;  // the hook deactivated us; that call already tidied up
    }
    // Routines end before refreshEnabled() can call onDisable().
    if (!now) SceneManager::instance().routines().stopAll(c);
    c->refreshEnabled();
    if (activeInHierarchy_ != now) return;
  }
  // Children follow after all of this object's components, so a parent wakes before its children.
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->refreshActive();
}

Vec3 GameObject::position() const { return parent_ ? parent_->transformPoint(localPosition_) : localPosition_; }

void GameObject::setPosition(const Vec3& world) {
  if (!parent_) localPosition_ = world;
  else localPosition_ = Vec3(glm::inverse(parent_->localToWorld()) * Vec4(world, 1.0f));
  transformChanged();
}

Quat GameObject::rotation() const {
  // Multiplies rotations only; scale along the parent chain plays no part.
  if (!worldRotationKept_) {
    worldRotation_ = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
    worldRotationKept_ = true;
  }
  return worldRotation_;
}

void GameObject::setRotation(const Quat& world) {
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * world : world);
  transformChanged();
}

Mat4 GameObject::localToWorld() const {
  if (!worldKept_) {
    // Scale applies first, then rotation, then translation: with scale 2, no rotation and position
    // (5,0,0), the local point (1,0,0) lands at (7,0,0).
    const Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                       glm::scale(Mat4(1.0f), localScale_);
    world_ = parent_ ? parent_->localToWorld() * local : local;
    worldKept_ = true;
  }
  return world_;
}

void GameObject::forgetWorld() {
  if (!worldKept_ && !worldRotationKept_) return;
  worldKept_ = worldRotationKept_ = false;
  // Counts drops, not computations, so a matrix rebuilt after a change carries a new stamp.
  ++worldStamp_;
  for (GameObject* c : children_) c->forgetWorld();
}

Vec3 GameObject::transformPoint(const Vec3& local) const { return Vec3(localToWorld() * Vec4(local, 1.0f)); }

bool GameObject::setParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_) return true;
  if (parent) {
    if (parent->scene_ != scene_) return false;
    // Starts at the new parent itself, so an object cannot become its own parent either. A cycle
    // would make the walks up the tree endless.
    for (GameObject* p = parent; p; p = p->parent_)
      if (p == this) return false;
  }
  // Taken before relinking, while the old parent still defines the world placement.
  const Vec3 wp = position();
  const Quat wr = rotation();
  if (parent_) {
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
  } else if (scene_) {
    scene_->removeRoot(this);
  }
  SceneManager::structureChanged();
  parent_ = parent;
  // Must follow the change of parent_: rotation() above has just cached a value that belongs to
  // the old parent.
  transformChanged();
  if (parent_) parent_->children_.push_back(this);
  else if (scene_) scene_->addRoot(this);
  // Local scale is left alone, so moving a top-level object under a parent scaled by 2 doubles its
  // world size.
  if (worldPositionStays) {
    setPosition(wp);
    setRotation(wr);
  }
  // The new parent may differ in active state, so hooks can fire before this returns.
  refreshActive();
  return true;
}

GameObject* GameObject::child(int index) const {
  if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

int GameObject::siblingIndex() const {
  const auto& s = parent_ ? parent_->children_ : scene_->roots();
  auto it = std::find(s.begin(), s.end(), this);
  return it == s.end() ? -1 : static_cast<int>(it - s.begin());
}

GameObject* GameObject::root() {
  GameObject* r = this;
  while (r->parent_) r = r->parent_;
  return r;
}

GameObject* GameObject::findChild(std::string_view name) const {
  for (GameObject* c : children_)
    if (c->name_ == name) return c;
  return nullptr;
}

std::string GameObject::path() const {
  return (parent_ ? parent_->path() : std::string()) + "/" + name_;
}

Component* GameObject::addComponent(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->object_ = this;
  raw->type_ = Registry::global().typeOf(*raw);
  // An unregistered type is listed for every hook, since its overrides are unknown.
  raw->hooks_ = raw->type_ ? raw->type_->hooks : std::uint8_t{kAllHooks};
  raw->awoken_ = raw->started_ = raw->enabledCalled_ = raw->destroyed_ = false;
  components_.push_back(std::move(c));
  SceneManager::track(raw);
  SceneManager::structureChanged();
  // On an inactive object awake() waits until refreshActive() finds it active.
  if (activeInHierarchy_) {
    raw->awoken_ = true;
    raw->awake();
    // awake() may have deactivated the object or destroyed the component.
    if (activeInHierarchy_ && !raw->destroyed_) raw->refreshEnabled();
  }
  return raw;
}

Component* GameObject::getComponent(std::string_view typeName) const {
  const TypeInfo* t = Registry::global().find(typeName);
  if (!t) return nullptr;
  for (const auto& c : components_) {
    if (!c->isDestroyed() && t->isInstance(*c)) return c.get();
  }
  return nullptr;
}

}  // namespace engine

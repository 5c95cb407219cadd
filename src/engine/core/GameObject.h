#pragma once
// A scene object: name, tag, its own active flag, a transform (local position, rotation and
// scale; a parent; ordered children) and components. It is active in the scene only when it
// and all its parents are. See Math.h for the axes and the Euler order.
//
// Objects belong to their Scene and are freed only by the SceneManager at the end of a frame.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Component;
class Scene;

class GameObject {
 public:
  GameObject(std::string name, Scene* scene);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string n);
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }
  bool compareTag(std::string_view t) const { return tag_ == t; }
  const std::string& fileId() const { return fileId_; }  // the id in the scene file, if loaded from one
  void setFileId(std::string id) { fileId_ = std::move(id); }
  std::uint64_t instanceId() const { return instanceId_; }
  Scene* scene() const { return scene_; }
  bool isDestroyed() const { return destroyed_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  // Transform, local.
  const Vec3& localPosition() const { return localPosition_; }
  void setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    transformChanged();
  }
  const Quat& localRotation() const { return localRotation_; }
  void setLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    transformChanged();
  }
  Vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
  void setLocalEulerAngles(const Vec3& degrees) {
    localRotation_ = quatFromEuler(degrees);
    transformChanged();
  }
  const Vec3& localScale() const { return localScale_; }
  void setLocalScale(const Vec3& s) {
    localScale_ = s;
    transformChanged();
  }
  // Transform, world.
  Vec3 position() const;
  void setPosition(const Vec3& world);
  Quat rotation() const;
  void setRotation(const Quat& world);
  Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
  void setEulerAngles(const Vec3& degrees) { setRotation(quatFromEuler(degrees)); }
  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
  Mat4 localToWorld() const;
  Vec3 transformPoint(const Vec3& local) const;
  // Non-zero while the world transform computed by localToWorld() is kept, and new each time
  // it is dropped: the same non-zero stamp means that neither this object's transform nor its
  // parent, nor any parent's transform, has been set since (even to the same value).
  std::uint64_t worldStamp() const { return worldKept_ ? worldStamp_ : 0; }

  // Hierarchy.
  GameObject* parent() const { return parent_; }
  // Keeps the world placement unless worldPositionStays is false. Refuses (returns false) a
  // parent from another scene or one inside this object's own subtree.
  bool setParent(GameObject* parent, bool worldPositionStays = true);
  const std::vector<GameObject*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  GameObject* child(int index) const;  // nullptr when out of range
  int siblingIndex() const;
  GameObject* root();
  GameObject* findChild(std::string_view name) const;  // a direct child by name
  std::string path() const;  // "/Root/Child/Leaf", for diagnostics

  // Components.
  template <class T> T* addComponent();
  Component* addComponent(std::unique_ptr<Component> c);
  template <class T> T* getComponent() const;
  template <class T> std::vector<T*> getComponents() const;
  template <class T> T* getComponentInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
  Component* getComponent(std::string_view typeName) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class SceneManager;
  friend class Scene;
  friend class Component;
  std::string name_;
  std::string tag_ = "Untagged";
  std::string fileId_;
  std::uint64_t instanceId_;
  Scene* scene_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // becomes true when the scene activates the object
  bool destroyed_ = false;
  Vec3 localPosition_{0.0f};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1.0f};
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  // The world transform as last computed, kept until this object's transform or parent, or
  // one of its parents', changes. A kept child implies a kept parent, so forgetting can stop
  // at an object that keeps nothing.
  mutable Mat4 world_{1.0f};
  mutable Quat worldRotation_{1, 0, 0, 0};
  mutable bool worldKept_ = false;
  mutable bool worldRotationKept_ = false;
  std::uint64_t worldStamp_ = 1;

  void transformChanged() {
    if (worldKept_ || worldRotationKept_) forgetWorld();
  }
  void forgetWorld();  // this subtree's kept world transforms
  void refreshActive();  // recomputes activeInHierarchy for this subtree and fires the hooks
};

}  // namespace engine

#include "engine/core/Component.h"

namespace engine {

template <class T> T* GameObject::addComponent() {
  auto* raw = new T();
  addComponent(std::unique_ptr<Component>(raw));
  return raw;
}

template <class T> T* GameObject::getComponent() const {
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) return t;
  }
  return nullptr;
}

template <class T> std::vector<T*> GameObject::getComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) out.push_back(t);
  }
  return out;
}

template <class T> T* GameObject::getComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = getComponent<T>()) return t;
  for (GameObject* c : children_) {
    if (T* t = c->getComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T> std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_) return out;
  for (T* t : getComponents<T>()) out.push_back(t);
  for (GameObject* c : children_) {
    for (T* t : c->getComponentsInChildren<T>(includeInactive)) out.push_back(t);
  }
  return out;
}

}  // namespace engine

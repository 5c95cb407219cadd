/*
 * Owns a scene's objects in one flat list, while the hierarchy is kept apart as raw root, parent
 * and child pointers. Creating an object fills both. Releasing, adopting and purging change only
 * ownership, so the caller has to keep the hierarchy links in step.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/SceneManager.h"

namespace engine {

Scene::Scene(std::string name, std::string path) : name_(std::move(name)), path_(std::move(path)) {}

Scene::~Scene() {
  // No hooks run here (SceneManager ran them); the objects just go.
  SceneManager::untrack(this);
  roots_.clear();
  objects_.clear();
}

GameObject* Scene::createObject(std::string name, GameObject* parent) {
  auto o = std::make_unique<GameObject>(std::move(name), this);
  GameObject* raw = o.get();
  objects_.push_back(std::move(o));
  // A parent from another scene is ignored and the object becomes a root here.
  if (parent && parent->scene_ == this) {
    raw->parent_ = parent;
    parent->children_.push_back(raw);
  } else {
    roots_.push_back(raw);
  }
  SceneManager::structureChanged();
  raw->refreshActive();
  return raw;
}

void Scene::forEach(const std::function<void(GameObject&)>& fn) const {
  std::function<void(GameObject*)> walk = [&](GameObject* o) {
    fn(*o);
    // Indexing with the size reread lets fn append children, which are then visited too.
    for (std::size_t i = 0; i < o->children_.size(); ++i) walk(o->children_[i]);
  };
  for (std::size_t i = 0; i < roots_.size(); ++i) walk(roots_[i]);
}

void Scene::addRoot(GameObject* o, int index) {
  if (index < 0 || index > static_cast<int>(roots_.size())) roots_.push_back(o);
  else roots_.insert(roots_.begin() + index, o);
}

void Scene::removeRoot(GameObject* o) { roots_.erase(std::remove(roots_.begin(), roots_.end(), o), roots_.end()); }

std::unique_ptr<GameObject> Scene::release(GameObject* o) {
  for (auto& p : objects_) {
    if (p.get() == o) {
      std::unique_ptr<GameObject> out = std::move(p);
      // The move left a null slot, which purgeDestroyed would dereference.
      objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
      return out;
    }
  }
  return nullptr;
}

void Scene::adopt(std::unique_ptr<GameObject> o) {
  o->scene_ = this;
  objects_.push_back(std::move(o));
}

void Scene::purgeDestroyed() {
  // This frees the objects, so roots_ and children_ must no longer point to them.
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](const auto& o) { return o->destroyed_; }),
                 objects_.end());
}

}  // namespace engine

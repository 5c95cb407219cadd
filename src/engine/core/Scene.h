#pragma once
// One loaded scene: it owns its objects. Objects built before the scene goes live stay asleep;
// SceneManager wakes them all (awake, onEnable in hierarchy order) when it makes the scene live.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class Scene {
 public:
  explicit Scene(std::string name, std::string path = {});
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  const std::string& path() const { return path_; }  // the file it came from, if any
  bool isLive() const { return live_; }

  GameObject* createObject(std::string name, GameObject* parent = nullptr);
  const std::vector<GameObject*>& roots() const { return roots_; }
  std::size_t objectCount() const { return objects_.size(); }
  // Every object in hierarchy order (depth first, children in order), active or not.
  void forEach(const std::function<void(GameObject&)>& fn) const;

  std::string skybox;  // name of the sky material (render/)

 private:
  friend class SceneManager;
  friend class GameObject;
  std::string name_;
  std::string path_;
  bool live_ = false;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
  void addRoot(GameObject* o, int index = -1);
  void removeRoot(GameObject* o);
  std::unique_ptr<GameObject> release(GameObject* o);  // hand ownership over (persistent objects)
  void adopt(std::unique_ptr<GameObject> o);
  void purgeDestroyed();
};

}  // namespace engine

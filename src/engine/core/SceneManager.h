#pragma once
// Scenes, objects and their lookups: one of the engine's documented singletons (the current
// Engine's). Loads are deferred: loadScene() asks, and the load happens at the end of the
// frame in which it was asked for; the previous scene is then discarded except the objects
// marked persistent with dontDestroyOnLoad().
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

namespace engine {

struct BuildScene {
  std::string name;
  std::string path;  // scene file; empty for a scene built in code
};

// Builds a scene from its file. Returns nullptr and fills `error` when the file fails to load.
using SceneFileLoader = std::function<std::unique_ptr<Scene>(const BuildScene&, std::string& error)>;

class SceneManager {
 public:
  SceneManager();
  ~SceneManager();
  static SceneManager& instance();
  static bool exists();

  // The build: scene order and where each file is. Code-built scenes (tests, tools) are
  // registered by name and take precedence over files.
  void setBuild(std::vector<BuildScene> scenes) { build_ = std::move(scenes); }
  const std::vector<BuildScene>& build() const { return build_; }
  void setFileLoader(SceneFileLoader loader) { fileLoader_ = std::move(loader); }
  void registerScene(const std::string& name, std::function<void(Scene&)> builder);
  // A scene of the build (or a code-built one) by name. A game's load by name never reads a
  // file that is not in the build, whatever is in the current folder.
  std::optional<BuildScene> resolve(std::string_view name) const;

  void loadScene(std::string_view name);  // deferred
  void loadScene(int buildIndex);         // deferred; an index outside the build is logged and ignored
  // Immediate load by name, for start-up and tests: false and `error` set when it failed.
  bool loadSceneNow(std::string_view name, std::string& error);
  // The command line's --scene: a name of the build, else the path of a scene file.
  bool loadStartSceneNow(std::string_view nameOrPath, std::string& error);
  bool loadPending() const { return pending_.has_value(); }
  const std::string& lastLoadError() const { return lastError_; }  // set when a deferred load failed
  // Called right before any load is carried out, with the scene's name and whether it is a
  // deferred one at the end of a frame (else one made now, between frames): the old scene is
  // still there and nothing of the new one has run.
  using BeforeLoad = std::function<void(const std::string& name, bool atFrameEnd)>;
  void setBeforeLoad(BeforeLoad observer) { beforeLoad_ = std::move(observer); }

  Scene* activeScene() const { return active_.get(); }
  Scene& persistentScene() { return *persistent_; }
  void dontDestroyOnLoad(GameObject& o);  // o must be a root object

  // Objects.
  GameObject* createObject(std::string name, GameObject* parent = nullptr);  // in the active scene
  // Copies `original` with its subtree and components; references inside the copied subtree
  // point at the copies. The copy is a root (or a child of `parent`) of the active scene.
  GameObject* instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                          GameObject* parent = nullptr);
  void destroy(GameObject& o);  // at the end of the frame
  void destroy(Component& c);   // at the end of the frame

  // Lookups over active objects in hierarchy order, the active scene first. The lookups by
  // type walk the scene again only when the structure revision moved since the last one.
  template <class T> T* findObjectOfType() const;
  template <class T> std::vector<T*> findObjectsOfType() const;
  GameObject* findWithTag(std::string_view tag) const;
  std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag) const;
  GameObject* find(std::string_view name) const;
  // "/Root/Child/Leaf" (first match at each step, active or not) or "#id" (file id, then
  // instance id). nullptr when nothing matches.
  GameObject* findByPath(std::string_view path) const;
  void forEachObject(const std::function<void(GameObject&)>& fn) const;  // all, active or not

  // Runs the registered method `method` on every component of `target` that has one.
  // Returns how many ran.
  int sendMessage(GameObject& target, std::string_view method, const MethodArg& arg = {});

  RoutineScheduler& routines() { return routines_; }

  // Engine side: the passes of one frame (see Engine::frame).
  void runFixedUpdate();
  void runStart();   // start for every enabled component of an active object not started yet
  void runUpdate();
  void runLateUpdate();
  void endOfFrame();
  const std::vector<Component*>& liveComponents() const { return live_; }
  static void track(Component* c);  // every component added to an object is listed here
  static void untrack(const Scene* scene);  // a scene going away takes its components off the list
  // A component's onEnable/onDisable state changed: it joins or leaves the per-hook lists.
  static void relist(Component& c);
  // Moves whenever an object is made, destroyed, renamed, re-parented or (de)activated, a
  // component is added or enabled or disabled, or a scene loads: what caches of the
  // hierarchy (the interface layout) compare against.
  std::uint64_t structureRevision() const { return structure_; }
  static void structureChanged();
  std::uint64_t loadCount() const { return loads_; }  // scenes made live so far
  // Different for every scene load of every manager in the process (0 before the first): a
  // cache of a scene's objects compares it to know that the scene it saw is still the live one.
  std::uint64_t loadSerial() const { return loadSerial_; }

 private:
  std::vector<BuildScene> build_;
  SceneFileLoader fileLoader_;
  std::vector<std::pair<std::string, std::function<void(Scene&)>>> builders_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::optional<std::string> pending_;
  std::string lastError_;
  BeforeLoad beforeLoad_;
  bool inEndOfFrame_ = false;
  std::vector<Component*> live_;
  // Per hook, the components whose onEnable has run and whose type has the hook, in the order
  // they were added (Component::order_); start's list holds those not started yet. A pass
  // walks only these; `revision` moves whenever a list changes under a running pass.
  enum Hook { kStart, kFixedUpdate, kUpdate, kLateUpdate, kHookCount };
  struct HookList {
    std::vector<Component*> items;
    std::uint64_t revision = 0;
  };
  HookList hooks_[kHookCount];
  std::uint64_t nextOrder_ = 1;
  std::uint64_t structure_ = 0;
  std::uint64_t loads_ = 0;
  std::uint64_t loadSerial_ = 0;
  std::vector<GameObject*> doomedObjects_;
  std::vector<Component*> doomedComponents_;
  RoutineScheduler routines_;
  // The last answers of the lookups by type, one slot per type asked for, good while
  // `revision` is the structure revision.
  struct TypeLookup {
    std::uint64_t revision = 0;
    bool haveFirst = false;
    bool haveAll = false;
    void* first = nullptr;      // a T*
    std::vector<void*> all;     // T*s
  };
  mutable std::vector<TypeLookup> typeLookups_;
  static std::size_t nextLookupSlot();
  template <class T> static std::size_t lookupSlot() {
    static const std::size_t slot = nextLookupSlot();
    return slot;
  }
  TypeLookup& typeLookup(std::size_t slot) const;

  std::unique_ptr<Scene> build(const BuildScene& which, std::string& error);
  bool loadNow(const BuildScene& which, std::string& error);
  void swapIn(std::unique_ptr<Scene> scene);
  void destroyNow(GameObject& o);
  void destroyNow(Component& c);
  template <class T> void eachActive(const T& fn) const;  // fn returns true to stop the walk
  template <class T> static bool walkActive(GameObject* o, const T& fn);
  void list(Component& c);
  void unlist(Component& c);
  template <class F> void runPass(HookList& l, const F& call);
};

template <class T> bool SceneManager::walkActive(GameObject* o, const T& fn) {
  if (!o->activeInHierarchy()) return false;
  if (fn(*o)) return true;
  for (GameObject* c : o->children())
    if (walkActive(c, fn)) return true;
  return false;
}

template <class T> void SceneManager::eachActive(const T& fn) const {
  for (Scene* s : {active_.get(), persistent_.get()}) {
    if (!s) continue;
    for (GameObject* r : s->roots())
      if (walkActive(r, fn)) return;
  }
}

template <class T> T* SceneManager::findObjectOfType() const {
  const std::size_t slot = lookupSlot<T>();
  if (TypeLookup& l = typeLookup(slot); l.haveFirst) return static_cast<T*>(l.first);
  T* found = nullptr;
  eachActive([&](GameObject& o) {
    found = o.getComponent<T>();
    return found != nullptr;
  });
  TypeLookup& l = typeLookup(slot);
  l.first = static_cast<void*>(found);
  l.haveFirst = true;
  return found;
}

template <class T> std::vector<T*> SceneManager::findObjectsOfType() const {
  const std::size_t slot = lookupSlot<T>();
  std::vector<T*> out;
  if (TypeLookup& l = typeLookup(slot); l.haveAll) {
    out.reserve(l.all.size());
    for (void* p : l.all) out.push_back(static_cast<T*>(p));
    return out;
  }
  eachActive([&](GameObject& o) {
    for (T* t : o.getComponents<T>()) out.push_back(t);
    return false;
  });
  TypeLookup& l = typeLookup(slot);
  l.all.assign(out.begin(), out.end());
  l.haveAll = true;
  return out;
}

}  // namespace engine

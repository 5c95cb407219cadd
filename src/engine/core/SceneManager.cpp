/*
 * Keeps one active scene plus a persistent one that outlives loads, and drives the component hooks
 * of both through the passes of a frame. Added components get a rising order number; once enabled
 * they are also inserted by that number into per-hook lists, which the passes walk while hooks are
 * free to change them. Destruction and named loads are only recorded when asked for: endOfFrame()
 * runs the teardown hooks, frees the objects, and then swaps in the requested scene. A structure
 * revision, bumped by these changes, tells the cached type lookups when to walk the scenes again.
 * Static entry points reach the current engine's manager, and most do nothing when there is none.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <unordered_set>

#include <cassert>

#include "engine/core/EngineLink.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
// The current engine's manager, while it lives: components are listed where they are made.
SceneManager* current() { return link::scenes(); }
}  // namespace

namespace {
// Each manager's structure revisions start far from every other's, so that a cache never takes
// a new manager at an old one's address for the one it saw.
std::atomic<std::uint64_t> g_revisionBase{0};
// Incremented before use, so the first load in the process gets 1 and 0 stays free to mean that
// nothing was loaded yet.
std::atomic<std::uint64_t> g_loadSerial{0};
}  // namespace

// Each manager claims a block of 2^32 revisions: the first starts at 0, the second at 4294967296.
// Two managers could share a value only after one had made that many structure changes.
SceneManager::SceneManager()
    : persistent_(std::make_unique<Scene>("DontDestroyOnLoad")), structure_(g_revisionBase.fetch_add(1ull << 32)) {
  // This scene does not pass through swapIn(), which is where other scenes are marked live, so it
  // is marked here.
  persistent_->live_ = true;
}

// The order matters: routines stop and the lists let go of their components while those still
// exist, and only then are the scenes freed. Clearing listedIn_ after the resets would write to
// freed components. No onDisable or onDestroy is called from here.
SceneManager::~SceneManager() {
  routines_.clear();
  live_.clear();
  for (HookList& l : hooks_) {
    for (Component* c : l.items) c->listedIn_ = nullptr;
    l.items.clear();
  }
  active_.reset();
  persistent_.reset();
}

SceneManager& SceneManager::instance() {
  SceneManager* m = current();
  assert(m && "no Engine exists");
  return *m;
}
bool SceneManager::exists() { return current() != nullptr; }

// Order numbers start at 1 and are not reused within a manager, so live_ is in order of addition
// and 0 can stand for a component that was not tracked. relist() relies on that 0.
void SceneManager::track(Component* c) {
  if (SceneManager* m = current()) {
    m->live_.push_back(c);
    c->order_ = m->nextOrder_++;
  }
}

// Follows each component to its object to compare scenes, so it has to run while the scene's
// objects and components still exist.
void SceneManager::untrack(const Scene* scene) {
  SceneManager* m = current();
  if (!m) return;
  std::erase_if(m->live_, [&](Component* c) { return c->object_->scene_ == scene; });
  for (HookList& l : m->hooks_) {
    const std::size_t before = l.items.size();
    std::erase_if(l.items, [&](Component* c) {
      if (c->object_->scene_ != scene) return false;
      c->listedIn_ = nullptr;
      return true;
    });
    // Tells a pass running over this list to find its place again; an untouched list keeps its
    // revision and costs the pass nothing.
    if (l.items.size() != before) ++l.revision;
  }
}

// Called once per looked-up type, from the static in lookupSlot(), so a type has the same slot
// number in every manager of the process.
std::size_t SceneManager::nextLookupSlot() {
  static std::atomic<std::size_t> next{0};
  return next++;
}

// Growing the vector can move the slots, so the returned reference must not be kept across another
// lookup. That is why the callers fetch the slot again after their walk. A slot from an older
// structure revision is emptied here, before anyone can read its pointers.
SceneManager::TypeLookup& SceneManager::typeLookup(std::size_t slot) const {
  if (slot >= typeLookups_.size()) typeLookups_.resize(slot + 1);
  TypeLookup& l = typeLookups_[slot];
  if (l.revision != structure_) {
    l.revision = structure_;
    l.haveFirst = l.haveAll = false;
    l.all.clear();
  }
  return l;
}

void SceneManager::structureChanged() {
  if (SceneManager* m = current()) ++m->structure_;
}

// The caller must set enabledCalled_ first, since that flag alone decides between joining and
// leaving. Removal goes through listedIn_, the manager that holds the component, rather than the
// current one. A component already listed is not listed twice, and one with order 0 is not listed.
void SceneManager::relist(Component& c) {
  structureChanged();
  if (!c.enabledCalled_) {
    if (c.listedIn_) c.listedIn_->unlist(c);
  } else if (!c.listedIn_ && c.order_ != 0) {
    if (SceneManager* m = current()) m->list(c);
  }
}

// Inserts by order number instead of appending, so a component enabled late still runs in the
// order it was added: number 5 joining 3, 7, 9 lands at index 1. The binary searches in unlist()
// and runPass() depend on this sorting.
void SceneManager::list(Component& c) {
  c.listedIn_ = this;
  auto put = [&](HookList& l) {
    auto& v = l.items;
    auto at = std::lower_bound(v.begin(), v.end(), c.order_,
                               [](const Component* x, std::uint64_t o) { return x->order_ < o; });
    v.insert(at, &c);
    ++l.revision;
  };
  // The test covers all of kAllHooks, not just a start hook, because runStart() is what sets
  // started_ and the other passes skip a component until it is set.
  if (!c.started_ && (c.hooks_ & kAllHooks)) put(hooks_[kStart]);
  if (c.hooks_ & kHookFixedUpdate) put(hooks_[kFixedUpdate]);
  if (c.hooks_ & kHookUpdate) put(hooks_[kUpdate]);
  if (c.hooks_ & kHookLateUpdate) put(hooks_[kLateUpdate]);
}

// Order numbers are unique within the manager, so the search hits either this component or a
// different one, which means it is not in that list. Only lists that really shrink get a new
// revision.
void SceneManager::unlist(Component& c) {
  c.listedIn_ = nullptr;
  for (HookList& l : hooks_) {
    auto& v = l.items;
    auto at = std::lower_bound(v.begin(), v.end(), c.order_,
                               [](const Component* x, std::uint64_t o) { return x->order_ < o; });
    if (at != v.end() && *at == &c) {
      v.erase(at);
      ++l.revision;
    }
  }
}

// Registering a name again replaces its builder and keeps its position.
void SceneManager::registerScene(const std::string& name, std::function<void(Scene&)> builder) {
  for (auto& b : builders_) {
    if (b.first == name) {
      b.second = std::move(builder);
      return;
    }
  }
  builders_.emplace_back(name, std::move(builder));
}

// A builder match is returned with an empty path; build() uses that to tell it from a scene file.
std::optional<BuildScene> SceneManager::resolve(std::string_view name) const {
  for (const auto& b : builders_)
    if (b.first == name) return BuildScene{b.first, ""};
  for (const auto& b : build_)
    if (b.name == name) return b;
  return std::nullopt;
}

// The name is not checked here. An unknown one shows up in endOfFrame(), as a logged error and in
// lastLoadError().
void SceneManager::loadScene(std::string_view name) {
  if (!pending_) pending_ = std::string(name);  // the first request of a frame wins
}

void SceneManager::loadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(build_.size())) {
    Log::warn("loadScene: build index " + std::to_string(buildIndex) + " is outside the build (" +
              std::to_string(build_.size()) + " scenes)");
    return;
  }
  // The index is turned into a name, so a builder registered under that name takes precedence here
  // too.
  loadScene(build_[static_cast<std::size_t>(buildIndex)].name);
}

std::unique_ptr<Scene> SceneManager::build(const BuildScene& which, std::string& error) {
  for (const auto& b : builders_) {
    // The path must be empty as well: a scene opened by file path goes to the file loader even if
    // its stem equals a registered name.
    if (b.first == which.name && which.path.empty()) {
      auto s = std::make_unique<Scene>(which.name);
      b.second(*s);
      return s;
    }
  }
  if (which.path.empty() || !fileLoader_) {
    error = "scene '" + which.name + "' has no file and no builder";
    return nullptr;
  }
  return fileLoader_(which, error);
}

// The new scene is built completely before the old one is touched, so a failed build leaves the
// old scene running. Both therefore exist for a moment. The observer has been called by then even
// if the build fails.
bool SceneManager::loadNow(const BuildScene& which, std::string& error) {
  if (beforeLoad_) beforeLoad_(which.name, inEndOfFrame_);
  auto s = build(which, error);
  if (!s) return false;
  swapIn(std::move(s));
  return true;
}

bool SceneManager::loadSceneNow(std::string_view name, std::string& error) {
  auto which = resolve(name);
  if (!which) {
    error = "no scene named '" + std::string(name) + "' in the build";
    return false;
  }
  return loadNow(*which, error);
}

bool SceneManager::loadStartSceneNow(std::string_view nameOrPath, std::string& error) {
  if (auto which = resolve(nameOrPath)) return loadNow(*which, error);
  // The error_code overload turns a file system error into a plain "not a file" answer instead of
  // an exception.
  std::error_code ec;
  const std::filesystem::path p(nameOrPath);
  if (!std::filesystem::is_regular_file(p, ec)) {
    error = "no scene named '" + std::string(nameOrPath) + "' in the build, and no such file";
    return false;
  }
  // The scene is named after the file's stem: "levels/Intro.scene" gives "Intro".
  return loadNow(BuildScene{p.stem().string(), std::string(nameOrPath)}, error);
}

// Takes the old scene down in whole stages: all routines stop, then every onDisable runs, then
// every onDestroy, and only then is memory freed. A hook can thus still reach other objects of its
// scene. The new scene is woken last, once it is the active one.
void SceneManager::swapIn(std::unique_ptr<Scene> scene) {
  if (active_) {
    Scene* old = active_.get();
    // Collected up front because the hooks below may add components and so change live_ during a
    // loop over it.
    std::vector<Component*> doomed;
    for (Component* c : live_)
      if (c->object_->scene_ == old) doomed.push_back(c);
    for (Component* c : doomed) routines_.stopAll(c);
    for (Component* c : doomed) {
      if (c->enabledCalled_) {
        // Cleared before relist(), which reads it to take the component off the hook lists;
        // otherwise the component would stay listed after being freed.
        c->enabledCalled_ = false;
        relist(*c);
        c->onDisable();
      }
    }
    for (Component* c : doomed) {
      c->destroyed_ = true;
      // A component that never woke gets no onDestroy.
      if (c->awoken_) c->onDestroy();
    }
    std::unordered_set<Component*> gone(doomed.begin(), doomed.end());
    std::erase_if(live_, [&](Component* c) { return gone.count(c) > 0; });
    // Objects already queued for destruction in the old scene are about to be freed with it; left
    // in the queue, they would be dangling pointers at the next endOfFrame().
    std::erase_if(doomedObjects_, [&](GameObject* o) { return o->scene_ == old; });
    std::erase_if(doomedComponents_, [&](Component* c) { return gone.count(c) > 0; });
    active_.reset();
  }
  active_ = std::move(scene);
  active_->live_ = true;
  ++loads_;
  loadSerial_ = ++g_loadSerial;
  ++structure_;
  Log::trace("scene: loaded " + active_->name());
  // A copy, because hooks run by the waking objects may add or remove roots.
  const std::vector<GameObject*> roots = active_->roots();
  for (GameObject* r : roots)
    if (!r->destroyed_) r->refreshActive();
}

void SceneManager::dontDestroyOnLoad(GameObject& o) {
  if (o.scene_ == persistent_.get()) return;
  if (o.parent_) {
    Log::warn("dontDestroyOnLoad: " + o.path() + " is not a root object; ignored");
    return;
  }
  Scene* from = o.scene_;
  // Collected before anything moves. A scene owns its objects in one flat list, so every object of
  // the subtree has to be handed over separately; moving the root alone would leave its children
  // to be freed with the old scene.
  std::vector<GameObject*> subtree;
  std::function<void(GameObject*)> walk = [&](GameObject* g) {
    subtree.push_back(g);
    for (GameObject* c : g->children_) walk(c);
  };
  walk(&o);
  ++structure_;
  from->removeRoot(&o);
  for (GameObject* g : subtree) {
    auto owned = from->release(g);
    if (owned) persistent_->adopt(std::move(owned));
  }
  persistent_->addRoot(&o);
}

GameObject* SceneManager::createObject(std::string name, GameObject* parent) {
  // A parent decides the scene, so a child of a persistent object is persistent too. Before the
  // first load there is no active scene and the persistent one takes the object.
  Scene* s = parent ? parent->scene_ : active_.get();
  if (!s) s = persistent_.get();
  return s->createObject(std::move(name), parent);
}

namespace {

// Maps originals to their copies. Anything not copied, null included, is returned unchanged, so
// references leading out of the subtree keep their target.
struct CloneMaps {
  std::map<const GameObject*, GameObject*> objects;
  std::map<const Component*, Component*> components;
  GameObject* mapObject(GameObject* o) const {
    auto it = objects.find(o);
    return it == objects.end() ? o : it->second;
  }
  Component* mapComponent(Component* c) const {
    auto it = components.find(c);
    return it == components.end() ? c : it->second;
  }
};

// Must run after the whole subtree is copied, since a field may refer to an object copied later.
// Values are read out, changed and set back through the registry; a component of an unregistered
// type is left as it is.
void remapReferences(Component& c, const CloneMaps& maps) {
  const TypeInfo* t = Registry::global().typeOf(c);
  if (!t) return;
  for (const FieldInfo& f : t->fields) {
    switch (f.kind) {
      case FieldKind::Object: {
        FieldValue v = f.get(c);
        f.set(c, maps.mapObject(std::get<GameObject*>(v)));
        break;
      }
      case FieldKind::ComponentRef: {
        FieldValue v = f.get(c);
        f.set(c, maps.mapComponent(std::get<Component*>(v)));
        break;
      }
      case FieldKind::ObjectList: {
        auto v = std::get<std::vector<GameObject*>>(f.get(c));
        for (auto& o : v) o = maps.mapObject(o);
        f.set(c, std::move(v));
        break;
      }
      case FieldKind::ComponentList: {
        auto v = std::get<std::vector<Component*>>(f.get(c));
        for (auto& o : v) o = maps.mapComponent(o);
        f.set(c, std::move(v));
        break;
      }
      case FieldKind::Bindings: {
        auto v = std::get<std::vector<Binding>>(f.get(c));
        for (auto& b : v) {
          b.target = maps.mapObject(b.target);
          // A binding can carry an object as its argument as well as its target; arguments of
          // other types are left alone.
          if (auto* o = std::get_if<GameObject*>(&b.arg)) *o = maps.mapObject(*o);
        }
        f.set(c, std::move(v));
        break;
      }
      default:
        break;
    }
  }
}

}  // namespace

GameObject* SceneManager::instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                                      GameObject* parent) {
  Scene* target = parent ? parent->scene_ : (active_ ? active_.get() : persistent_.get());
  CloneMaps maps;
  std::vector<Component*> clones;
  std::function<GameObject*(const GameObject&, GameObject*)> copy = [&](const GameObject& src,
                                                                        GameObject* into) -> GameObject* {
    GameObject* o = target->createObject(src.name_, into);
    // With the copy's root inactive, nothing below it is active in the hierarchy while fields
    // still point at the originals and the position is not set. The original's own flag is
    // restored at the end, so a copy of an inactive object stays inactive.
    o->activeSelf_ = (into == nullptr) ? false : src.activeSelf_;  // the root wakes once complete
    o->refreshActive();
    o->tag_ = src.tag_;
    o->localPosition_ = src.localPosition_;
    o->localRotation_ = src.localRotation_;
    o->localScale_ = src.localScale_;
    o->transformChanged();
    maps.objects[&src] = o;
    for (const auto& c : src.components_) {
      if (c->destroyed_) continue;
      const TypeInfo* t = Registry::global().typeOf(*c);
      if (!t || !t->clone) {
        Log::warn("instantiate: " + src.path() + ": component " + c->typeName() + " cannot be copied; skipped");
        continue;
      }
      Component* nc = o->addComponent(t->clone(*c));
      maps.components[c.get()] = nc;
      clones.push_back(nc);
    }
    for (GameObject* ch : src.children_) copy(*ch, o);
    return o;
  };
  GameObject* root = copy(original, parent);
  for (Component* c : clones) remapReferences(*c, maps);
  if (parent) {
    root->setPosition(position);
    root->setRotation(rotation);
  } else {
    // A root has no parent transform, so its local values are its world values and can be written
    // directly.
    root->localPosition_ = position;
    root->localRotation_ = glm::normalize(rotation);
    root->transformChanged();
  }
  root->activeSelf_ = original.activeSelf_;
  root->refreshActive();
  return root;
}

// The subtree is marked at once but only its top is queued. Destroying a child afterwards returns
// early; a child destroyed before its parent is queued ahead of it and detached first.
void SceneManager::destroy(GameObject& o) {
  if (o.destroyed_) return;
  std::function<void(GameObject&)> mark = [&](GameObject& g) {
    g.destroyed_ = true;
    for (auto& c : g.components_) c->destroyed_ = true;
    for (GameObject* ch : g.children_) mark(*ch);
  };
  mark(o);
  ++structure_;
  doomedObjects_.push_back(&o);
}

void SceneManager::destroy(Component& c) {
  if (c.destroyed_) return;
  c.destroyed_ = true;
  ++structure_;
  doomedComponents_.push_back(&c);
}

// Runs the teardown hooks without freeing anything; endOfFrame() frees the component once no list
// refers to it.
void SceneManager::destroyNow(Component& c) {
  routines_.stopAll(&c);
  if (c.enabledCalled_) {
    c.enabledCalled_ = false;
    relist(c);
    c.onDisable();
  }
  if (c.awoken_) c.onDestroy();
}

// Hooks run parents first, while the subtree is still attached. Afterwards only the top is
// unlinked: links inside the subtree remain, and endOfFrame() walks them to collect the
// components.
void SceneManager::destroyNow(GameObject& o) {
  std::vector<GameObject*> subtree;
  std::function<void(GameObject*)> walk = [&](GameObject* g) {
    subtree.push_back(g);
    for (GameObject* ch : g->children_) walk(ch);
  };
  walk(&o);
  for (GameObject* g : subtree)
    for (auto& c : g->components_) destroyNow(*c);
  if (o.parent_) {
    auto& s = o.parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), &o), s.end());
  } else {
    o.scene_->removeRoot(&o);
  }
  o.parent_ = nullptr;
  o.transformChanged();
  for (GameObject* g : subtree) g->activeInHierarchy_ = false;
}

void SceneManager::endOfFrame() {
  // Destruction, then the requested load (the frame's last two steps).
  while (!doomedObjects_.empty() || !doomedComponents_.empty()) {
    ++structure_;
    // The queues are moved to locals because the hooks below may call destroy(), which would
    // otherwise grow a vector being iterated. Such new requests make the loop go round again.
    auto objects = std::move(doomedObjects_);
    auto components = std::move(doomedComponents_);
    doomedObjects_.clear();
    doomedComponents_.clear();
    for (Component* c : components) {
      // A component whose object is destroyed too is left to the object's teardown, so its hooks
      // do not run twice.
      if (!c->object_->destroyed_) destroyNow(*c);
    }
    for (GameObject* o : objects) destroyNow(*o);
    // Gathered after the hooks, so components they added to a doomed object are included and leave
    // live_ before being freed.
    std::unordered_set<Component*> gone(components.begin(), components.end());
    for (GameObject* o : objects) {
      std::function<void(GameObject*)> walk = [&](GameObject* g) {
        for (auto& c : g->components_) gone.insert(c.get());
        for (GameObject* ch : g->children_) walk(ch);
      };
      walk(o);
    }
    std::erase_if(live_, [&](Component* c) { return gone.count(c) > 0; });
    for (Component* c : components) {
      if (c->object_->destroyed_) continue;  // freed with its object
      auto& v = c->object_->components_;
      std::erase_if(v, [&](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    for (Scene* s : {active_.get(), persistent_.get()})
      if (s) s->purgeDestroyed();
    ++structure_;  // nothing a hook above looked up may outlive the frees
  }
  if (pending_) {
    // Copied and cleared before loading, so a loadScene() call from a hook of the new scene is
    // kept as a request for the next frame's end.
    const std::string name = *pending_;
    pending_.reset();
    std::string error;
    // Read by loadNow() to tell the observer that this is a deferred load.
    inEndOfFrame_ = true;
    const bool loaded = loadSceneNow(name, error);
    inEndOfFrame_ = false;
    if (!loaded) {
      lastError_ = error;
      Log::error("loadScene: " + error);
    }
  }
}

// Walks `l` in order, calling `call` for each component added before the pass began. Hooks
// may enable, disable or start components and so change the list: the walk then goes on
// after the last component it called, found by its order.
template <class F> void SceneManager::runPass(HookList& l, const F& call) {
  // Components added during the pass get this number or a higher one. The list is sorted, so the
  // first of them ends the walk.
  const std::uint64_t end = nextOrder_;
  std::uint64_t seen = l.revision;
  std::uint64_t last = 0;
  std::size_t i = 0;
  for (;;) {
    // Say the list is 2, 5, 8, and the hook of 5 disables 2. The list becomes 5, 8 while i is 2,
    // which would skip 8; searching for the first order above 5 sets i to 1 and 8 is called. For
    // the same reason, a component enabled mid-pass with an order below the last one called waits
    // for the next pass.
    if (l.revision != seen) {
      seen = l.revision;
      i = static_cast<std::size_t>(
          std::upper_bound(l.items.begin(), l.items.end(), last,
                           [](std::uint64_t o, const Component* c) { return o < c->order_; }) -
          l.items.begin());
    }
    if (i >= l.items.size()) break;
    Component* c = l.items[i++];
    if (c->order_ >= end) break;
    last = c->order_;
    call(*c);
  }
}

void SceneManager::runFixedUpdate() {
  runPass(hooks_[kFixedUpdate], [](Component& c) {
    if (c.started_ && c.isActiveAndEnabled()) c.fixedUpdate();
  });
}

void SceneManager::runStart() {
  HookList& l = hooks_[kStart];
  if (l.items.empty()) return;
  runPass(l, [](Component& c) {
    if (!c.started_ && c.isActiveAndEnabled()) {
      // Set before the call, so a nested pass reached from start() would not start the component
      // again.
      c.started_ = true;
      c.start();
    }
  });
  // Started components are dropped in one sweep after the walk, not one by one during it.
  // listedIn_ stays set, because they may still be in the other hook lists. Those that could not
  // start yet remain for a later pass.
  const std::size_t before = l.items.size();
  std::erase_if(l.items, [](const Component* c) { return c->started_; });
  if (l.items.size() != before) ++l.revision;
}

void SceneManager::runUpdate() {
  runPass(hooks_[kUpdate], [](Component& c) {
    if (c.started_ && c.isActiveAndEnabled()) c.update();
  });
}

void SceneManager::runLateUpdate() {
  runPass(hooks_[kLateUpdate], [](Component& c) {
    if (c.started_ && c.isActiveAndEnabled()) c.lateUpdate();
  });
}

GameObject* SceneManager::findWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  eachActive([&](GameObject& o) {
    if (o.tag() == tag) found = &o;
    return found != nullptr;
  });
  return found;
}

std::vector<GameObject*> SceneManager::findGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  // Returning false keeps the walk going through both scenes, unlike the single lookups, which
  // stop at the first match.
  eachActive([&](GameObject& o) {
    if (o.tag() == tag) out.push_back(&o);
    return false;
  });
  return out;
}

GameObject* SceneManager::find(std::string_view name) const {
  GameObject* found = nullptr;
  eachActive([&](GameObject& o) {
    if (o.name() == name) found = &o;
    return found != nullptr;
  });
  return found;
}

void SceneManager::forEachObject(const std::function<void(GameObject&)>& fn) const {
  for (Scene* s : {active_.get(), persistent_.get()})
    if (s) s->forEach(fn);
}

GameObject* SceneManager::findByPath(std::string_view path) const {
  if (path.empty()) return nullptr;
  if (path[0] == '#') {
    const std::string_view id = path.substr(1);
    GameObject* found = nullptr;
    // forEachObject() cannot be stopped, so the test on found is what keeps the first match.
    // Instance ids are tried in a second walk, so a file id match anywhere wins over an instance
    // id.
    forEachObject([&](GameObject& o) {
      if (!found && !o.isDestroyed() && o.fileId() == id) found = &o;
    });
    if (found) return found;
    forEachObject([&](GameObject& o) {
      if (!found && !o.isDestroyed() && std::to_string(o.instanceId()) == id) found = &o;
    });
    return found;
  }
  // Empty parts are dropped: "//Root/Child/" gives "Root" and "Child", and "/" gives no parts and
  // finds nothing.
  std::vector<std::string_view> parts;
  std::size_t pos = 0;
  while (pos < path.size()) {
    if (path[pos] == '/') {
      ++pos;
      continue;
    }
    std::size_t end = path.find('/', pos);
    if (end == std::string_view::npos) end = path.size();
    parts.push_back(path.substr(pos, end - pos));
    pos = end;
  }
  if (parts.empty()) return nullptr;
  for (Scene* s : {active_.get(), persistent_.get()}) {
    if (!s) continue;
    GameObject* cur = nullptr;
    // Only the first living root of that name is followed. If a later step fails below it, a
    // second root of the same name is not tried; the search moves on to the persistent scene.
    for (GameObject* r : s->roots())
      if (r->name() == parts[0] && !r->isDestroyed()) {
        cur = r;
        break;
      }
    for (std::size_t i = 1; cur && i < parts.size(); ++i) cur = cur->findChild(parts[i]);
    if (cur) return cur;
  }
  return nullptr;
}

int SceneManager::sendMessage(GameObject& target, std::string_view method, const MethodArg& arg) {
  int ran = 0;
  // A snapshot, since an invoked method may add components to the target. The destroyed flag is
  // read just before each call, so a component destroyed by an earlier one is skipped.
  std::vector<Component*> snapshot;
  for (auto& c : target.components_) snapshot.push_back(c.get());
  for (Component* c : snapshot) {
    if (c->destroyed_) continue;
    const TypeInfo* t = Registry::global().typeOf(*c);
    const MethodInfo* m = t ? t->method(method) : nullptr;
    if (m && m->invoke(*c, arg)) ++ran;
  }
  return ran;
}

}  // namespace engine

#include "engine/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Collision filter groups. Statics only see moving colliders, so static-static pairs (static
// triggers included) never reach the narrow phase; ray casts only see solids.
constexpr int kStaticSolid = 1 << 6;
constexpr int kStaticTrigger = 1 << 7;
constexpr int kMovingSolid = 1 << 8;
constexpr int kMovingTrigger = 1 << 9;
constexpr int kRay = 1 << 10;
constexpr int kMoving = kMovingSolid | kMovingTrigger;
constexpr int kAll = kStaticSolid | kStaticTrigger | kMoving;

constexpr float kMinExtent = 1e-4f;      // smallest half extent or radius Bullet is given, world units
constexpr float kBoxMargin = 0.04f;      // Bullet's default; shrunk for thin boxes, world units
constexpr float kTouchDistance = 0.0f;   // a contact counts when the surfaces are this close, world units
constexpr float kMaxRayLength = 1.0e5f;  // an "infinite" ray stops here, world units

int groupFor(bool moving, bool trigger) {
  if (moving) return trigger ? kMovingTrigger : kMovingSolid;
  return trigger ? kStaticTrigger : kStaticSolid;
}

int maskFor(int group) {
  const int rays = (group == kStaticSolid || group == kMovingSolid) ? kRay : 0;
  return ((group & kMoving) ? kAll : kMoving) | rays;
}

btVector3 toBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
btQuaternion toBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
Vec3 toVec(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }

Vec3 unitOr(const Vec3& v, const Vec3& fallback) {
  const float len = glm::length(v);
  return len > 1e-6f ? v / len : fallback;
}

std::unique_ptr<btCollisionShape> makeShape(const ColliderShape& s) {
  switch (s.kind) {
    case ColliderShape::Kind::Box: {
      const Vec3 h = glm::max(s.halfExtents, Vec3(kMinExtent));
      auto box = std::make_unique<btBoxShape>(toBt(h));
      box->setMargin(std::min(kBoxMargin, 0.2f * std::min({h.x, h.y, h.z})));
      return box;
    }
    case ColliderShape::Kind::Sphere:
      return std::make_unique<btSphereShape>(std::max(s.radius, kMinExtent));
    case ColliderShape::Kind::Capsule: {
      const float r = std::max(s.radius, kMinExtent);
      if (s.height <= 0.0f) return std::make_unique<btSphereShape>(r);
      if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(r, s.height);
      if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, s.height);
      return std::make_unique<btCapsuleShape>(r, s.height);
    }
  }
  return std::make_unique<btSphereShape>(kMinExtent);
}

enum class EventKind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };

// Two colliders touching in one step; `a` has the lower id.
struct Pair {
  std::uint64_t idA = 0, idB = 0;
  Collider* a = nullptr;
  Collider* b = nullptr;
  Rigidbody* rbA = nullptr;
  Rigidbody* rbB = nullptr;
  bool trigger = false;
  std::vector<ContactPoint> contacts;  // collision pairs only; normals point from b into a
  float depth = 0.0f;                  // deepest penetration, world units
  Vec3 normal{0.0f};                   // at the deepest point, from b into a

  bool before(const Pair& o) const { return idA != o.idA ? idA < o.idA : idB < o.idB; }
  bool sameColliders(const Pair& o) const { return idA == o.idA && idB == o.idB; }
};

struct Event {
  EventKind kind;
  Collider* a;
  std::uint64_t idA;
  Collider* b;
  std::uint64_t idB;
  std::vector<ContactPoint> contacts;  // normals from b into a
};

// Bullet's default pools hold 4096 contacts and pair algorithms (3.6 MB, all touched at start);
// a level has a few dozen touching pairs, and a full pool falls back to the heap.
btDefaultCollisionConstructionInfo poolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}

}  // namespace

// A collider's life in the world: its Bullet object and shape, and where it was placed from.
struct PhysicsBody {
  Collider* collider = nullptr;
  std::uint64_t id = 0;       // new on every entry, so pairs never outlive an absence
  std::size_t index = 0;      // in Impl::bodies
  btCollisionObject object;
  std::unique_ptr<btCollisionShape> shape;
  ColliderShape shapeKey;
  Mat4 placedFrom{0.0f};      // the object's local-to-world matrix at the last placement
  Vec3 scale{1.0f};           // the world scale taken from it
  Vec3 placedCenter{0.0f};
  struct Pose {
    const GameObject* object;
    Vec3 position;
    Quat rotation;
    Vec3 scale;
  };
  std::vector<Pose> chain;    // local transforms from the object up to its root, at that time
  // The object's world stamp when the chain was last found as remembered; 0 when the chain
  // holds a NaN (which never compares equal, so it must be compared each time).
  std::uint64_t stamp = 0;
  Rigidbody* rigidbody = nullptr;  // attached at the last placement
  std::uint64_t rigidbodyEpoch = 0;
  int group = 0;              // 0 until it is in the Bullet world

  bool chainUnchanged(const GameObject& o) const;
  void remember(const GameObject& o);
  void keepStamp(const GameObject& o);
};

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration config{poolSizes()};
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &config};

  std::vector<std::unique_ptr<PhysicsBody>> bodies;
  std::uint64_t nextId = 1;
  std::vector<Rigidbody*> rigidbodies;
  std::uint64_t rigidbodyEpoch = 1;  // bumped whenever a Rigidbody comes or goes
  std::unordered_map<const GameObject*, Rigidbody*> rigidbodyOf;
  std::vector<Pair> pairs;   // touching at the last step, sorted
  std::vector<Pair> fresh;   // this step's, while it is built
  std::vector<Event> events;
  std::vector<Component*> receivers;  // snapshot stack for delivery

  Impl() {
    // Statics sleep; their boxes are refreshed here only when they move.
    world.setForceUpdateAllAabbs(false);
  }

  Rigidbody* attached(const GameObject* o) const {
    for (; o; o = o->parent()) {
      auto it = rigidbodyOf.find(o);
      if (it != rigidbodyOf.end()) return it->second;
    }
    return nullptr;
  }

  static bool live(const Collider* c, std::uint64_t id);
  void place(PhysicsBody& b);
  void integrate(float dt, const Vec3& gravity);
  void gather();
  void resolve();
  void diff();
  void deliver(Event& e);
  bool deliverSide(const Event& e, Collider& self, std::uint64_t selfId, Collider& other, std::uint64_t otherId,
                   bool flip);
};

// Still in the world as the same entry, and not marked for destruction.
bool PhysicsWorld::Impl::live(const Collider* c, std::uint64_t id) {
  return c->body_ && c->body_->id == id && !c->isDestroyed() && c->isActiveAndEnabled();
}

bool PhysicsBody::chainUnchanged(const GameObject& o) const {
  if (stamp != 0 && o.worldStamp() == stamp) return true;  // nothing up the chain was set since
  std::size_t i = 0;
  for (const GameObject* g = &o; g; g = g->parent(), ++i) {
    if (i == chain.size()) return false;
    const Pose& p = chain[i];
    if (p.object != g || p.position != g->localPosition() || p.rotation != g->localRotation() ||
        p.scale != g->localScale())
      return false;
  }
  return i == chain.size();
}

void PhysicsBody::remember(const GameObject& o) {
  chain.clear();
  for (const GameObject* g = &o; g; g = g->parent())
    chain.push_back({g, g->localPosition(), g->localRotation(), g->localScale()});
  keepStamp(o);
}

void PhysicsBody::keepStamp(const GameObject& o) {
  stamp = 0;
  for (const Pose& p : chain)
    if (p.position != p.position || p.rotation != p.rotation || p.scale != p.scale) return;
  o.localToWorld();  // kept from here, so the stamp holds until something up the chain is set
  stamp = o.worldStamp();
}

void PhysicsWorld::Impl::place(PhysicsBody& b) {
  Collider& c = *b.collider;
  GameObject& o = c.gameObject();
  // Comparing the local transforms up the chain is much cheaper than rebuilding the matrix,
  // and nearly every static collider stands still.
  const bool still = b.group && b.chainUnchanged(o);
  // Set again to the same values: compared equal, and needs no comparing until the next set.
  if (still && o.worldStamp() != b.stamp) b.keepStamp(o);
  if (!still || b.rigidbodyEpoch != rigidbodyEpoch) {
    b.rigidbody = attached(&o);
    b.rigidbodyEpoch = rigidbodyEpoch;
  }
  const int group = groupFor(b.rigidbody != nullptr, c.isTrigger);
  Mat4 m = b.placedFrom;
  if (!still) {
    m = o.localToWorld();
    b.scale = Vec3(glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2])));
    b.remember(o);
  }
  const ColliderShape shape = c.worldShape(b.scale);
  bool moved = false;
  if (!b.shape || !(shape == b.shapeKey)) {
    // Pair algorithms are picked per shape type: drop them with the old shape.
    if (b.group && b.object.getBroadphaseHandle())
      broadphase.getOverlappingPairCache()->cleanProxyFromPairs(b.object.getBroadphaseHandle(), &dispatcher);
    b.shape = makeShape(shape);
    b.shapeKey = shape;
    b.object.setCollisionShape(b.shape.get());
    moved = true;
  }
  if (!still || c.center != b.placedCenter) {
    const Vec3 p(m * Vec4(c.center, 1.0f));
    b.object.setWorldTransform(btTransform(toBt(o.rotation()), toBt(p)));
    b.placedFrom = m;
    b.placedCenter = c.center;
    moved = true;
  }
  if (group != b.group) {
    if (b.group) world.removeCollisionObject(&b.object);
    const bool moving = (group & kMoving) != 0;
    int flags = moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    b.object.setCollisionFlags(flags);
    b.object.forceActivationState(moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    world.addCollisionObject(&b.object, group, maskFor(group));
    b.group = group;
  } else if (moved && !(group & kMoving)) {
    world.updateSingleAabb(&b.object);
  }
}

void PhysicsWorld::Impl::integrate(float dt, const Vec3& gravity) {
  if (dt <= 0.0f) return;
  for (Rigidbody* rb : rigidbodies) {
    if (rb->isKinematic) continue;
    if (rb->useGravity) rb->velocity += gravity * dt;
    if (rb->velocity == Vec3(0.0f)) continue;
    GameObject& o = rb->gameObject();
    o.setPosition(o.position() + rb->velocity * dt);
  }
}

void PhysicsWorld::Impl::gather() {
  fresh.clear();
  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    if (m->getNumContacts() == 0) continue;
    auto* pa = static_cast<PhysicsBody*>(m->getBody0()->getUserPointer());
    auto* pb = static_cast<PhysicsBody*>(m->getBody1()->getUserPointer());
    if (!pa || !pb || pa->collider->isDestroyed() || pb->collider->isDestroyed()) continue;
    // Bullet's normal points from body 1 into body 0; ours from b into a.
    float sign = 1.0f;
    if (pa->id > pb->id) {
      std::swap(pa, pb);
      sign = -1.0f;
    }
    Pair p;
    p.idA = pa->id;
    p.idB = pb->id;
    p.a = pa->collider;
    p.b = pb->collider;
    p.rbA = pa->rigidbody;
    p.rbB = pb->rigidbody;
    p.trigger = p.a->isTrigger || p.b->isTrigger;
    bool touching = false;
    float deepest = kTouchDistance;
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      const float d = pt.getDistance();
      if (d > kTouchDistance) continue;
      touching = true;
      if (p.trigger) break;
      const Vec3 normal = unitOr(toVec(pt.m_normalWorldOnB) * sign, Vec3(0, 1, 0));
      const Vec3 point = (toVec(pt.getPositionWorldOnA()) + toVec(pt.getPositionWorldOnB())) * 0.5f;
      p.contacts.push_back({point, normal});
      if (d <= deepest) {
        deepest = d;
        p.normal = normal;
      }
    }
    if (!touching) continue;
    p.depth = -deepest;
    fresh.push_back(std::move(p));
  }
  std::sort(fresh.begin(), fresh.end(), [](const Pair& x, const Pair& y) { return x.before(y); });
  // One pair per two colliders, even if Bullet kept more than one manifold for them.
  std::size_t out = 0;
  for (std::size_t i = 0; i < fresh.size(); ++i) {
    if (out > 0 && fresh[out - 1].sameColliders(fresh[i])) {
      Pair& into = fresh[out - 1];
      into.contacts.insert(into.contacts.end(), fresh[i].contacts.begin(), fresh[i].contacts.end());
      if (fresh[i].depth > into.depth) {
        into.depth = fresh[i].depth;
        into.normal = fresh[i].normal;
      }
      continue;
    }
    if (out != i) fresh[out] = std::move(fresh[i]);
    ++out;
  }
  fresh.resize(out);
}

void PhysicsWorld::Impl::resolve() {
  for (const Pair& p : fresh) {
    if (p.trigger || p.depth <= 0.0f) continue;
    const bool fallsA = p.rbA && !p.rbA->isKinematic;
    const bool fallsB = p.rbB && !p.rbB->isKinematic;
    if (fallsA == fallsB) continue;  // two falling bodies are left to overlap: not needed here
    Rigidbody* rb = fallsA ? p.rbA : p.rbB;
    const Vec3 n = fallsA ? p.normal : -p.normal;  // out of the other, into the falling body
    GameObject& o = rb->gameObject();
    o.setPosition(o.position() + n * p.depth);
    const float into = glm::dot(rb->velocity, n);
    if (into < 0.0f) rb->velocity -= n * into;
  }
}

void PhysicsWorld::Impl::diff() {
  auto emit = [&](EventKind k, Pair& p) {
    Event e{k, p.a, p.idA, p.b, p.idB, {}};
    if (k == EventKind::CollisionEnter) e.contacts = p.contacts;
    events.push_back(std::move(e));
  };
  auto enter = [&](Pair& p) { emit(p.trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter, p); };
  std::size_t i = 0, j = 0;
  while (i < pairs.size() || j < fresh.size()) {
    if (j == fresh.size() || (i < pairs.size() && pairs[i].before(fresh[j]))) {
      if (pairs[i].trigger) emit(EventKind::TriggerExit, pairs[i]);
      ++i;
    } else if (i == pairs.size() || fresh[j].before(pairs[i])) {
      enter(fresh[j]);
      ++j;
    } else {
      if (pairs[i].trigger == fresh[j].trigger) {
        if (fresh[j].trigger) emit(EventKind::TriggerStay, fresh[j]);
      } else {
        // A collider turned into a trigger or back: the old kind of contact ends.
        if (pairs[i].trigger) emit(EventKind::TriggerExit, pairs[i]);
        enter(fresh[j]);
      }
      ++i;
      ++j;
    }
  }
  pairs.swap(fresh);
  fresh.clear();
}

void PhysicsWorld::Impl::deliver(Event& e) {
  if (!live(e.a, e.idA) || !live(e.b, e.idB)) return;
  if (!deliverSide(e, *e.a, e.idA, *e.b, e.idB, false)) return;
  deliverSide(e, *e.b, e.idB, *e.a, e.idA, true);
}

bool PhysicsWorld::Impl::deliverSide(const Event& e, Collider& self, std::uint64_t selfId, Collider& other,
                                     std::uint64_t otherId, bool flip) {
  GameObject* targets[2] = {&self.gameObject(), nullptr};
  if (Rigidbody* rb = attached(&self.gameObject()); rb && &rb->gameObject() != targets[0])
    targets[1] = &rb->gameObject();

  Collision collision;
  if (e.kind == EventKind::CollisionEnter) {
    collision.collider = &other;
    collision.gameObject = &other.gameObject();
    collision.contacts = e.contacts;
    Vec3 sum(0.0f);
    for (ContactPoint& c : collision.contacts) {
      if (flip) c.normal = -c.normal;
      sum += c.normal;
    }
    collision.normal = unitOr(sum, collision.contacts.empty() ? Vec3(0.0f) : collision.contacts[0].normal);
  }

  for (GameObject* t : targets) {
    if (!t) continue;
    const std::size_t base = receivers.size();
    for (const auto& c : t->components()) receivers.push_back(c.get());
    const std::size_t end = receivers.size();
    bool ok = true;
    for (std::size_t k = base; k < end; ++k) {
      if (!live(&self, selfId) || !live(&other, otherId)) {
        ok = false;
        break;
      }
      Component* c = receivers[k];
      if (!c->isActiveAndEnabled()) continue;
      switch (e.kind) {
        case EventKind::TriggerEnter: c->onTriggerEnter(other); break;
        case EventKind::TriggerStay: c->onTriggerStay(other); break;
        case EventKind::TriggerExit: c->onTriggerExit(other); break;
        case EventKind::CollisionEnter: c->onCollisionEnter(collision); break;
      }
    }
    receivers.resize(base);
    if (!ok) return false;
  }
  return true;
}

// ---- PhysicsWorld ------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
  for (auto& b : impl_->bodies) {
    if (b->group) impl_->world.removeCollisionObject(&b->object);
    b->collider->body_ = nullptr;
    b->collider->world_ = nullptr;
  }
  for (Rigidbody* rb : impl_->rigidbodies) rb->world_ = nullptr;
}

std::size_t PhysicsWorld::colliderCount() const { return impl_->bodies.size(); }

void PhysicsWorld::addCollider(Collider& c) {
  if (c.world_) return;
  auto b = std::make_unique<PhysicsBody>();
  b->collider = &c;
  b->id = impl_->nextId++;
  b->index = impl_->bodies.size();
  b->object.setUserPointer(b.get());
  c.body_ = b.get();
  c.world_ = this;
  impl_->place(*b);
  impl_->bodies.push_back(std::move(b));
}

void PhysicsWorld::removeCollider(Collider& c) {
  PhysicsBody* b = c.body_;
  c.body_ = nullptr;
  c.world_ = nullptr;
  if (!b) return;
  Impl& w = *impl_;
  const std::uint64_t id = b->id;
  if (b->group) w.world.removeCollisionObject(&b->object);
  std::erase_if(w.pairs, [id](const Pair& p) { return p.idA == id || p.idB == id; });
  std::erase_if(w.events, [id](const Event& e) { return e.idA == id || e.idB == id; });
  const std::size_t at = b->index;
  if (at + 1 != w.bodies.size()) {
    w.bodies[at] = std::move(w.bodies.back());
    w.bodies[at]->index = at;
  }
  w.bodies.pop_back();
}

void PhysicsWorld::addRigidbody(Rigidbody& rb) {
  if (rb.world_) return;
  rb.world_ = this;
  ++impl_->rigidbodyEpoch;
  impl_->rigidbodies.push_back(&rb);
  impl_->rigidbodyOf.emplace(&rb.gameObject(), &rb);  // a second one on the same object is ignored
}

void PhysicsWorld::removeRigidbody(Rigidbody& rb) {
  if (rb.world_ != this) return;
  rb.world_ = nullptr;
  Impl& w = *impl_;
  ++w.rigidbodyEpoch;
  std::erase(w.rigidbodies, &rb);
  std::erase_if(w.rigidbodyOf, [&](const auto& kv) { return kv.second == &rb; });
  for (Rigidbody* other : w.rigidbodies) {  // another one on the same object takes over
    if (&other->gameObject() == &rb.gameObject()) w.rigidbodyOf.emplace(&other->gameObject(), other);
  }
  for (auto& b : w.bodies)
    if (b->rigidbody == &rb) b->rigidbody = nullptr;
}

Rigidbody* PhysicsWorld::attachedRigidbody(const Collider& c) const { return impl_->attached(&c.gameObject()); }

void PhysicsWorld::step(float dt) {
  Impl& w = *impl_;
  w.integrate(dt, gravity_);
  for (auto& b : w.bodies) w.place(*b);
  // Cached points from earlier steps would keep a pair touching after it separated.
  for (int i = 0; i < w.dispatcher.getNumManifolds(); ++i) w.dispatcher.getManifoldByIndexInternal(i)->clearManifold();
  w.world.performDiscreteCollisionDetection();
  w.gather();
  w.resolve();
  w.diff();
}

void PhysicsWorld::dispatchEvents() {
  std::vector<Event> events;
  events.swap(impl_->events);
  for (Event& e : events) impl_->deliver(e);
}

namespace {
// Bullet's closest-hit query, also skipping colliders already marked for destruction.
struct ClosestSolidHit : btCollisionWorld::ClosestRayResultCallback {
  using ClosestRayResultCallback::ClosestRayResultCallback;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const auto* b = static_cast<const PhysicsBody*>(o->getUserPointer());
    return b && !b->collider->isDestroyed();
  }
};
}  // namespace

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit) const {
  const float len = glm::length(direction);
  if (!(len > 1e-12f) || !(maxDistance > 0.0f)) return false;
  const float reach = std::min(maxDistance, kMaxRayLength);
  const btVector3 from = toBt(origin);
  const btVector3 to = toBt(origin + direction / len * reach);
  ClosestSolidHit cb(from, to);
  cb.m_collisionFilterGroup = kRay;
  cb.m_collisionFilterMask = kStaticSolid | kMovingSolid;
  impl_->world.rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  const auto* b = static_cast<const PhysicsBody*>(cb.m_collisionObject->getUserPointer());
  hit.point = toVec(cb.m_hitPointWorld);
  hit.normal = unitOr(toVec(cb.m_hitNormalWorld), -direction / len);
  hit.distance = cb.m_closestHitFraction * reach;
  hit.collider = b->collider;
  hit.gameObject = &b->collider->gameObject();
  return true;
}

}  // namespace engine

#pragma once
// A live empty scene with helpers to build collider objects, and a component that records
// what the physics world tells it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

using namespace engine;

// Records every physics call; `trace` gets one letter per call: E(nter), S(tay), X (exit), C(ollision).
struct Recorder : Component {
  std::string trace;
  std::vector<Collider*> others;  // the other collider of every call, in order
  std::vector<Collision> collisions;
  std::function<void(Recorder&, Collider&)> whenEntered;  // runs inside onTriggerEnter

  void onTriggerEnter(Collider& o) override {
    trace += 'E';
    others.push_back(&o);
    if (whenEntered) whenEntered(*this, o);
  }
  void onTriggerStay(Collider& o) override {
    trace += 'S';
    others.push_back(&o);
  }
  void onTriggerExit(Collider& o) override {
    trace += 'X';
    others.push_back(&o);
  }
  void onCollisionEnter(const Collision& c) override {
    trace += 'C';
    others.push_back(c.collider);
    collisions.push_back(c);
  }
  int count(char kind) const { return static_cast<int>(std::count(trace.begin(), trace.end(), kind)); }
};

enum class Shape { Box, Sphere, CapsuleY, CapsuleX };
enum class Body { None, Kinematic, Falling };

class PhysicsTest : public ::testing::Test {
 protected:
  Engine engine;

  void SetUp() override {
    Registry::global().add<Recorder>("TestPhysicsRecorder");  // so instantiate copies it
    engine.scenes().registerScene("Physics", [](Scene&) {});
    std::string error;
    ASSERT_TRUE(engine.scenes().loadSceneNow("Physics", error)) << error;
  }

  // One fixed step per frame.
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) engine.frame(Time::kFixedStep);
  }

  GameObject* object(const std::string& name, const Vec3& position, GameObject* parent = nullptr) {
    GameObject* o = engine.scenes().createObject(name, parent);
    o->setPosition(position);
    return o;
  }

  static Rigidbody* addBody(GameObject* o, Body body) {
    if (body == Body::None) return nullptr;
    auto* rb = o->addComponent<Rigidbody>();
    rb->isKinematic = body == Body::Kinematic;
    return rb;
  }

  // A unit-sized shape (box edge 1, sphere and capsule radius 0.5; capsules 2 long).
  static Collider* addShape(GameObject* o, Shape shape, bool trigger) {
    Collider* c = nullptr;
    switch (shape) {
      case Shape::Box: c = o->addComponent<BoxCollider>(); break;
      case Shape::Sphere: c = o->addComponent<SphereCollider>(); break;
      case Shape::CapsuleY: c = o->addComponent<CapsuleCollider>(); break;
      case Shape::CapsuleX: {
        auto* cap = o->addComponent<CapsuleCollider>();
        cap->direction = 0;
        c = cap;
        break;
      }
    }
    c->isTrigger = trigger;
    return c;
  }

  // An object with a body (optional), a shape and a recorder.
  GameObject* thing(const std::string& name, const Vec3& position, Shape shape, bool trigger, Body body,
                    GameObject* parent = nullptr) {
    GameObject* o = object(name, position, parent);
    addBody(o, body);
    addShape(o, shape, trigger);
    o->addComponent<Recorder>();
    return o;
  }

  GameObject* box(const std::string& name, const Vec3& position, const Vec3& size, bool trigger, Body body) {
    GameObject* o = thing(name, position, Shape::Box, trigger, body);
    o->getComponent<BoxCollider>()->size = size;
    return o;
  }

  static Recorder& rec(GameObject* o) { return *o->getComponent<Recorder>(); }
};

}  // namespace physics_test

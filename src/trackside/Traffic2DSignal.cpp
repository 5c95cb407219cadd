/*
 * Runs the timed lamp sequences of the on-screen signal as static coroutines. start() publishes
 * one instance's lamps and object in class-wide pointers, and show() and play() reach the scene
 * through these, skipping null ones. A sequence reads the pointers again after each wait, so it
 * follows whichever instance holds them at that moment.
 */
#include "trackside/Traffic2DSignal.h"

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"

namespace trackside {

engine::GameObject* Traffic2DSignal::g = nullptr;
engine::GameObject* Traffic2DSignal::y = nullptr;
engine::GameObject* Traffic2DSignal::r = nullptr;
engine::GameObject* Traffic2DSignal::gObject = nullptr;
const Traffic2DSignal* Traffic2DSignal::owner = nullptr;

Traffic2DSignal::~Traffic2DSignal() { letGo(this); }

void Traffic2DSignal::onDestroy() { letGo(this); }

void Traffic2DSignal::letGo(const Traffic2DSignal* self) {
  // If a newer instance has started meanwhile, the old one's end must not clear its references. It
  // also makes the second call, from the destructor after onDestroy(), do nothing.
  if (owner != self) return;
  g = y = r = gObject = nullptr;
  owner = nullptr;
}

void Traffic2DSignal::start() {
  g = green;
  y = yellow;
  r = red;
  gObject = &gameObject();
  owner = this;
  // All covers on: the signal starts dark until a sequence lifts one.
  show(g, true);
  show(y, true);
  show(r, true);
}

void Traffic2DSignal::show(engine::GameObject* o, bool active) {
  if (o) o->setActive(active);
}

void Traffic2DSignal::play(const char* clip) {
  if (!gObject) return;
  if (auto* a = gObject->getComponent<engine::Animation>()) a->play(clip);
}

engine::Routine Traffic2DSignal::colseSignal() {
  play(kStartClip);
  auto w = wait(2.0f);
  co_await w;
  show(g, true);
  show(y, true);
  show(r, false);
}

engine::Routine Traffic2DSignal::openSignal() {
  show(r, true);
  show(y, false);
  auto w1 = wait(1.0f);
  co_await w1;
  show(y, true);
  show(g, false);
  auto w2 = wait(1.0f);
  co_await w2;
  play(kEndClip);
}

engine::Routine Traffic2DSignal::breakSignal() {
  auto w = wait(0.5f);
  co_await w;
  show(r, true);
  show(y, true);
  show(g, true);
  play(kEndClip);
}

}  // namespace trackside

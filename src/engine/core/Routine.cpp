#include "engine/core/Routine.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/core/Time.h"

namespace engine {
namespace {
constexpr double kDueSlack = 1e-9;  // the clock sums many small deltas
}  // namespace

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
  h.promise().waitKind = Routine::promise_type::Wait::Seconds;
  // A float duration is only good to one part in 2^23 (0.3f is 0.300000012): without that
  // slack a 0.3 s wait would land a frame after the one its decimal value gives.
  const double d = static_cast<double>(seconds);
  h.promise().wakeAt = Time::time() + d - std::abs(d) * FLT_EPSILON;
  h.promise().suspendFrame = Time::frameCount();
}

void WaitNextFrame::await_suspend(Routine::Handle h) const noexcept {
  h.promise().waitKind = Routine::promise_type::Wait::Frame;
  h.promise().suspendFrame = Time::frameCount();
}

RoutineScheduler::~RoutineScheduler() { clear(); }

bool RoutineScheduler::isRunning(Routine::Handle h) const {
  return std::any_of(running_.begin(), running_.end(), [&](const Entry& e) { return e.handle == h; });
}

bool RoutineScheduler::takeKilled(Routine::Handle h) {
  auto it = std::find(killed_.begin(), killed_.end(), h);
  if (it == killed_.end()) return false;
  killed_.erase(it);
  return true;
}

void RoutineScheduler::run(Component* owner, Routine::Handle h) {
  running_.push_back({owner, h});
  h.resume();
  running_.pop_back();
}

void RoutineScheduler::start(Component* owner, Routine r) {
  Routine::Handle h = r.release();
  if (!h) return;
  // Runs to the first co_await now, like a plain call would.
  run(owner, h);
  // takeKilled() comes first so the handle leaves killed_ even when the body also finished; a
  // leftover could match a later frame at the same address.
  if (takeKilled(h) || h.done()) {
    h.destroy();
    return;
  }
  entries_.push_back({owner, h});
}

void RoutineScheduler::stopAll(const Component* owner) {
  for (Entry& e : entries_) {
    if (e.owner != owner || !e.handle) continue;
    // A frame that is executing must not be destroyed under itself, so it is only marked. The slot
    // is nulled, not erased, since resumeDue() may be walking entries_ by index.
    if (isRunning(e.handle)) killed_.push_back(e.handle);
    else e.handle.destroy();
    e.handle = nullptr;
  }
  // Routines of this owner still inside their first run (not listed yet).
  for (const Entry& e : running_) {
    if (e.owner == owner && std::find(killed_.begin(), killed_.end(), e.handle) == killed_.end())
      killed_.push_back(e.handle);
  }
}

void RoutineScheduler::resumeDue() {
  const std::int64_t frame = Time::frameCount();
  const std::size_t n = entries_.size();  // routines started during the pass wait for the next one
  for (std::size_t i = 0; i < n; ++i) {
    const Entry e = entries_[i];
    if (!e.handle) continue;
    auto& p = e.handle.promise();
    // With suspendFrame 10 and wakeAt 2.5, frame 11 at clock 2.4 is not due; at 2.5 it is, and so
    // is a sum that fell short by 1e-10.
    const bool due = p.suspendFrame < frame &&
                     (p.waitKind != Routine::promise_type::Wait::Seconds || Time::time() + kDueSlack >= p.wakeAt);
    if (!due) continue;
    run(e.owner, e.handle);
    // entries_ may have grown during the resume, so index it again.
    const bool killed = takeKilled(e.handle);
    if (killed || e.handle.done()) {
      // stopAll() may already have nulled this slot; the copy e still has the handle to destroy.
      if (entries_[i].handle == e.handle) entries_[i].handle = nullptr;
      e.handle.destroy();
    }
  }
  compact();
}

void RoutineScheduler::clear() {
  for (Entry& e : entries_) {
    if (!e.handle) continue;
    if (isRunning(e.handle)) killed_.push_back(e.handle);
    else e.handle.destroy();
  }
  entries_.clear();
  // Covers routines in their first run, which entries_ does not list. The find keeps a handle from
  // entering killed_ twice, as takeKilled() erases one match.
  for (const Entry& e : running_) {
    if (std::find(killed_.begin(), killed_.end(), e.handle) == killed_.end()) killed_.push_back(e.handle);
  }
}

std::size_t RoutineScheduler::count() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.handle; }));
}

std::size_t RoutineScheduler::countFor(const Component* owner) const {
  return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
    return e.handle && e.owner == owner;
  }));
}

void RoutineScheduler::compact() {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.handle; }),
                 entries_.end());
}

}  // namespace engine

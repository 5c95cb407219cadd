#pragma once
// Timed routines: C++20 coroutines owned by a component.
//
//   Routine LevelCompleteDelay() {
//     auto delay = wait(4.0f);   // name the awaitable first (g++ 12 and temporaries in co_await)
//     co_await delay;
//     ...
//   }
//   startRoutine(LevelCompleteDelay());
//
// startRoutine runs the body at once up to its first co_await. After that the engine resumes
// it in the routine pass of the frame (Engine::frame step 5): `wait(s)` is due once the scaled
// clock has advanced s seconds, `nextFrame()` on the next frame's pass. Never in the frame in
// which it suspended, so a routine started during the pass first resumes on the next one. Deactivating the owner's object, destroying the
// owner, stopAllRoutines() and unloading the scene end routines; disabling the component
// does not.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <vector>

namespace engine {

class Component;

class Routine {
 public:
  struct promise_type {
    enum class Wait { None, Seconds, Frame };
    Wait waitKind = Wait::None;
    double wakeAt = 0.0;        // scaled clock, in [s]
    std::int64_t suspendFrame = 0;  // frame in which it last suspended: never resumed in that frame

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  Handle release() {
    Handle h = h_;
    h_ = nullptr;
    return h;
  }

 private:
  explicit Routine(Handle h) : h_(h) {}
  Handle h_;
};

// Awaitables: trivially copyable on purpose.
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitNextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Owns every live routine of the engine and resumes them in the routine pass.
class RoutineScheduler {
 public:
  ~RoutineScheduler();
  void start(Component* owner, Routine r);
  void stopAll(const Component* owner);
  void resumeDue();  // the routine pass
  void clear();
  std::size_t count() const;
  std::size_t countFor(const Component* owner) const;

 private:
  struct Entry {
    Component* owner;
    Routine::Handle handle;
  };
  std::vector<Entry> entries_;
  std::vector<Entry> running_;           // routines executing now, innermost last
  std::vector<Routine::Handle> killed_;  // stopped while executing: destroyed when they yield
  void run(Component* owner, Routine::Handle h);
  bool isRunning(Routine::Handle h) const;
  bool takeKilled(Routine::Handle h);
  void compact();
};

}  // namespace engine

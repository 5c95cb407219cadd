#pragma once
// A scripted advertising SDK for tests: the test raises the ready event when it likes (on
// this thread or another) and sets the outcome of each load; every call is recorded with
// the game time at which it came.
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "ads/AdBridge.h"
#include "engine/core/Time.h"

namespace testsupport {

class FakeAdBridge : public ads::AdBridge {
 public:
  int initialiseCalls = 0;
  int cacheCalls = 0;
  int showCalls = 0;
  std::vector<double> checks;       // game time [s] of every isLoaded()
  std::deque<bool> loadOutcomes;    // popped by each cache(): true loads one; empty: the load fails
  bool loaded = false;

  void initialise() override { ++initialiseCalls; }
  // Like the SDK, a handler subscribed after the ready event runs at once.
  void subscribeReady(std::function<void()> handler) override {
    bool now = false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      handlers_.push_back(handler);
      now = ready_;
    }
    if (now) handler();
  }
  void cache() override {
    ++cacheCalls;
    bool ok = false;
    if (!loadOutcomes.empty()) {
      ok = loadOutcomes.front();
      loadOutcomes.pop_front();
    }
    loaded = loaded || ok;
  }
  bool isLoaded() override {
    checks.push_back(engine::Time::time());
    return loaded;
  }
  void show() override {
    ++showCalls;
    loaded = false;
  }

  int subscribers() {
    std::lock_guard<std::mutex> lock(mutex_);
    return int(handlers_.size());
  }
  void raiseReady() {
    std::vector<std::function<void()>> hs;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ready_ = true;
      hs = handlers_;
    }
    for (auto& h : hs) h();
  }
  // As the phone's SDK does: from a thread of its own (joined before returning).
  void raiseReadyFromAnotherThread() {
    std::thread t([this] { raiseReady(); });
    t.join();
  }

 private:
  std::mutex mutex_;
  std::vector<std::function<void()>> handlers_;
  bool ready_ = false;
};

}  // namespace testsupport

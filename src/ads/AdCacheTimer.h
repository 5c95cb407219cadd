#pragma once
// The advert timer, on the start-up scene's object that carries the advert-manager tag. On
// its first frame it starts the SDK, makes its object outlive every scene load and loads the
// first menu (build index 1). Once the SDK is ready it checks 2 s later, then every 150 s of
// game time, whether an interstitial is loaded, and asks for one when none is. A pause (time
// scale 0) halts the countdown; scene loads do not reset it.
//
// A second tagged object (the start-up scene loaded again) destroys its own at the end of
// the frame.
#include <atomic>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace ads {

class AdCacheTimer : public engine::Component {
 public:
  void start() override;
  void update() override;

  static void reflect(engine::TypeBuilder<AdCacheTimer>&) {}

 private:
  // Set by the ready handler, possibly on the SDK's thread. Shared with that handler, so a
  // handler that fires after this component was destroyed still writes to live memory.
  std::shared_ptr<std::atomic<bool>> start_ = std::make_shared<std::atomic<bool>>(false);
  float timeOutMin = 150.0f;  // [s], kept equal to timeOutMax; the schedule uses timeOutMax
  float timeOutMax = 150.0f;  // [s] between two checks
  float adTimeOut = 2.0f;     // [s] of game time to the next check
  int counter = 0;            // checks since the last one; always 0 after a check

  static void loadL(std::atomic<bool>& start);  // the ready handler
  void check();
};

}  // namespace ads

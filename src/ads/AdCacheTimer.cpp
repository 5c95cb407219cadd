/*
 * Counts down game time once the SDK's ready flag is set, and at zero asks the bridge for an
 * interstitial if none is loaded. The flag is the only thing the ready handler touches; the rest
 * runs in the component's own start and update.
 */
#include "ads/AdCacheTimer.h"

#include "ads/AdBridge.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFault.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace ads {

void AdCacheTimer::loadL(std::atomic<bool>& start) { start.store(true, std::memory_order_release); }

void AdCacheTimer::start() {
  auto& scenes = engine::SceneManager::instance();
  const std::string& tag = Advertising::managerTag();
  if (!gameObject().compareTag(tag))
    engine::reportSceneFault(*this, "tag", "the object does not carry the advert-manager tag \"" + tag + "\"");
  if (scenes.findGameObjectsWithTag(tag).size() >= 2) scenes.destroy(gameObject());
  scenes.dontDestroyOnLoad(gameObject());
  AdBridge& sdk = Advertising::bridge();
  sdk.initialise();
  // The lambda copies the shared pointer and does not capture this, so it never depends on the
  // component's lifetime.
  sdk.subscribeReady([flag = start_] { loadL(*flag); });
  scenes.loadScene(1);
}

void AdCacheTimer::update() {
  // Acquire pairs with the release store in loadL, which may run on another thread.
  if (!start_->load(std::memory_order_acquire)) return;
  adTimeOut -= engine::Time::deltaTime();
  if (adTimeOut > 0.0f) return;
  check();
  adTimeOut = timeOutMax;
  counter = 0;
}

void AdCacheTimer::check() {
  AdBridge& sdk = Advertising::bridge();
  if (sdk.isLoaded()) {
    engine::Log::debug("Ad timer done: the interstitial is loaded and ready to show");
    return;
  }
  engine::Log::debug("Ad timer done: no interstitial loaded, requesting a new one");
  sdk.cache();
}

}  // namespace ads

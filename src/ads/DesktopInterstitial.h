#pragma once
// The desktop build's advertising SDK: a local interstitial that behaves like the phone's.
// initialise() starts the SDK's own thread, which raises the ready event `readyDelay` seconds
// (real time) later. cache() loads the next card of ASSETS/ads/cards.json on a background
// thread; show() puts it over the game (InterstitialCard) and frees it, so the next check of
// the advert timer asks for a new one. A card marked "store" promotes the store page of the
// build settings; a card with "train" offers that train.
//
// Which card shows is decided at show(), on the main thread: `rank` says of each card whether
// it may be offered now (nullopt: not) and before which (lower first); among the best the
// cards take turns. With nothing to offer nothing shows.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ads/AdBridge.h"
#include "ads/InterstitialCard.h"

namespace ads {

class DesktopInterstitial : public AdBridge {
 public:
  using Rank = std::function<std::optional<int>(const Card&)>;

  // Without `rank` every card may be offered, in turn.
  DesktopInterstitial(std::string assetsDir, std::string storeUrl, double readyDelay = 1.5, Rank rank = {});
  ~DesktopInterstitial() override;  // stops and joins both threads
  DesktopInterstitial(const DesktopInterstitial&) = delete;
  DesktopInterstitial& operator=(const DesktopInterstitial&) = delete;

  void initialise() override;
  void subscribeReady(std::function<void()> handler) override;
  void cache() override;
  bool isLoaded() override;
  void show() override;

  // Reads the card list; false with `error` set when the file is missing or malformed.
  static bool loadCards(const std::string& file, const std::string& storeUrl, std::vector<Card>& out,
                        std::string& error);

 private:
  std::string cardsFile_;
  std::string storeUrl_;
  double readyDelay_;  // real [s] from initialise() to the ready event

  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  bool ready_ = false;
  std::vector<std::function<void()>> handlers_;
  std::thread sdkThread_;

  std::thread loader_;
  std::atomic<bool> loading_{false};
  std::atomic<bool> loaded_{false};
  Rank rank_;
  std::vector<Card> cards_;  // under mutex_: the last load's cards
  std::string loadError_;    // under mutex_; logged on the main thread
  std::size_t next_ = 0;     // where the next choice starts looking (main thread only)

  void runSdk();
  void load();
  std::optional<Card> choose();
};

}  // namespace ads

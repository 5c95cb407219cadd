/*
 * Imitates an advertising SDK with two threads: one waits out the ready delay and calls the
 * handlers, the other reads the card file. The main thread polls isLoaded(), and show() uses up
 * the load and picks a card. The mutex guards the handler list, the stop and ready flags, the
 * cards and the error text, while two atomics carry the loading state.
 */
#include "ads/DesktopInterstitial.h"

#include <chrono>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

namespace ads {

DesktopInterstitial::DesktopInterstitial(std::string assetsDir, std::string storeUrl, double readyDelay, Rank rank)
    : cardsFile_(assetsDir + "/ads/cards.json"), storeUrl_(std::move(storeUrl)), readyDelay_(readyDelay),
      rank_(std::move(rank)) {}

// The flag changes under the mutex so that runSdk cannot miss the wake-up between testing it and
// going to sleep. Both threads use members, so they must be joined before those go; a card load in
// progress is waited for, not cut short.
DesktopInterstitial::~DesktopInterstitial() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (sdkThread_.joinable()) sdkThread_.join();
  if (loader_.joinable()) loader_.join();
}

void DesktopInterstitial::initialise() {
  // A thread stays joinable after its function returns, so this also blocks a restart after the
  // ready event.
  if (sdkThread_.joinable()) return;
  sdkThread_ = std::thread([this] { runSdk(); });
}

void DesktopInterstitial::runSdk() {
  std::vector<std::function<void()>> toCall;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(readyDelay_);
    // True means the destructor asked to stop, and then no handler is called.
    if (wake_.wait_until(lock, until, [this] { return stopping_; })) return;
    ready_ = true;
    toCall.swap(handlers_);
  }
  // Called without the lock, so a handler may itself call subscribeReady() without a deadlock.
  for (auto& h : toCall) h();
}

void DesktopInterstitial::subscribeReady(std::function<void()> handler) {
  if (!handler) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!ready_) {
      handlers_.push_back(std::move(handler));
      return;
    }
  }
  // Already ready: the handler runs on the caller's thread, not the SDK's.
  handler();
}

void DesktopInterstitial::cache() {
  if (loading_.load() || loaded_.load()) return;
  if (loader_.joinable()) loader_.join();  // the previous load has finished
  loading_ = true;
  loader_ = std::thread([this] { load(); });
}

void DesktopInterstitial::load() {
  std::vector<Card> cards;
  std::string error;
  const bool ok = loadCards(cardsFile_, storeUrl_, cards, error);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (ok) {
      cards_ = std::move(cards);
    } else {
      loadError_ = error;
    }
  }
  // loaded_ is set before loading_ is cleared. In the other order cache() could see both false and
  // start a second load.
  loaded_ = ok;
  loading_ = false;
}

bool DesktopInterstitial::loadCards(const std::string& file, const std::string& storeUrl, std::vector<Card>& out,
                                    std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file + ": cannot be read";
    return false;
  }
  // With exceptions off a syntax error gives a discarded value, tested below; the last argument
  // allows comments in the file.
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false, true);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("cards") || !doc["cards"].is_array()) {
    error = file + ": expected an object with a \"cards\" list";
    return false;
  }
  auto colour = [](const nlohmann::json& j, const char* key, engine::Color fallback) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_array() || it->size() != 3) return fallback;
    for (const auto& v : *it)
      if (!v.is_number()) return fallback;
    return engine::Color((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), 1.0f);
  };
  for (const auto& j : doc["cards"]) {
    // An unusable card is skipped and the rest still count; only an empty result fails the load.
    if (!j.is_object() || !j.contains("title") || !j["title"].is_string()) continue;
    Card c;
    c.title = j["title"].get<std::string>();
    c.text = j.value("text", std::string());
    if (j.value("store", false)) {
      if (storeUrl.empty()) continue;  // a store card needs the build's store page
      c.url = storeUrl;
    }
    if (const auto t = j.find("train"); t != j.end()) {
      if (!t->is_number_integer() || t->get<int>() < 0 || t->get<int>() > 11) continue;  // no such train
      c.train = t->get<int>();
    }
    c.background = colour(j, "background", c.background);
    c.body = colour(j, "body", c.body);
    c.accent = colour(j, "accent", c.accent);
    out.push_back(std::move(c));
  }
  if (out.empty()) {
    error = file + ": no usable card";
    return false;
  }
  return true;
}

bool DesktopInterstitial::isLoaded() {
  std::string error;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Swapping empties the stored text, so one failure is logged once however often this is
    // polled.
    error.swap(loadError_);
  }
  if (!error.empty()) engine::Log::warn("adverts: the interstitial did not load: " + error);
  return loaded_.load();
}

// The best-ranked card, the first of them from where the last choice left off.
std::optional<Card> DesktopInterstitial::choose() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::optional<std::size_t> pick;
  std::optional<int> best;
  for (std::size_t k = 0; k < cards_.size(); ++k) {
    // With three cards ranked 1, 0, 0 and next_ 2, the order is 2, 0, 1 and card 2 wins. next_
    // becomes 3, the search starts at card 0, and card 1 wins the next time.
    const std::size_t i = (next_ + k) % cards_.size();
    const std::optional<int> r = rank_ ? rank_(cards_[i]) : std::optional<int>(0);
    if (r && (!best || *r < *best)) {
      best = r;
      pick = i;
    }
  }
  if (!pick) return std::nullopt;
  next_ = *pick + 1;
  return cards_[*pick];
}

void DesktopInterstitial::show() {
  if (!loaded_.load() || !engine::SceneManager::exists() || !engine::SceneManager::instance().activeScene()) return;
  // Cleared before choosing, so the load is spent even when no card may be offered.
  loaded_ = false;
  const std::optional<Card> c = choose();
  if (!c) {
    engine::Log::info("adverts: no card has anything to offer now");
    return;
  }
  showInterstitial(engine::SceneManager::instance(), *c);
}

}  // namespace ads

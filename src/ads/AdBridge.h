#pragma once
// The advertising SDK as the game sees it: five operations and nothing else. The phone build
// puts the SDK's own bridge behind this interface (README.md in this folder); the desktop
// build has DesktopInterstitial, tests a scripted fake.
//
// Threads: the ready handler may be called on any thread, so a handler must only set an
// atomic flag. Every other operation is called on the main thread.
#include <functional>
#include <memory>
#include <string>

namespace ads {

class AdBridge {
 public:
  virtual ~AdBridge() = default;
  // Starts the SDK; a second call does nothing. The ready event follows some time later.
  virtual void initialise() = 0;
  // `handler` runs once when the SDK is ready (at once, when it already is).
  virtual void subscribeReady(std::function<void()> handler) = 0;
  // Starts loading one interstitial in the background.
  virtual void cache() = 0;
  // True when an interstitial is loaded and can be shown now.
  virtual bool isLoaded() = 0;
  // Shows the loaded interstitial full-screen; nothing when none is loaded.
  virtual void show() = 0;
};

// A bridge that never gets ready and never loads: adverts switched off.
class NoAds : public AdBridge {
 public:
  void initialise() override {}
  void subscribeReady(std::function<void()>) override {}
  void cache() override {}
  bool isLoaded() override { return false; }
  void show() override {}
};

// The bridge of this run and the advert-manager tag of the build: the ads subsystem's one
// documented singleton, set up by the runner before the first scene (NoAds until then).
class Advertising {
 public:
  static AdBridge& bridge();
  static void install(std::unique_ptr<AdBridge> bridge);  // nullptr: NoAds
  static const std::string& managerTag();
  static void setManagerTag(std::string tag);

 private:
  static std::unique_ptr<AdBridge>& slot();
  static std::string& tag();
};

}  // namespace ads

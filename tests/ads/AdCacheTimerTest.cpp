/*
 * Runs the advert timer inside a real engine against a fake SDK and checks when it looks for a
 * loaded advert and when it requests one. AdRig installs the fake, loads the start-up scene and
 * steps frames. The timing tests raise the SDK's ready event at a chosen moment, note Time::time()
 * as T and compare the recorded check times with it: the first check falls at T + 2, the following
 * ones 150 s apart. The last test calls AdsShow directly, with the fake's loaded flag set by hand.
 */
#include "ads/AdCacheTimer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "ads/AdBridge.h"
#include "ads/AdsShow.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "support/FakeAdBridge.h"

using namespace engine;
using testsupport::FakeAdBridge;

namespace {

constexpr double kDt = 0.25;  // exact in binary: the schedule's sums come out whole
constexpr int kPerSecond = 4;

// A start-up scene (its timer on a tagged object), a menu at build index 1 and a second menu.
struct AdRig {
  Engine e;
  // Borrowed: the constructor moves the fake into Advertising and keeps this pointer for use until
  // the destructor installs null.
  FakeAdBridge* sdk = nullptr;
  AdRig() {
    auto fake = std::make_unique<FakeAdBridge>();
    sdk = fake.get();
    ads::Advertising::install(std::move(fake));
    ads::Advertising::setManagerTag("AdManager");
    e.scenes().registerScene("Startup", [](Scene& s) {
      GameObject* o = s.createObject("AdManager");
      o->setTag("AdManager");
      o->addComponent<ads::AdCacheTimer>();
    });
    for (const char* name : {"Menu", "Other"})
      e.scenes().registerScene(name, [](Scene& s) { s.createObject("Button")->addComponent<ads::AdsShow>(); });
    e.scenes().setBuild({{"Startup", ""}, {"Menu", ""}, {"Other", ""}});
    std::string err;
    EXPECT_TRUE(e.scenes().loadSceneNow("Startup", err)) << err;
  }
  // This body runs before the engine member is destroyed, so the bridge is taken out while the
  // scenes and their timers still exist.
  ~AdRig() { ads::Advertising::install(nullptr); }
  void run(double seconds) {
    // Adding 0.5 before the cut to int rounds to the nearest whole frame: 0.5 s gives int(2.5) = 2
    // frames, 310 s gives 1240.
    for (int i = 0; i < int(seconds * kPerSecond + 0.5); ++i) e.frame(kDt);
  }
  std::string scene() { return e.scenes().activeScene()->name(); }
};

TEST(AdCacheTimer, StartUpKeepsTheTimerStartsTheSdkAndLoadsTheFirstMenu) {
  AdRig r;
  r.e.frame(kDt);
  EXPECT_EQ(r.scene(), "Menu");
  EXPECT_EQ(r.sdk->initialiseCalls, 1);
  EXPECT_EQ(r.sdk->subscribers(), 1);
  ASSERT_EQ(r.e.scenes().findGameObjectsWithTag("AdManager").size(), 1u);
  EXPECT_EQ(r.e.scenes().findWithTag("AdManager")->scene(), &r.e.scenes().persistentScene());
  r.run(600);
  EXPECT_TRUE(r.sdk->checks.empty()) << "no check before the SDK is ready";
  EXPECT_EQ(r.sdk->cacheCalls, 0);
}

TEST(AdCacheTimer, ChecksTwoSecondsAfterReadyThenEvery150) {
  AdRig r;
  r.run(10);
  r.sdk->raiseReady();
  const double T = Time::time();
  r.run(310);
  ASSERT_EQ(r.sdk->checks.size(), 3u);
  EXPECT_DOUBLE_EQ(r.sdk->checks[0], T + 2);
  EXPECT_DOUBLE_EQ(r.sdk->checks[1], T + 152);
  EXPECT_DOUBLE_EQ(r.sdk->checks[2], T + 302);
}

TEST(AdCacheTimer, RequestsOnlyWhenNothingIsLoadedAndLogsEachCheck) {
  AdRig r;
  r.sdk->loadOutcomes = {false, true};  // the first request fails, the second loads
  r.run(1);
  r.sdk->raiseReady();
  LogCapture log;
  // Counted from the ready event, the three runs from here end at 2, 152 and 302 s, each on the
  // frame of a check, so each run adds exactly one.
  r.run(2);
  EXPECT_EQ(r.sdk->cacheCalls, 1);
  EXPECT_EQ(log.count("Ad timer done: no interstitial loaded, requesting a new one"), 1);
  r.run(150);
  EXPECT_EQ(r.sdk->cacheCalls, 2) << "a failed load is retried at the next check";
  r.run(150);
  EXPECT_EQ(r.sdk->cacheCalls, 2) << "a loaded interstitial is not requested again";
  EXPECT_EQ(log.count("Ad timer done: the interstitial is loaded and ready to show"), 1);
}

TEST(AdCacheTimer, APauseHaltsTheCountdown) {
  AdRig r;
  r.run(1);
  r.sdk->raiseReady();
  r.run(1);
  Time::setTimeScale(0.0f);
  r.run(500);
  EXPECT_TRUE(r.sdk->checks.empty());
  // The scale is static state that outlives the test, so it goes back to 1 before the first ASSERT
  // that could leave the function.
  Time::setTimeScale(1.0f);
  const double resumed = Time::time();
  r.run(1);
  ASSERT_EQ(r.sdk->checks.size(), 1u);
  EXPECT_DOUBLE_EQ(r.sdk->checks[0], resumed + 1) << "the second before the pause still counts";
}

TEST(AdCacheTimer, SceneLoadsDoNotResetTheCountdown) {
  AdRig r;
  r.run(1);
  r.sdk->raiseReady();
  const double T = Time::time();
  r.run(1);
  r.e.scenes().loadScene("Other");
  r.run(0.5);
  r.e.scenes().loadScene("Menu");
  // 1 + 0.5 + 0.5 s make up the 2 s delay; a countdown begun anew by either load would not have
  // finished yet.
  r.run(0.5);
  ASSERT_EQ(r.sdk->checks.size(), 1u);
  EXPECT_DOUBLE_EQ(r.sdk->checks[0], T + 2);
  EXPECT_EQ(r.scene(), "Menu");
}

TEST(AdCacheTimer, ASecondStartUpObjectDestroysItselfAtTheEndOfTheFrame) {
  AdRig r;
  r.e.frame(kDt);
  GameObject* first = r.e.scenes().findWithTag("AdManager");
  r.sdk->raiseReady();
  const double T = Time::time();
  r.e.scenes().loadScene("Startup");  // the start-up scene once more: a second tagged object
  r.e.frame(kDt);                       // load at the end of this frame
  ASSERT_EQ(r.e.scenes().findGameObjectsWithTag("AdManager").size(), 2u);
  r.e.frame(kDt);  // its first frame: it sees two and goes at the end of the frame
  ASSERT_EQ(r.e.scenes().findGameObjectsWithTag("AdManager").size(), 1u);
  EXPECT_EQ(r.e.scenes().findWithTag("AdManager"), first);
  EXPECT_EQ(r.sdk->subscribers(), 2) << "its steps after the destroy still ran in that frame";
  r.run(3);
  EXPECT_EQ(r.scene(), "Menu");
  r.sdk->raiseReady();  // a late ready event reaches the destroyed timer's handler too
  r.run(1);
  ASSERT_EQ(r.sdk->checks.size(), 1u) << "only the surviving timer checks";
  EXPECT_DOUBLE_EQ(r.sdk->checks[0], T + 2);
}

TEST(AdCacheTimer, ReadyFromAnotherThreadIsSeenOnTheNextFrame) {
  AdRig r;
  r.run(1);
  r.sdk->raiseReadyFromAnotherThread();
  const double T = Time::time();
  r.run(2);  // the next frame already counts: the check lands exactly 2 s on
  ASSERT_EQ(r.sdk->checks.size(), 1u);
  EXPECT_DOUBLE_EQ(r.sdk->checks[0], T + 2);
}

TEST(AdCacheTimer, ReadyRaisedWhileFramesRunIsPickedUp) {
  AdRig r;
  std::atomic<bool> go{false};
  std::thread sdkThread([&] {
    while (!go.load()) std::this_thread::yield();
    r.sdk->raiseReady();
  });
  go = true;
  // The bound is 1000 s of game time. The join at frame 2000 makes sure that ready has been raised
  // by then and leaves 1999 frames, nearly 500 s, for the 2 s delay to run out.
  for (int i = 0; i < 4000 && r.sdk->checks.empty(); ++i) {
    r.e.frame(kDt);
    if (i == 2000) sdkThread.join();
  }
  // A check seen before frame 2000 leaves the loop with the thread unjoined, and destroying a
  // joinable std::thread ends the program.
  if (sdkThread.joinable()) sdkThread.join();
  EXPECT_FALSE(r.sdk->checks.empty());
}

TEST(AdsShow, ShowsOnlyWhatIsLoadedAndNeverRequests) {
  AdRig r;
  // No ready event is raised in this test, so the timer makes no request and cacheCalls counts
  // AdsShow alone.
  r.e.frame(kDt);
  auto* button = r.e.scenes().findObjectOfType<ads::AdsShow>();
  ASSERT_NE(button, nullptr);
  button->ShowAd();
  EXPECT_EQ(r.sdk->showCalls, 0);
  EXPECT_EQ(r.sdk->cacheCalls, 0) << "showing never asks for an advert";
  r.sdk->loaded = true;
  button->ShowAd();
  EXPECT_EQ(r.sdk->showCalls, 1);
  button->ShowAd();
  EXPECT_EQ(r.sdk->showCalls, 1) << "shown once; the next one comes from the timer";
  EXPECT_EQ(r.sdk->cacheCalls, 0);
}

}  // namespace

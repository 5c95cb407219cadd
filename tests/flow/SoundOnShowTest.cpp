// A sound that plays as its object comes into view: at once, or after its delay, and each time.
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "flow/SoundOnShow.h"

using namespace engine;

namespace {

// The step is a fiftieth of a second, so the tests' 0.2 s is 10 frames and 0.3 s is 15.
constexpr double kDt = 1.0 / 50;

struct ShowRig {
  Engine e;
  GameObject* panel = nullptr;
  LogCapture log;
  explicit ShowRig(float delay) {
    e.scenes().registerScene("S", [this, delay](Scene& s) {
      panel = s.createObject("Panel");
      // Hidden before the star is created under it, so loading the scene does not count as a
      // showing. Clip and speaker sit outside the panel and stay active when it is hidden.
      panel->setActive(false);
      auto* clip = s.createObject("Clips")->addComponent<AudioClip>();
      clip->clipName = "star";
      clip->length = 0.5f;
      GameObject* star = s.createObject("Star", panel);
      auto* sound = star->addComponent<flow::SoundOnShow>();
      sound->clip = clip;
      sound->source = s.createObject("Speaker")->addComponent<AudioSource>();
      sound->delay = delay;
    });
    std::string err;
    EXPECT_TRUE(e.scenes().loadSceneNow("S", err)) << err;
  }
  int played() const { return log.count("\"star\" started on /Speaker"); }
  void run(double seconds) {
    // Adding 0.5 before the cast rounds to the nearest frame, so a quotient that lands just under
    // 15 still gives 15.
    for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5); ++i) e.frame(kDt);
  }
};

TEST(SoundOnShow, PlaysEachTimeItsObjectIsShownAfterItsDelay) {
  const struct {
    float delay;
    double quietFor;  // [s] after showing, nothing yet
  } cases[] = {{0.0f, 0.0}, {0.3f, 0.2}};
  for (const auto& c : cases) {
    ShowRig r(c.delay);
    r.run(0.5);
    EXPECT_EQ(r.played(), 0) << "hidden: nothing";
    r.panel->setActive(true);
    // With no delay this runs zero frames, so showing the panel must start the sound by itself.
    r.run(c.quietFor);
    EXPECT_EQ(r.played(), c.delay > 0 ? 0 : 1) << c.delay;
    r.run(0.3);
    EXPECT_EQ(r.played(), 1) << c.delay;
    // No frame runs between hiding and showing, yet it counts as a new showing.
    r.panel->setActive(false);
    r.panel->setActive(true);
    r.run(0.5);
    EXPECT_EQ(r.played(), 2) << "shown again, heard again";
  }
}

TEST(SoundOnShow, HiddenAgainBeforeTheDelayItStaysQuiet) {
  ShowRig r(0.5f);
  r.panel->setActive(true);
  r.run(0.2);
  r.panel->setActive(false);
  // Long enough for the remaining 0.3 s of the delay to pass.
  r.run(1.0);
  EXPECT_EQ(r.played(), 0);
}

}  // namespace

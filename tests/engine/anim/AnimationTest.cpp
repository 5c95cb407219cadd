// Named clips on scaled time, and the IK pass of an Animator.
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// A door with a 1 s default clip and a 0.5 s one. The builder holds the constructor's argument by
// reference, so the scene may be loaded only while the constructor runs.
struct AnimScene {
  Engine engine;
  Animation* anim = nullptr;
  explicit AnimScene(bool loop = false) {
    engine.scenes().registerScene("A", [&](Scene& s) {
      anim = s.createObject("Door")->addComponent<Animation>();
      anim->clips = {{"Open", 1.0f}, {"Close", 0.5f}};
      anim->clip = "Open";
      anim->loop = loop;
    });
    std::string err;
    engine.scenes().loadSceneNow("A", err);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(0.1);
  }
};

TEST(Animation, DefaultAndNamedClipsStopAfterTheirLength) {
  struct Case {
    const char* clip;  // empty: the default clip
    int framesPlaying;  // of 0.1 s
  };
  // At 0.1 s a frame, "Open" still plays after 9 frames and has ended after 10; "Close" does so
  // after 4 and 5.
  for (const Case c : {Case{"", 10}, Case{"Close", 5}}) {
    SCOPED_TRACE(c.clip);
    AnimScene s;
    if (*c.clip) {
      ASSERT_TRUE(s.anim->play(c.clip));
    }
    else s.anim->play();
    s.frames(c.framesPlaying - 1);
    EXPECT_TRUE(s.anim->isPlaying());
    s.frames(1);
    EXPECT_FALSE(s.anim->isPlaying());
  }
}

TEST(Animation, FreezesWhilePausedAndLoopsWhenAsked) {
  AnimScene s(true);
  s.anim->play();
  Time::setTimeScale(0.0f);
  // Five seconds of real time, enough to loop five times if the clip ignored the time scale.
  s.frames(50);
  EXPECT_FLOAT_EQ(s.anim->time(), 0.0f);
  Time::setTimeScale(1.0f);
  // 2.5 s of a 1 s clip is two full rounds and a half, so the time reads 0.5.
  s.frames(25);
  EXPECT_TRUE(s.anim->isPlaying("Open"));
  EXPECT_NEAR(s.anim->time(), 0.5f, 1e-4f);
}

TEST(Animation, UnknownClipIsLoggedAndNothingPlays) {
  AnimScene s;
  // Has to exist before play() is called, since the message is logged during that call.
  LogCapture cap;
  EXPECT_FALSE(s.anim->play("Fly"));
  EXPECT_FALSE(s.anim->isPlaying());
  EXPECT_TRUE(cap.contains("/Door: Animation has no clip 'Fly'"));
  s.anim->play();
  s.anim->stop();
  EXPECT_FALSE(s.anim->isPlaying());
}

// Sets its goals from inside the IK callback and needs an Animator on the same object. The call
// count shows how many passes ran.
struct LookAtCaller : Component {
  int calls = 0;
  void onAnimatorIK(int layer) override {
    ++calls;
    auto* a = getComponent<Animator>();
    a->setLookAtWeight(1.0f);
    a->setLookAtPosition(Vec3(0, 1, 5));
    a->setIKPosition(AvatarIKGoal::RightHand, Vec3(1, 1, 0));
    a->setIKPositionWeight(AvatarIKGoal::RightHand, 0.5f);
    EXPECT_EQ(layer, 0);
  }
};

TEST(Animator, IKPassRunsOncePerFrameOnActiveObjectsOnly) {
  Engine e;
  GameObject* walker = nullptr;
  e.scenes().registerScene("A", [&](Scene& s) {
    walker = s.createObject("Walker");
    walker->addComponent<Animator>();
    walker->addComponent<LookAtCaller>();
  });
  std::string err;
  ASSERT_TRUE(e.scenes().loadSceneNow("A", err));
  for (int i = 0; i < 3; ++i) e.frame(1.0 / 60);
  auto* a = walker->getComponent<Animator>();
  EXPECT_EQ(walker->getComponent<LookAtCaller>()->calls, 3);
  // The goals set during the pass can still be read after the frame is over.
  EXPECT_EQ(a->lookAtPosition(), Vec3(0, 1, 5));
  EXPECT_FLOAT_EQ(a->getIKPositionWeight(AvatarIKGoal::RightHand), 0.5f);
  a->setBool("Walk", true);
  a->setFloat("Speed", 2.5f);
  EXPECT_TRUE(a->getBool("Walk"));
  // A parameter that was never set reads as false.
  EXPECT_FALSE(a->getBool("Run"));
  EXPECT_FLOAT_EQ(a->getFloat("Speed"), 2.5f);
  walker->setActive(false);
  // A fourth frame runs, but the count stays at 3 because the object is inactive.
  e.frame(1.0 / 60);
  EXPECT_EQ(walker->getComponent<LookAtCaller>()->calls, 3);
}

}  // namespace

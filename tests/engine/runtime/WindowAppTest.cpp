/*
 * Drives the window loop and the stored render settings from outside and judges them by what can
 * be seen afterwards. The GlTest cases load a small scene, feed input through a hook and step
 * frames by hand, then read the engine clock, the preference store, the disk or a click counter.
 * The two WindowedRun cases hand a whole Engine to runWindowed and go by its exit code and the
 * screenshot it leaves. A test that expects a file removes it before the run, so that finding it
 * later proves this run wrote it.
 */
#include "engine/runtime/WindowApp.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/GlTestSupport.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiTestScene.h"

using namespace engine;
using gltest::GlTest;

namespace {

std::string tempFile(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

TEST_F(GlTest, PlatformCaptureWritesTheFrameDrawnAfterTheRequest) {
  ASSERT_TRUE(load([](Scene& s) {
    s.createObject("Main")->addComponent<Camera>();
  }));
  const std::string f = tempFile("nextstop_capture_test.png");
  std::remove(f.c_str());
  EXPECT_TRUE(Platform::captureScreenshot(f));
  EXPECT_FALSE(std::filesystem::exists(f)) << "written at the end of the frame";
  frame();
  EXPECT_TRUE(std::filesystem::exists(f));
  std::remove(f.c_str());
}

// While the fast-forward key is held each frame runs four frames' game time; let go, one.
TEST_F(GlTest, TheFastForwardKeyRunsTheGameFourTimesAsFastWhileHeld) {
  ASSERT_TRUE(load([](Scene& s) { s.createObject("Main")->addComponent<Camera>(); }));
  bool held = false;
  // The hook holds `held` by reference, so the value set just before a frame is the one that frame
  // sees.
  app->setInputHook([&](Input& in) {
    if (held) in.pressKey(WindowApp::kFastForwardKey);
    else in.releaseKey(WindowApp::kFastForwardKey);
  });
  // Each frame is given 0.01 s, so the fast rate adds 4 * 0.01 = 0.04 s. A change of the key shows
  // one frame late: the first held step still adds 0.01, and the first released one still 0.04.
  struct Step {
    bool held;
    double gameTime;  // this frame's, [s]
  } steps[] = {{true, 0.01}, {true, 0.04}, {true, 0.04}, {false, 0.04}, {false, 0.01}};
  for (const Step& s : steps) {
    held = s.held;
    const double before = engine->time().unscaledTime;
    app->frame(0.01);
    EXPECT_NEAR(engine->time().unscaledTime - before, s.gameTime, 1e-9) << "held " << s.held;
  }
}

TEST(RenderPrefs, ScaleKeepsA60HzFrameFromTheMeasuredFullSizeFrame) {
  struct Case {
    double ms;
    float scale;
  };
  // A 60 Hz frame has about 16.7 ms, which still gets full size. If the cost follows the pixel
  // count, 28 ms at 0.75 comes to 28 * 0.5625 = 15.75 ms, which fits. The 200 ms case stops at 0.5
  // though that does not fit. The compare is exact, so these literals must match the ones
  // returned.
  const Case cases[] = {{8.0, 1.0f}, {16.7, 1.0f}, {20.0, 0.85f}, {28.0, 0.75f}, {40.0, 0.6f}, {200.0, 0.5f}};
  for (const Case& c : cases) EXPECT_EQ(RenderPrefs::scaleFor(c.ms), c.scale) << c.ms << " ms";
}

// A stored scale and quality are used as they are; without one, drawn 3D frames are timed
// and the chosen scale stored; reused (still) frames are not timed.
TEST_F(GlTest, RenderSettingsComeFromTheStoreOrAreMeasuredOnce) {
  GameObject* box = nullptr;
  ASSERT_TRUE(load([&](Scene& s) {
    s.createObject("Main")->addComponent<Camera>();
    box = s.createObject("Box");
    box->addComponent<MeshRenderer>();
    box->setPosition(Vec3(0, 0, 5));
  }));
  Prefs::setFloat(RenderPrefs::kScaleKey, 0.6f);
  Prefs::setInt(RenderPrefs::kQualityKey, 1);
  app->applyRenderPrefs(true);
  EXPECT_EQ(app->renderer().settings().renderScale, 0.6f);
  EXPECT_EQ(app->renderer().settings().quality, 1);

  Prefs::deleteKey(RenderPrefs::kScaleKey);
  app->applyRenderPrefs(true);
  for (int i = 0; i < 40; ++i) frame();
  EXPECT_FALSE(Prefs::hasKey(RenderPrefs::kScaleKey)) << "a still picture is not a measurement";
  // From i = 1 on the box stands somewhere new in each frame, so the picture cannot be reused and
  // there are drawn frames to time.
  for (int i = 0; i < 30; ++i) {
    box->setPosition(Vec3(0.01f * i, 0, 5));
    frame();
  }
  ASSERT_TRUE(Prefs::hasKey(RenderPrefs::kScaleKey));
  // The chosen scale depends on the machine, so the test asks that the stored value and the one in
  // use agree, not for a number.
  EXPECT_EQ(Prefs::getFloat(RenderPrefs::kScaleKey), app->renderer().settings().renderScale);
}

TEST_F(GlTest, ClickThroughTheWindowLoopCallsTheBindingOnce) {
  uitest::registerTypes();
  uitest::ClickCounter* counter = nullptr;
  ASSERT_TRUE(load([&](Scene& s) {
    counter = s.createObject("Target")->addComponent<uitest::ClickCounter>();
    uitest::button(s, uitest::canvas(s), "Play", Vec2(0.0f), counter);
  }));
  // The hook reads the loop's own counter: press in frame 0, release in frame 1. The two frames
  // after that would show a click delivered again.
  int step = 0;
  app->setInputHook([&](Input& in) {
    if (step == 0) in.pressPointer(Vec2(640, 360));
    if (step == 1) in.releasePointer(Vec2(640, 360));
  });
  for (step = 0; step < 4; ++step) frame();
  EXPECT_EQ(counter->hits, 1);
}

TEST(WindowedRun, MissingSceneShowsTheErrorScreenAndWritesTheScreenshot) {
  gltest::useOffscreenDriver();
  Engine e;
  WindowRunConfig c;
  c.window.hidden = true;
  c.window.width = 640;
  c.window.height = 360;
  c.scene = "NoSuchScene";
  c.seconds = 0.05;
  c.screenshot = tempFile("nextstop_error_screen.png");
  std::remove(c.screenshot.c_str());
  const int code = runWindowed(e, c);
  // Code 1 with no picture means there was no context to draw with. Code 1 with a picture goes on
  // and fails the check for 2, the code for a scene that did not load.
  if (code == 1 && !std::filesystem::exists(c.screenshot)) GTEST_SKIP() << "no OpenGL context";
  EXPECT_EQ(code, 2);
  EXPECT_TRUE(std::filesystem::exists(c.screenshot));
  std::remove(c.screenshot.c_str());
}

TEST(WindowedRun, RunsTheSceneForTheGivenSecondsThenQuits) {
  gltest::useOffscreenDriver();
  Engine e;
  e.scenes().registerScene("Start", [](Scene& s) {
    s.createObject("Main")->addComponent<Camera>();
    s.createObject("Box")->addComponent<MeshRenderer>();
  });
  e.scenes().setBuild({BuildScene{"Start", ""}});
  WindowRunConfig c;
  c.window.hidden = true;
  c.window.width = 320;
  c.window.height = 240;
  c.seconds = 0.1;
  c.screenshot = tempFile("nextstop_run_shot.png");
  std::remove(c.screenshot.c_str());
  const int code = runWindowed(e, c);
  if (code == 1) GTEST_SKIP() << "no OpenGL context";
  EXPECT_EQ(code, 0);
  ASSERT_NE(e.scenes().activeScene(), nullptr);
  EXPECT_EQ(e.scenes().activeScene()->name(), "Start") << "the first scene of the build";
  EXPECT_TRUE(std::filesystem::exists(c.screenshot));
  std::remove(c.screenshot.c_str());
}

}  // namespace

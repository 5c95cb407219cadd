/*
 * Runs four scene components on a real Engine in small scenes built by code, stepping the frames
 * by hand so that timing can be checked closely. A test registers a builder, loads the scene by
 * name, runs frames and then reads the objects, the log or the files written. Prefs, the time
 * scale and the platform hooks are set through static calls, outside the Engine object, so the
 * code that changes the time scale or the hooks also puts them back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Engine.h"
#include "flow/TakeScreenshot.h"
#include "flow/Terrian.h"
#include "flow/UiAnimation.h"
#include "flow/enableComponent.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr double kDt = 0.01;  // [s]; a step resumes in the first frame due, so each one may slip by a frame

// The builder lambda keeps this, so a rig must stay where it was made. Loading scene "R" fills
// items, and a second load would append to them. The panel starts inactive so that no reveal runs
// before a test shows it, when uiObjects is already set.
struct RevealRig {
  Engine e;
  GameObject* panel = nullptr;
  flow::UiAnimation* anim = nullptr;
  std::vector<GameObject*> items;
  double t = 0;  // [s] of frames run

  explicit RevealRig(int count) {
    e.scenes().registerScene("R", [this, count](Scene& s) {
      panel = s.createObject("Panel");
      panel->setActive(false);
      for (int i = 0; i < count; ++i) items.push_back(s.createObject("Item" + std::to_string(i), panel));
      anim = panel->addComponent<flow::UiAnimation>();
      anim->uiObjects = items;
    });
    std::string err;
    EXPECT_TRUE(e.scenes().loadSceneNow("R", err)) << err;
  }
  void until(double when) {
    // The argument is a point on the rig's own clock, not a duration; one already passed runs no
    // frame. The tolerance absorbs the rounding of repeated sums of 0.01, which could otherwise
    // add a frame too many.
    while (t < when - 1e-9) {
      e.frame(kDt);
      t += kDt;
    }
  }
  int shown() const {
    int n = 0;
    for (GameObject* o : items) n += o->activeSelf() ? 1 : 0;
    return n;
  }
  std::string pattern() const {
    std::string p;
    for (GameObject* o : items) p += o->activeSelf() ? '#' : '.';
    return p;
  }
};

TEST(UiAnimation, RevealsOneObjectEveryThreeTenthsAfterItIsShown) {
  RevealRig r(3);
  r.panel->setActive(true);
  EXPECT_EQ(r.pattern(), "...") << "all hidden at once";
  // One check falls just before the first step at 0.3, the others 0.05 s after the steps at 0.3,
  // 0.6 and 0.9. Even if each step slips by a frame, the third comes by 0.93, still ahead of the
  // check at 0.95.
  r.until(0.25);
  EXPECT_EQ(r.pattern(), "...");
  r.until(0.35);
  EXPECT_EQ(r.pattern(), "#..");
  r.until(0.65);
  EXPECT_EQ(r.pattern(), "##.");
  r.until(0.95);
  EXPECT_EQ(r.pattern(), "###");
  r.panel->setActive(false);
  r.panel->setActive(true);
  EXPECT_EQ(r.pattern(), "...") << "every showing starts over";
}

struct RevealFramesCase {
  const char* name;
  double dt;  // [s]
  // Frame numbers count from 1, and the length of the list sets how many objects the rig gets. 0.3
  // s is 18 frames of 1/60 s, or 6 of 0.05 s.
  std::vector<int> frames;
};

class RevealFrames : public ::testing::TestWithParam<RevealFramesCase> {};

// Shown at clock 0: object k appears on the first frame whose clock reads 0.3 x k.
TEST_P(RevealFrames, EachObjectOnTheFrameOfItsThreeTenths) {
  const RevealFramesCase& c = GetParam();
  RevealRig r(static_cast<int>(c.frames.size()));
  r.panel->setActive(true);
  std::vector<int> seen;
  // The limit of 200 lets a reveal that stalls fail the comparison instead of looping forever; the
  // slowest case needs 72. Two objects appearing in one frame would record that frame twice.
  for (int frame = 1; frame <= 200 && seen.size() < c.frames.size(); ++frame) {
    r.e.frame(c.dt);
    while (static_cast<int>(seen.size()) < r.shown()) seen.push_back(frame);
  }
  EXPECT_EQ(seen, c.frames);
}

INSTANTIATE_TEST_SUITE_P(UiAnimation, RevealFrames,
                         ::testing::Values(RevealFramesCase{"At60", 1.0 / 60, {18, 36, 54, 72}},
                                           RevealFramesCase{"At20", 0.05, {6, 12, 18, 24}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UiAnimation, AnEmptyListHidesAndRevealsNothing) {
  RevealRig r(0);
  LogCapture log;
  r.panel->setActive(true);
  r.until(2);
  r.anim->play();
  r.anim->playOnce();
  r.until(3);
  // front() is reached only when the check fails, so it is not called on an empty list.
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

TEST(UiAnimation, PlayInTheMiddleHidesAllAndStartsOver) {
  RevealRig r(3);
  r.panel->setActive(true);
  r.until(0.45);
  ASSERT_EQ(r.pattern(), "#..");
  r.anim->play();
  EXPECT_EQ(r.pattern(), "...");
  // The cancelled reveal had its next step due at 0.6 and the new one has its first at 0.75, so
  // 0.7 tells them apart. The new steps then fall at 0.75, 1.05 and 1.35, before the last check at
  // 1.4.
  r.until(0.7);
  EXPECT_EQ(r.pattern(), "...") << "the cancelled reveal shows nothing more";
  r.until(0.8);
  EXPECT_EQ(r.pattern(), "#..");
  r.until(1.4);
  EXPECT_EQ(r.pattern(), "###");
}

TEST(UiAnimation, PlayOnceInTheMiddleRunsASecondRevealOverTheSameCounter) {
  RevealRig r(3);
  r.panel->setActive(true);
  r.until(0.45);
  ASSERT_EQ(r.pattern(), "#..");
  // Unlike play(), this leaves the running reveal alive. The first still steps at 0.6 and 0.9, the
  // second at 0.75 and 1.05, and each step shows the next object of the shared counter, so the
  // third object appears at 0.9.
  r.anim->playOnce();
  EXPECT_EQ(r.pattern(), "...");
  r.until(0.65);  // the first reveal's next step, on the reset counter
  EXPECT_EQ(r.pattern(), "#..");
  r.until(0.8);  // the second reveal's first step
  EXPECT_EQ(r.pattern(), "##.");
  r.until(0.95);
  EXPECT_EQ(r.pattern(), "###") << "done 0.45 s sooner than one reveal would be";
  LogCapture log;
  r.until(2);  // the step left over finds the counter at the end: nothing, no fault
  EXPECT_EQ(r.pattern(), "###");
  EXPECT_TRUE(log.lines().empty());
}

TEST(UiAnimation, ARevealHaltsAtTimeScaleZeroAndEndsWhenHidden) {
  RevealRig r(3);
  r.panel->setActive(true);
  r.until(0.35);
  ASSERT_EQ(r.pattern(), "#..");
  // The rig's clock keeps counting frames while scaled time stands still. The next step was due at
  // 0.6, so at 0.35 about 0.25 s of the wait remains; resumed at 5, it ends near 5.25.
  Time::setTimeScale(0.0f);
  r.until(5);
  EXPECT_EQ(r.pattern(), "#..");
  Time::setTimeScale(1.0f);
  r.until(5.3);
  EXPECT_EQ(r.pattern(), "##.") << "the wait goes on where it stopped";
  r.panel->setActive(false);
  // Showing the panel again clears the objects and starts a new reveal, and hiding it at once must
  // end that reveal before its first step.
  r.panel->setActive(true);
  r.panel->setActive(false);
  r.until(7);
  EXPECT_EQ(r.pattern(), "...") << "hidden while inactive: no step ran";
}

TEST(Terrian, PicksEachOfItsSkiesAndLeavesTheSceneAloneWithNone) {
  const std::vector<std::string> skies{"day", "dusk", "overcast"};
  std::set<std::string> seen;
  // Fixed seeds make the run repeatable, and 40 of them give each of the three skies ample chance
  // to turn up. "night" is not in the list, so a sky left unchanged fails the search below.
  for (std::uint32_t start = 0; start < 40; ++start) {
    Engine e;
    e.random().reseed(start);
    e.scenes().registerScene("T", [&](Scene& s) {
      s.skybox = "night";
      auto* t = s.createObject("Sky")->addComponent<flow::Terrian>();
      t->skybox = skies;
    });
    std::string err;
    ASSERT_TRUE(e.scenes().loadSceneNow("T", err)) << err;
    e.frame(kDt);
    const std::string& sky = e.scenes().activeScene()->skybox;
    EXPECT_NE(std::find(skies.begin(), skies.end(), sky), skies.end()) << sky;
    seen.insert(sky);
  }
  EXPECT_EQ(seen.size(), 3u);

  Engine e;
  e.scenes().registerScene("N", [](Scene& s) {
    s.skybox = "night";
    s.createObject("Sky")->addComponent<flow::Terrian>();
  });
  std::string err;
  // Capturing starts before the load, so the message counts whether it comes from the load or from
  // the first frame.
  LogCapture log;
  ASSERT_TRUE(e.scenes().loadSceneNow("N", err)) << err;
  e.frame(kDt);
  EXPECT_EQ(e.scenes().activeScene()->skybox, "night");
  EXPECT_EQ(log.count("Terrian.skybox: holds no sky"), 1);
}

TEST(enableComponent, ShowsItsPropOnlyInItsLevels) {
  for (int level = 0; level <= 21; ++level) {
    SCOPED_TRACE(level);
    Engine e;
    Prefs::setInt("Level", level);
    GameObject* prop = nullptr;
    GameObject* sibling = nullptr;
    e.scenes().registerScene("P", [&](Scene& s) {
      GameObject* holder = s.createObject("Props");
      GameObject* group = s.createObject("Group", holder);
      // The order of creation matters: the prop has to be the second child of the holder's first
      // child, and the first one must stay as it was.
      sibling = s.createObject("Always", group);
      prop = s.createObject("Prop", group);
      // Alternating the start state tests both directions: levels 3 and 5 must switch the prop on,
      // 8 and 10 must keep it on, and the other even levels must switch it off.
      prop->setActive(level % 2 == 0);  // level 4 has it active in the scene
      holder->addComponent<flow::enableComponent>()->levels = {3, 5, 8, 10};
    });
    std::string err;
    ASSERT_TRUE(e.scenes().loadSceneNow("P", err)) << err;
    e.frame(kDt);
    const bool want = level == 3 || level == 5 || level == 8 || level == 10;
    EXPECT_EQ(prop->activeSelf(), want);
    EXPECT_TRUE(sibling->activeSelf());
  }
}

TEST(enableComponent, AShortChildLayoutIsAFaultOfTheScene) {
  Engine e;
  e.scenes().registerScene("P", [](Scene& s) {
    GameObject* holder = s.createObject("Props");
    // The group gets a single child, one short of the layout needed. The load must still succeed
    // and the fault be logged once.
    s.createObject("Only", s.createObject("Group", holder));
    holder->addComponent<flow::enableComponent>();
  });
  std::string err;
  LogCapture log;
  ASSERT_TRUE(e.scenes().loadSceneNow("P", err)) << err;
  e.frame(kDt);
  EXPECT_EQ(log.count("enableComponent.children: needs a first child with at least two children"), 1);
}

struct ShotRig : ::testing::Test {
  // The process id keeps test programs running side by side out of each other's folder.
  fs::path dir = fs::temp_directory_path() / ("nextstop_shots_" + std::to_string(::getpid()));
  Engine e;
  std::vector<std::string> written;
  bool pressF9 = false;

  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "screenshot1.png") << "an earlier one";
    Platform::setCaptureFolder(dir.string());
    Platform::Hooks h;
    // Stands in for the real capture. It has to create the file as well as note its name, since
    // the file on disk is what makes the next search skip that number.
    h.capture = [this](const std::string& file) {
      written.push_back(fs::path(file).filename().string());
      std::ofstream(file) << "png";
      return true;
    };
    Platform::setHooks(h);
    e.setInputSource([this] {
      if (pressF9) e.input().pressKey(Key::F9);
      else e.input().releaseKey(Key::F9);
    });
    e.scenes().registerScene("S", [](Scene& s) { s.createObject("Shots")->addComponent<flow::TakeScreenshot>(); });
    std::string err;
    ASSERT_TRUE(e.scenes().loadSceneNow("S", err)) << err;
  }
  void TearDown() override {
    // The capture hook holds a pointer to this fixture, so it must be gone before the fixture is
    // destroyed.
    Platform::clearHooks();
    Platform::setCaptureFolder("");
    fs::remove_all(dir);
  }
  void tap() {
    pressF9 = true;
    e.frame(kDt);
    e.frame(kDt);  // held: no second file
    pressF9 = false;
    // A frame with the key up is needed, or the next tap would look like the same long press.
    e.frame(kDt);
  }
};

TEST_F(ShotRig, F9SkipsExistingFilesAndNeverOverwrites) {
  tap();
  tap();
  EXPECT_EQ(written, (std::vector<std::string>{"screenshot2.png", "screenshot3.png"}));
  std::string first;
  std::getline(std::ifstream(dir / "screenshot1.png"), first);
  EXPECT_EQ(first, "an earlier one");
  std::string err;
  ASSERT_TRUE(e.scenes().loadSceneNow("S", err)) << err;  // a new scene counts from 1 again
  tap();
  EXPECT_EQ(written.back(), "screenshot4.png");
}

}  // namespace

// The player's whole road with one device alone, from a fresh store: the start-up scene,
// "Home", a mode, a train, level 1 with its first-run tutorial, the drive (the autopilot,
// switched on by its key or pad button), the result, and back to "Home". Every screen must
// open on a focused default, every dialog must take the focus and keep it, and Return / A
// and Escape / B must work on each.
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "drivers/Autopilot.h"

using namespace engine;

namespace {

const std::string kAssets = std::string(NEXTSTOP_ASSETS_DIR);
// The autopilot brakes early enough at this rate; the physics steps stay at 0.02 s anyway.
constexpr double kDt = 1.0 / 30;

enum class Move { Confirm, Back, Left, Down, Autopilot };

struct Device {
  const char* name;
  std::function<void(Input&, Move, bool)> apply;  // press (true) or release (false)
};
void PrintTo(const Device& d, std::ostream* os) { *os << d.name; }

void keys(Input& in, Move m, bool press) {
  const Key k = m == Move::Confirm ? Key::Return
                : m == Move::Back  ? Key::Escape
                : m == Move::Left  ? Key::Left
                : m == Move::Down  ? Key::Down
                                   : Key::P;
  press ? in.pressKey(k) : in.releaseKey(k);
}

void pad(Input& in, Move m, bool press) {
  in.setPadConnected(true);
  const PadButton b = m == Move::Confirm ? PadButton::A
                      : m == Move::Back  ? PadButton::B
                      : m == Move::Left  ? PadButton::DpadLeft
                      : m == Move::Down  ? PadButton::DpadDown
                                         : PadButton::LeftShoulder;
  press ? in.pressPad(b) : in.releasePad(b);
}

class Journey : public ::testing::TestWithParam<Device> {
 protected:
  Engine e;
  std::function<void(Input&)> feed;

  void SetUp() override {
    std::string err;
    ASSERT_TRUE(installSceneFiles(e.scenes(), kAssets, err)) << err;
    e.setInputSource([this] {
      if (feed) feed(e.input());
      feed = nullptr;
    });
  }
  std::string scene() { return e.scenes().activeScene() ? e.scenes().activeScene()->name() : ""; }
  void frames(int n) {
    for (int i = 0; i < n; ++i) e.frame(kDt);
  }
  // Runs until `name` is the scene (and a few frames more, for its first frames), or fails.
  void until(const std::string& name, double seconds) {
    for (long f = 0; f < static_cast<long>(seconds / kDt) && scene() != name; ++f) e.frame(kDt);
    ASSERT_EQ(scene(), name);
    frames(10);
  }
  void tap(Move m) {
    const Device& d = GetParam();
    feed = [&d, m](Input& in) { d.apply(in, m, true); };
    e.frame(kDt);
    feed = [&d, m](Input& in) { d.apply(in, m, false); };
    e.frame(kDt);
    frames(2);
  }
  Button* focused() { return e.events().focusedButton(); }
  std::string focusedId() {
    Button* b = focused();
    return b ? b->gameObject().name() : "nothing";
  }
  bool shows(const char* path) {
    GameObject* o = e.scenes().findByPath(path);
    return o && o->activeInHierarchy();
  }
};

TEST_P(Journey, FromAFreshStoreToTheEndOfLevelOneAndBackHome) {
  e.scenes().loadScene(0);
  frames(1);
  ASSERT_NO_FATAL_FAILURE(until("Home", 10));
  EXPECT_EQ(focusedId(), "PlayButton") << "Home opens on PLAY";
  tap(Move::Confirm);
  ASSERT_NO_FATAL_FAILURE(until("ModeSelection", 5));
  EXPECT_EQ(focusedId(), "Mode0Button");
  tap(Move::Confirm);
  ASSERT_NO_FATAL_FAILURE(until("TrainSelection", 5));
  EXPECT_EQ(focusedId(), "PlayButton");
  tap(Move::Confirm);
  ASSERT_NO_FATAL_FAILURE(until("LevelSelection", 5));
  EXPECT_EQ(focusedId(), "Level1Button");
  tap(Move::Confirm);
  ASSERT_NO_FATAL_FAILURE(until("GamePlay", 5));

  // The first level start ever: the tutorial, modal, on its OK.
  ASSERT_TRUE(shows("#dlg_tutorial"));
  EXPECT_EQ(focusedId(), "CancelButton") << "the tutorial's OK";
  tap(Move::Down);
  tap(Move::Left);
  EXPECT_EQ(focusedId(), "CancelButton") << "the focus stays in the dialog";
  EXPECT_FALSE(shows("#dlg_pause")) << "nothing behind the dialog answered";
  tap(Move::Confirm);
  ASSERT_TRUE(shows("#dlg_objective"));
  EXPECT_EQ(focusedId(), "OkButton");
  tap(Move::Back);  // Escape / B close it as OK does
  EXPECT_FALSE(shows("#dlg_objective"));
  EXPECT_TRUE(shows("#ui_main"));

  tap(Move::Autopilot);
  auto* pilot = e.scenes().findObjectOfType<drivers::Autopilot>();
  ASSERT_NE(pilot, nullptr);
  EXPECT_TRUE(pilot->engaged);
  EXPECT_TRUE(shows("#ui_autopilot_badge"));
  const double driveStart = Time::unscaledTime();
  ASSERT_NO_FATAL_FAILURE(until("LevelEnd", 300));
  std::cout << "[ drive    ] " << GetParam().name << ": " << Time::unscaledTime() - driveStart << " s to the result\n";
  EXPECT_EQ(Prefs::getString("LevelEnd"), "complete");
  EXPECT_EQ(Prefs::getInt("unlocking_p_pref", 0), 2) << "level 2 opened";

  // The first result asks for a rating: modal, on NOT NOW.
  ASSERT_TRUE(shows("#ratedialog"));
  EXPECT_EQ(focusedId(), "NoButton");
  tap(Move::Confirm);
  EXPECT_FALSE(shows("#ratedialog"));
  EXPECT_EQ(focusedId(), "NextButton") << "after a success the panel opens on NEXT";
  tap(Move::Left);
  tap(Move::Left);
  EXPECT_EQ(focusedId(), "HomeButton");
  tap(Move::Confirm);
  ASSERT_NO_FATAL_FAILURE(until("Home", 5));
  EXPECT_EQ(focusedId(), "PlayButton");
}

INSTANTIATE_TEST_SUITE_P(OneDevice, Journey,
                         ::testing::Values(Device{"KeysOnly", keys}, Device{"PadOnly", pad}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// The Controls section on a small screen of its own (a canvas, the section's page and a
// "back" handler), driven only by keys or only by the pad, as a player would.
#include <gtest/gtest.h>

#include <functional>

#include "ControlsPanel.h"
#include "SceneJson.h"
#include "Widgets.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Bindings.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "menus/ControlsPanel.h"

using namespace engine;
using B = engine::InputBinding;

namespace {

// Assembles the scene as JSON text for loadSceneJsonInto. The prefix "t" given to
// addControlsSection starts the ids the tests look up, such as t_controls_row_Brake. The "back"
// object stands beside the canvas, not under the page, so it stays active when a test switches the
// page off.
std::string controlsScreen() {
  using namespace levelgen;
  Obj canvas = ui::canvas("canvas", "Canvas", 10);
  Obj page = ui::widget("page", "Page", ui::centred({0, 0}, {968, 344}));
  addControlsSection(page, "t");
  canvas.child(std::move(page));
  // What "back" does on the screen: a sound, so a test sees a stray Escape or B.
  Json clip = component("AudioClip");
  // A minute of sound is 3600 frames of 1/60 s, far more than a test steps through, so
  // backPressed() can still see a press many taps later.
  clip["length"] = 60.0;
  Json source = component("AudioSource");
  source["clip"] = ref("back", "AudioClip");
  Json cancel = component("CancelHandler");
  cancel["onCancel"] = Json::array({binding("back", "AudioSource", "play")});
  Obj back("back", "Back");
  back.add(std::move(clip)).add(std::move(source)).add(std::move(cancel));
  Json doc;
  doc["objects"] = Json::array({canvas.json(), back.json()});
  return doc.dump();
}

// Loads the screen into a fresh engine for each test. Input goes in through tap and axis, and
// results are read from labels, focus, bindings and Prefs.
class ControlsPanelTest : public ::testing::Test {
 protected:
  Engine e;
  LogCapture log;

  void SetUp() override {
    const std::string text = controlsScreen();
    // The builder keeps its own copy of the text, so it does not depend on this function's local.
    e.scenes().registerScene("Controls", [text](Scene& s) {
      // Each fault in the generated scene becomes a test failure of its own, with the loader's
      // line as the message.
      for (const SceneFault& f : loadSceneJsonInto(s, text, "controls")) ADD_FAILURE() << f.line();
    });
    std::string err;
    ASSERT_TRUE(e.scenes().loadSceneNow("Controls", err)) << err;
    step(2);
  }

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) e.frame(1.0 / 60);
  }
  // A press in one frame, released in the next, as the script player does.
  void tap(Key k) {
    // The source holds k by reference, so it must be cleared before the function returns. Press
    // and release each get a frame of their own, which makes a second tap of the same key a new
    // press.
    e.setInputSource([&] { e.input().pressKey(k); });
    step();
    e.setInputSource([&] { e.input().releaseKey(k); });
    step();
    e.setInputSource(nullptr);
  }
  void tap(PadButton b) {
    e.setInputSource([&] {
      e.input().setPadConnected(true);
      e.input().pressPad(b);
    });
    step();
    e.setInputSource([&] { e.input().releasePad(b); });
    step();
    e.setInputSource(nullptr);
  }
  // Sets an axis and steps two frames, the second without a source. Nothing here moves the axis
  // back: after axis(RightTrigger, 0.9) a test that needs the trigger at rest must send 0 itself.
  void axis(PadAxis a, float v) {
    e.setInputSource([&] {
      e.input().setPadConnected(true);
      e.input().setPadAxis(a, v);
    });
    step();
    e.setInputSource(nullptr);
    step();
  }

  GameObject* obj(const std::string& id) { return e.scenes().findByPath("#" + id); }
  // An id that is not in the scene counts as not shown, just like an inactive object.
  bool shown(const std::string& id) { return obj(id) && obj(id)->activeInHierarchy(); }
  // The id must exist and carry a Text; neither is checked.
  std::string text(const std::string& id) { return obj(id)->getComponent<Text>()->text; }
  std::string focused() {
    Button* b = e.events().focusedButton();
    return b ? b->gameObject().fileId() : "";
  }
  // Stays true once "back" has fired, as the clip plays on, so a test has to make its "not
  // pressed" checks before the press that should get through.
  bool backPressed() { return obj("back")->getComponent<AudioSource>()->isPlaying(); }
  const std::vector<B>& bound(Action a) { return e.bindings().bindings(a); }

  // Moves the focus to the row of `action` with the menu keys (or the d-pad): rows go down
  // each column, the first eight on the left.
  void focusRow(const std::string& action, const std::function<void()>& up, const std::function<void()>& down,
                const std::function<void()>& right, const std::function<void()>& left) {
    const std::string want = "t_controls_row_" + action;
    // The focus is read again after each press, so a sideways move may land on any row of the
    // other column and is then corrected up or down. With two columns of eight, the way takes
    // about nine presses at most (one to focus, one across, seven along); the limit of 20 ends the
    // loop if the focus gets stuck.
    for (int i = 0; i < 20 && focused() != want; ++i) {
      const int at = rowIndex(focused()), target = rowIndex(want);
      if (at < 0) down();  // the first press only focuses
      else if (at / 8 < target / 8) right();
      else if (at / 8 > target / 8) left();
      else if (at < target) down();
      else up();
    }
    // A failed ASSERT leaves this helper only; the calling test runs on with the failure recorded.
    ASSERT_EQ(focused(), want);
  }
  // Place of a row in the section, or -1 for an empty id or a widget that is no row. Index / 8 is
  // the column: Brake is 3, on the left, and MenuUp is 10, the third row on the right.
  static int rowIndex(const std::string& id) {
    if (id.rfind("t_controls_row_", 0) != 0) return -1;
    // Must match the order in which the section lays out its rows, or focusRow steers the wrong
    // way.
    static const char* order[] = {"ThrottleUp", "ThrottleDown", "Throttle", "Brake", "Horn", "Camera", "Pause",
                                  "OpenDoors", "Autopilot", "Screenshot", "MenuUp", "MenuDown", "MenuLeft",
                                  "MenuRight", "MenuConfirm", "MenuBack"};
    const std::string name = id.substr(std::string("t_controls_row_").size());
    for (int k = 0; k < 16; ++k)
      if (name == order[k]) return k;
    return -1;
  }
  void focusRowByKeys(const std::string& action) {
    focusRow(action, [&] { tap(Key::Up); }, [&] { tap(Key::Down); }, [&] { tap(Key::Right); },
                                    [&] { tap(Key::Left); });
  }
  void focusRowByPad(const std::string& action) {
    focusRow(action, [&] { tap(PadButton::DpadUp); }, [&] { tap(PadButton::DpadDown); },
                                    [&] { tap(PadButton::DpadRight); }, [&] { tap(PadButton::DpadLeft); });
  }
};

// Bindings of one device are joined with a comma, buttons and axes alike, and "-" stands for none.
TEST_F(ControlsPanelTest, RowsShowTheBindings) {
  EXPECT_EQ(text("t_controls_keys_Brake"), "Space");
  EXPECT_EQ(text("t_controls_pad_Brake"), "B");
  EXPECT_EQ(text("t_controls_keys_ThrottleUp"), "Up, W");
  EXPECT_EQ(text("t_controls_pad_ThrottleUp"), "D-pad up, RT");
  EXPECT_EQ(text("t_controls_keys_Throttle"), "-");
  EXPECT_EQ(text("t_controls_pad_Throttle"), "-");
  EXPECT_EQ(text("t_controls_deadzone_text"), "15 %");
  EXPECT_FALSE(shown("t_controls_dialog"));
}

// Key B and the pad's B are separate bindings, so the horn can take the key although the brake has
// the pad button by default.
TEST_F(ControlsPanelTest, KeyboardOnlyRebindBrakeToBThroughTheConflictAndSwap) {
  // B is the horn's first: then the brake asks for it.
  focusRowByKeys("Horn");
  tap(Key::Return);
  EXPECT_TRUE(shown("t_controls_prompt"));
  EXPECT_EQ(text("t_controls_prompt_text"), "Press a key or button for Horn\nEscape or the pad's Back cancels");
  tap(Key::B);
  EXPECT_FALSE(shown("t_controls_dialog")) << "B was free: taken at once";
  EXPECT_EQ(text("t_controls_keys_Horn"), "B");
  EXPECT_EQ(focused(), "t_controls_row_Horn") << "the focus goes back to the row";

  focusRowByKeys("Brake");
  tap(Key::Return);
  tap(Key::B);
  ASSERT_TRUE(shown("t_controls_conflict"));
  EXPECT_EQ(text("t_controls_conflict_text"), "B: Already used by Horn");
  EXPECT_EQ(bound(Action::Brake), (std::vector<B>{B::ofKey(Key::Space), B::ofPad(PadButton::B)})) << "nothing yet";
  EXPECT_EQ(focused(), "t_controls_swap");
  tap(Key::Return);
  EXPECT_FALSE(shown("t_controls_dialog"));
  EXPECT_EQ(text("t_controls_keys_Brake"), "B");
  EXPECT_EQ(text("t_controls_keys_Horn"), "Space");
  // The new key stands at the end of the list and the pad's half is kept: Key:Space, Pad:B has
  // become Pad:B, Key:B.
  EXPECT_EQ(Prefs::getString("Bind.Brake"), "Pad:B|Key:B");
  EXPECT_EQ(Prefs::getString("Bind.Horn"), "Pad:X|Key:Space");
  EXPECT_FALSE(backPressed());
}

TEST_F(ControlsPanelTest, GamepadOnlyRebindBrakeToBThroughTheConflictAndSwap) {
  // The pad's B is the brake's own: move it away to X (the horn's) and back.
  focusRowByPad("Brake");
  tap(PadButton::A);
  tap(PadButton::X);
  ASSERT_TRUE(shown("t_controls_conflict"));
  EXPECT_EQ(text("t_controls_conflict_text"), "X: Already used by Horn");
  tap(PadButton::A);
  EXPECT_EQ(text("t_controls_pad_Brake"), "X");
  EXPECT_EQ(text("t_controls_pad_Horn"), "B");

  tap(PadButton::A);  // the focus is back on the brake's row
  tap(PadButton::B);
  EXPECT_FALSE(backPressed()) << "B during the wait is the new binding, not \"back\"";
  ASSERT_TRUE(shown("t_controls_conflict"));
  EXPECT_EQ(text("t_controls_conflict_text"), "B: Already used by Horn");
  tap(PadButton::A);
  EXPECT_EQ(text("t_controls_pad_Brake"), "B");
  EXPECT_EQ(text("t_controls_pad_Horn"), "X");
  // After two swaps the brake holds its default bindings again, in the default order, and they are
  // stored all the same.
  EXPECT_EQ(Prefs::getString("Bind.Brake"), "Key:Space|Pad:B");
  EXPECT_FALSE(backPressed());
}

TEST_F(ControlsPanelTest, CancelLeavesBothAsTheyWere) {
  focusRowByKeys("Brake");
  tap(Key::Return);
  tap(Key::H);
  ASSERT_TRUE(shown("t_controls_conflict"));
  tap(Key::Escape);  // the conflict box's own cancel
  EXPECT_FALSE(shown("t_controls_dialog"));
  EXPECT_FALSE(backPressed()) << "Escape closed the box, not the screen";
  EXPECT_EQ(bound(Action::Brake), ActionMap::defaults(Action::Brake));
  EXPECT_EQ(bound(Action::Horn), ActionMap::defaults(Action::Horn));
  // Not even the defaults may be written: a cancelled conflict leaves no stored entry.
  EXPECT_FALSE(Prefs::hasKey("Bind.Brake"));

  // Pad: d-pad over to Cancel and A.
  focusRowByPad("Brake");
  tap(PadButton::A);
  // Y belongs to the camera, which is why its bindings are the ones compared below.
  tap(PadButton::Y);
  ASSERT_TRUE(shown("t_controls_conflict"));
  tap(PadButton::DpadRight);
  EXPECT_EQ(focused(), "t_controls_conflict_cancel");
  tap(PadButton::A);
  EXPECT_FALSE(shown("t_controls_dialog"));
  EXPECT_EQ(bound(Action::Camera), ActionMap::defaults(Action::Camera));
}

TEST_F(ControlsPanelTest, EscapeWhileWaitingCancelsAndGoesNowhere) {
  focusRowByKeys("Brake");
  tap(Key::Return);
  tap(Key::Escape);
  EXPECT_FALSE(shown("t_controls_dialog"));
  EXPECT_FALSE(backPressed());
  EXPECT_EQ(bound(Action::Brake), ActionMap::defaults(Action::Brake));
  tap(Key::Escape);
  EXPECT_TRUE(backPressed()) << "once the wait is over Escape is back again";
}

// A player with only a pad leaves the wait with Back, the rebinding untouched; B, still the
// pad's "back" in the menus, works again after.
TEST_F(ControlsPanelTest, PadBackWhileWaitingCancelsAndGoesNowhere) {
  // The two rows wait for different input, Brake for a key or button and Throttle for an axis, and
  // Back has to end both waits.
  for (const char* action : {"Brake", "Throttle"}) {
    SCOPED_TRACE(action);
    Action a;
    ASSERT_TRUE(actionFromName(action, a));
    focusRowByPad(action);
    tap(PadButton::A);
    ASSERT_TRUE(shown("t_controls_prompt"));
    tap(PadButton::Back);
    EXPECT_FALSE(shown("t_controls_dialog"));
    EXPECT_FALSE(backPressed());
    EXPECT_EQ(bound(a), ActionMap::defaults(a));
    EXPECT_EQ(focused(), std::string("t_controls_row_") + action) << "back on the row";
  }
  tap(PadButton::B);
  EXPECT_TRUE(backPressed()) << "once the wait is over B is back again";
}

TEST_F(ControlsPanelTest, LeverTakesAnAxisFromTheStepAction) {
  focusRowByPad("Throttle");
  tap(PadButton::A);
  EXPECT_EQ(text("t_controls_prompt_text"), "Move a trigger or stick for Throttle lever\nEscape or the pad's Back cancels");
  // The lever's wait ignores X although it is a bound button: no conflict box, and the prompt
  // stays up.
  tap(PadButton::X);
  EXPECT_TRUE(shown("t_controls_prompt")) << "a button is no lever";
  axis(PadAxis::RightTrigger, 0.9f);
  ASSERT_TRUE(shown("t_controls_conflict"));
  EXPECT_EQ(text("t_controls_conflict_text"), "RT: Already used by Throttle up");
  tap(PadButton::A);
  EXPECT_EQ(text("t_controls_pad_Throttle"), "RT");
  // The lever had no pad binding to give in exchange, so Throttle up simply loses RT and keeps its
  // d-pad button.
  EXPECT_EQ(text("t_controls_pad_ThrottleUp"), "D-pad up");
}

TEST_F(ControlsPanelTest, DeadZoneSliderIsStoredAndShown) {
  // Set on the widget itself; the value has to travel from there to the bindings, the store and
  // the label.
  obj("t_controls_deadzone")->getComponent<Slider>()->setValue(0.4f);
  EXPECT_FLOAT_EQ(e.bindings().deadZone(), 0.4f);
  EXPECT_FLOAT_EQ(Prefs::getFloat("Bind.DeadZone"), 0.4f);
  EXPECT_EQ(text("t_controls_deadzone_text"), "40 %");
}

TEST_F(ControlsPanelTest, ResetPutsEveryRowBack) {
  e.bindings().rebind(Action::Brake, B::ofKey(Key::B), true, &Prefs::store());
  // No frame runs between the reset and the checks, so the label and the store must be right as
  // soon as the call returns.
  obj("page")->getComponent<menus::ControlsPanel>()->ResetBindings();
  EXPECT_EQ(text("t_controls_keys_Brake"), "Space");
  EXPECT_FALSE(Prefs::hasKey("Bind.Brake"));
}

TEST_F(ControlsPanelTest, LeavingTheSectionMidWaitGivesTheInputBack) {
  focusRowByKeys("Brake");
  tap(Key::Return);
  ASSERT_EQ(e.bindings().capture(), ActionMap::Capture::Waiting);
  obj("page")->setActive(false);
  // Checked before the next frame: switching the page off must itself end the capture, or the
  // Escape below would be swallowed by a wait nobody can see.
  EXPECT_EQ(e.bindings().capture(), ActionMap::Capture::Idle);
  tap(Key::Escape);
  EXPECT_TRUE(backPressed());
}

}  // namespace

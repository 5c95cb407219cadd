/*
 * Keys, pad buttons, triggers and axes are fed into whole engine frames, and the tests check which
 * widget of a small scene built in code reacts. Input enters through a source set for a single
 * frame, DriverInput turns it into a button click or a slider move, and the widget's binding
 * starts an AudioSource that the test then looks at. A key stays down until it is released, so a
 * tap takes two frames and a hold is a press followed by plain frames. The lever tests reuse the
 * same scene with the throttle bound to an axis.
 */
#include <gtest/gtest.h>

#include <functional>

#include "drivers/DriverInput.h"
#include "engine/input/Bindings.h"
#include "engine/audio/AudioSource.h"
#include "engine/runtime/Engine.h"

using namespace engine;

namespace {

constexpr double kDt = 1.0 / 60;

// Every button (and the throttle's change event) plays its own sink, so a test sees exactly
// which widget a key reached.
struct DrivingFixture : ::testing::Test {
  // The engine owns the scene, and the pointers below lead into it, so they hold only while that
  // scene stays loaded. Each test gets its own fixture and engine, so no sink is still playing
  // from an earlier test.
  Engine e;
  Slider* throttle = nullptr;
  GameObject* pauseDialog = nullptr;
  drivers::DriverInput* input = nullptr;

  AudioSource* sink(const std::string& name) { return e.scenes().find(name)->getComponent<AudioSource>(); }

  // The clip lasts 60 seconds, far longer than any test runs (the longest covers under six), so a
  // sink that was started is still playing when the test looks.
  static GameObject* addSink(Scene& s, const std::string& name) {
    GameObject* o = s.createObject(name);
    auto* clip = o->addComponent<AudioClip>();
    clip->length = 60.0f;
    o->addComponent<AudioSource>()->clip = clip;
    return o;
  }

  // The binding names its component and method as text, so the compiler does not notice if either
  // is renamed; the click would then no longer reach the sink.
  static Button* addButton(Scene& s, GameObject* parent, const std::string& name, GameObject* target) {
    auto* b = s.createObject(name, parent)->addComponent<Button>();
    Binding bind;
    bind.target = target;
    bind.component = "AudioSource";
    bind.method = "play";
    b->onClick.push_back(bind);
    return b;
  }

  void SetUp() override {
    e.scenes().registerScene("Drive", [](Scene& s) {
      GameObject* ui = s.createObject("Ui");
      auto* slider = s.createObject("Throttle", ui)->addComponent<Slider>();
      slider->direction = Slider::BottomToTop;
      Binding moved;
      moved.target = addSink(s, "ThrottleSink");
      moved.component = "AudioSource";
      moved.method = "play";
      slider->onValueChanged.push_back(moved);
      auto* d = s.createObject("DriverInput")->addComponent<drivers::DriverInput>();
      d->throttle = slider;
      d->brakeButton = addButton(s, ui, "Brake", addSink(s, "BrakeSink"));
      d->hornButton = addButton(s, ui, "Horn", addSink(s, "HornSink"));
      d->cameraButton = addButton(s, ui, "Camera", addSink(s, "CameraSink"));
      d->pauseButton = addButton(s, ui, "Pause", addSink(s, "PauseSink"));
      d->doorButton = addButton(s, ui, "Doors", addSink(s, "DoorSink"));
      GameObject* dialog = s.createObject("PauseDialog");
      // With the dialog off, its resume button is hidden, so Escape means pause until a test
      // switches the dialog on.
      dialog->setActive(false);
      d->resumeButton = addButton(s, dialog, "Resume", addSink(s, "ResumeSink"));
    });
    std::string err;
    ASSERT_TRUE(e.scenes().loadSceneNow("Drive", err)) << err;
    throttle = e.scenes().find("Throttle")->getComponent<Slider>();
    pauseDialog = e.scenes().findByPath("/PauseDialog");
    input = e.scenes().findObjectOfType<drivers::DriverInput>();
    // One frame passes before any input, so a test's first key does not fall into the scene's very
    // first frame.
    e.frame(kDt);
  }

  // One frame in which `act` happens at the input step, as the window or a script would do it.
  void frameWith(const std::function<void(Input&)>& act) {
    // The source must be cleared after the frame: left in place it would repeat the act on every
    // later frame, and it holds a reference to `act`, which is gone once this method returns.
    e.setInputSource([&] { act(e.input()); });
    e.frame(kDt);
    e.setInputSource(nullptr);
  }
  // Adding a half before the cut rounds to the nearest frame, so 0.2 s gives 12 frames even if the
  // division falls just short of 12.
  void run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5); ++i) e.frame(kDt);
  }
};

// Each key is released in the next frame, before a hold could start repeating, so every tap is one
// step of 0.1: up to 0.1 and 0.2, then back down to 0.
TEST_F(DrivingFixture, ThrottleKeysStepTheSliderThroughItsOwnValue) {
  frameWith([](Input& in) { in.pressKey(Key::Up); });
  frameWith([](Input& in) { in.releaseKey(Key::Up); });
  EXPECT_FLOAT_EQ(throttle->value(), 0.1f);
  EXPECT_TRUE(sink("ThrottleSink")->isPlaying()) << "a key step must count as a slider move";
  frameWith([](Input& in) { in.pressKey(Key::W); });
  frameWith([](Input& in) { in.releaseKey(Key::W); });
  EXPECT_FLOAT_EQ(throttle->value(), 0.2f);
  frameWith([](Input& in) { in.pressKey(Key::S); });
  frameWith([](Input& in) { in.releaseKey(Key::S); });
  frameWith([](Input& in) { in.pressKey(Key::Down); });
  frameWith([](Input& in) { in.releaseKey(Key::Down); });
  EXPECT_FLOAT_EQ(throttle->value(), 0.0f);
}

// The checks put the first repeat between about 0.2 and 0.5 s after the press. After that, two
// seconds must be enough for the rest of the way to 1, and three for the ten steps back down.
TEST_F(DrivingFixture, HeldKeyRepeatsUpToTheMaximumAndStopsThere) {
  frameWith([](Input& in) { in.pressKey(Key::Up); });
  run(0.2);
  EXPECT_FLOAT_EQ(throttle->value(), 0.1f) << "no repeat before the repeat delay";
  run(0.3);
  EXPECT_GT(throttle->value(), 0.15f);
  run(2.0);
  EXPECT_FLOAT_EQ(throttle->value(), 1.0f);
  frameWith([](Input& in) { in.releaseKey(Key::Up); });
  frameWith([](Input& in) { in.pressKey(Key::Down); });
  run(3.0);
  // Near zero this comparison allows almost no error, so a small remainder from taking off 0.1 ten
  // times would fail it.
  EXPECT_FLOAT_EQ(throttle->value(), 0.0f) << "repeated steps must land exactly on the minimum";
}

// By default a trigger acts like a key, not a lever: pulled to 0.9 it adds one step of 0.1. The
// pull counts from somewhere between 0.3 and 0.8, and the trigger goes back to 0 in between so
// that it is not held.
TEST_F(DrivingFixture, GamepadTriggersDriveTheThrottle) {
  frameWith([](Input& in) {
    in.setPadConnected(true);
    in.setTriggers(0.0f, 0.9f);
  });
  frameWith([](Input& in) { in.setTriggers(0.0f, 0.0f); });
  EXPECT_FLOAT_EQ(throttle->value(), 0.1f);
  frameWith([](Input& in) { in.setTriggers(0.3f, 0.0f); });
  EXPECT_FLOAT_EQ(throttle->value(), 0.1f) << "a trigger short of the threshold is not pulled";
  frameWith([](Input& in) { in.setTriggers(0.8f, 0.0f); });
  EXPECT_FLOAT_EQ(throttle->value(), 0.0f);
}

// Only the slider's parent is switched off, so DriverInput has to respect the state of the whole
// hierarchy, not just the slider's own flag.
TEST_F(DrivingFixture, HiddenThrottleIgnoresKeys) {
  e.scenes().find("Ui")->setActive(false);
  frameWith([](Input& in) { in.pressKey(Key::Up); });
  EXPECT_FLOAT_EQ(throttle->value(), 0.0f);
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct ButtonCase {
  const char* name;
  std::function<void(Input&)> press;
  const char* sink;
};

// DrivingFixture is already a Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class DrivingButtons : public DrivingFixture, public ::testing::WithParamInterface<ButtonCase> {};

// All six button sinks are compared in both directions, so a key that also clicks a second button
// fails as surely as one that clicks none.
TEST_P(DrivingButtons, PressClicksExactlyItsButton) {
  frameWith(GetParam().press);
  for (const char* s : {"BrakeSink", "HornSink", "CameraSink", "PauseSink", "ResumeSink", "DoorSink"}) {
    EXPECT_EQ(sink(s)->isPlaying(), std::string(s) == GetParam().sink) << s;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DrivingButtons,
    ::testing::Values(ButtonCase{"Space", [](Input& in) { in.pressKey(Key::Space); }, "BrakeSink"},
                      ButtonCase{"H", [](Input& in) { in.pressKey(Key::H); }, "HornSink"},
                      ButtonCase{"C", [](Input& in) { in.pressKey(Key::C); }, "CameraSink"},
                      ButtonCase{"Escape", [](Input& in) { in.pressKey(Key::Escape); }, "PauseSink"},
                      ButtonCase{"O", [](Input& in) { in.pressKey(Key::O); }, "DoorSink"},
                      ButtonCase{"PadRightShoulder", [](Input& in) { in.pressPad(PadButton::RightShoulder); }, "DoorSink"},
                      ButtonCase{"PadB", [](Input& in) { in.setPadConnected(true); in.pressPad(PadButton::B); }, "BrakeSink"},
                      ButtonCase{"PadX", [](Input& in) { in.setPadConnected(true); in.pressPad(PadButton::X); }, "HornSink"},
                      ButtonCase{"PadY", [](Input& in) { in.setPadConnected(true); in.pressPad(PadButton::Y); }, "CameraSink"},
                      ButtonCase{"PadStart", [](Input& in) { in.setPadConnected(true); in.pressPad(PadButton::Start); }, "PauseSink"}),
    [](const auto& info) { return std::string(info.param.name); });

// The pause button is still visible under Ui, so it is the open dialog alone that sends Escape to
// the other button.
TEST_F(DrivingFixture, EscapeResumesWhileThePauseDialogShows) {
  pauseDialog->setActive(true);
  frameWith([](Input& in) { in.pressKey(Key::Escape); });
  EXPECT_TRUE(sink("ResumeSink")->isPlaying());
  EXPECT_FALSE(sink("PauseSink")->isPlaying());
}

// Space has to be checked first: once B has started the sink, its long clip would hide whether
// Space did anything.
TEST_F(DrivingFixture, ARebindingTakesEffectAtOnce) {
  e.bindings().rebind(Action::Brake, InputBinding::ofKey(Key::B), true, nullptr);
  frameWith([](Input& in) { in.pressKey(Key::Space); });
  EXPECT_FALSE(sink("BrakeSink")->isPlaying()) << "Space no longer brakes";
  frameWith([](Input& in) { in.pressKey(Key::B); });
  EXPECT_TRUE(sink("BrakeSink")->isPlaying());
}

// The lever: a pad axis bound to the throttle sets the slider to where the axis is.
struct LeverFixture : DrivingFixture {
  // The base must run first, as it loads the scene and fills the pointers the lever tests use.
  void SetUp() override {
    DrivingFixture::SetUp();
    e.bindings().rebind(Action::Throttle, InputBinding::ofAxis(PadAxis::RightTrigger), true, nullptr);
    e.bindings().setDeadZone(0.15f, nullptr);
  }
  void lever(float v) {
    frameWith([v](Input& in) {
      in.setPadConnected(true);
      in.setPadAxis(PadAxis::RightTrigger, v);
    });
  }
};

// The slider takes the axis value as it is, not rescaled past the dead zone: 0.5 stays 0.5, where
// stretching 0.15 to 1 over the full range would give about 0.41. Coming back to rest from outside
// the zone still sets 0.
TEST_F(LeverFixture, HalfTravelIsHalfThrottleAndBackToRestIsZero) {
  lever(0.5f);
  EXPECT_FLOAT_EQ(throttle->value(), 0.5f);
  lever(0.9f);
  EXPECT_FLOAT_EQ(throttle->value(), 0.9f);
  lever(0.0f);
  EXPECT_FLOAT_EQ(throttle->value(), 0.0f);
}

// Both 0.1 and 0.12 lie under the dead zone of 0.15. A lever that has not left the zone writes
// nothing, not even a 0, so the key's step survives.
TEST_F(LeverFixture, InsideTheDeadZoneNothingMovesAndTheKeysStillStep) {
  lever(0.1f);
  EXPECT_FLOAT_EQ(throttle->value(), 0.0f);
  EXPECT_FALSE(sink("ThrottleSink")->isPlaying());
  frameWith([](Input& in) { in.pressKey(Key::Up); });
  frameWith([](Input& in) { in.releaseKey(Key::Up); });
  lever(0.12f);
  EXPECT_FLOAT_EQ(throttle->value(), 0.1f) << "a resting lever must not undo a key step";
}

// The axis still reads 0.5 while the key is tapped, so the slider follows the lever only when it
// moves. The move to 0.7 then sets that value outright; it does not add 0.2 to the 0.6 reached by
// the key.
TEST_F(LeverFixture, AKeyStepHoldsWhileTheLeverStaysStill) {
  lever(0.5f);
  frameWith([](Input& in) { in.pressKey(Key::Up); });
  frameWith([](Input& in) { in.releaseKey(Key::Up); });
  EXPECT_FLOAT_EQ(throttle->value(), 0.6f);
  lever(0.5f);
  EXPECT_FLOAT_EQ(throttle->value(), 0.6f);
  lever(0.7f);
  EXPECT_FLOAT_EQ(throttle->value(), 0.7f) << "moving the lever takes the throttle back";
}

TEST_F(DrivingFixture, HeldButtonKeyClicksOnce) {
  frameWith([](Input& in) { in.pressKey(Key::H); });
  // Stopping the sink makes a second click visible, since the first would otherwise still be
  // playing. Half a second is long enough for a held throttle key to have repeated.
  sink("HornSink")->stop();
  run(0.5);
  EXPECT_FALSE(sink("HornSink")->isPlaying());
}

}  // namespace

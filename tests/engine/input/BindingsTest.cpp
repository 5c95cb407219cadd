/*
 * Follows the bindings of actions between text, stored preferences and live input. Text is parsed
 * into lists and written back, and a damaged stored value must give way to the default with a
 * single log line. Rebinding changes an ActionMap and, where a store is passed, writes there as
 * well, so a second map loaded from it must agree. Reading and capturing work on an Input that is
 * moved on by beginFrame() before each new press, since a press is a change from one frame to the
 * next. Capture also needs beginCapture() first and step() after the press.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/Bindings.h"
#include "engine/prefs/PrefsStore.h"

using namespace engine;

namespace {

using B = InputBinding;

TEST(BindingText, EveryFormRoundTrips) {
  // The order of the list is kept in the text. An axis carries its direction as a sign, and
  // ofAxis() without one means plus.
  const std::vector<B> list = {B::ofKey(Key::Space), B::ofKey(Key::Num7), B::ofKey(Key::F12), B::ofPad(PadButton::B),
                               B::ofAxis(PadAxis::RightTrigger), B::ofAxis(PadAxis::LeftY, -1)};
  const std::string text = formatBindings(list);
  EXPECT_EQ(text, "Key:Space|Key:7|Key:F12|Pad:B|Axis:RightTrigger+|Axis:LeftY-");
  std::vector<B> back;
  std::string why;
  ASSERT_TRUE(parseBindings(text, back, why)) << why;
  EXPECT_EQ(back, list);
  // back still holds the six bindings from above, so this also shows that parsing replaces the
  // list instead of adding to it.
  ASSERT_TRUE(parseBindings("None", back, why));
  EXPECT_TRUE(back.empty());
  EXPECT_EQ(formatBindings({}), "None");
}

// stored can hold a number as well as text, so that a value of the wrong type is a case like the
// others.
struct Damaged {
  const char* name;
  PrefsStore::Value stored;
};

class DamagedBinding : public ::testing::TestWithParam<Damaged> {};

// Each damaged value falls back to the brake's default with exactly one line naming the key;
// the other actions keep what they had.
TEST_P(DamagedBinding, FallsBackToTheDefaultWithOneLine) {
  PrefsStore store;
  // A good value next to the damaged one: it differs from the default and must survive the load
  // unchanged.
  store.setString("Bind.Horn", "Key:J");
  // Chooses the setter by the type the variant holds, so the store keeps 3 as an int and 0.5 as a
  // float instead of turning them into text.
  std::visit([&](const auto& v) {
    using T = std::decay_t<decltype(v)>;
    if constexpr (std::is_same_v<T, int>) store.setInt("Bind.Brake", v);
    else if constexpr (std::is_same_v<T, float>) store.setFloat("Bind.Brake", v);
    else store.setString("Bind.Brake", v);
  }, GetParam().stored);
  LogCapture log;
  ActionMap map;
  map.load(store);
  EXPECT_EQ(map.bindings(Action::Brake), ActionMap::defaults(Action::Brake));
  EXPECT_EQ(log.count("Bind.Brake"), 1) << ::testing::PrintToString(log.lines());
  // With one line in total, and that one naming the brake, the good value for the horn cannot have
  // caused a complaint.
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(map.bindings(Action::Horn), std::vector<B>{B::ofKey(Key::J)});
}

// One bad part spoils the whole value: EmptyPart has a valid key and a valid button around the gap
// and still falls back. TriggerBackwards fails on its sign, since a trigger has no minus side,
// while a stick axis accepts one. TooMany consists of seven keys that are each valid.
INSTANTIATE_TEST_SUITE_P(
    Store, DamagedBinding,
    ::testing::Values(Damaged{"UnknownKey", std::string("Key:Banana")}, Damaged{"UnknownPadButton", std::string("Pad:Z")},
                      Damaged{"UnknownKind", std::string("Mouse:Left")}, Damaged{"NoColon", std::string("Space")},
                      Damaged{"Empty", std::string("")}, Damaged{"EmptyPart", std::string("Key:Space||Pad:B")},
                      Damaged{"TriggerBackwards", std::string("Axis:LeftTrigger-")},
                      Damaged{"UnknownAxis", std::string("Axis:Wheel+")},
                      Damaged{"TooMany", std::string("Key:A|Key:B|Key:C|Key:D|Key:E|Key:F|Key:G")},
                      Damaged{"WrongTypeInt", 3}, Damaged{"WrongTypeFloat", 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BindingStore, LeverTakesAxesOnlyAndDeadZoneAndUnknownKeysAreChecked) {
  PrefsStore store;
  // Good text for a button action, but the lever accepts axes alone. Its default is an empty list,
  // which is why nothing is bound after the load.
  store.setString("Bind.Throttle", "Key:T");
  store.setFloat("Bind.DeadZone", 7.0f);
  // No action goes by this name, so the entry is reported rather than passed over in silence.
  store.setString("Bind.Fly", "Key:F");
  LogCapture log;
  ActionMap map;
  map.load(store);
  EXPECT_TRUE(map.bindings(Action::Throttle).empty());
  EXPECT_FLOAT_EQ(map.deadZone(), ActionMap::kDefaultDeadZone);
  EXPECT_EQ(log.count("Bind.Throttle"), 1);
  EXPECT_EQ(log.count("Bind.DeadZone"), 1);
  EXPECT_EQ(log.count("Bind.Fly"), 1);
  EXPECT_EQ(log.lines().size(), 3u);

  // Comparisons with NaN are false, so a range check that looks for values too low or too high
  // would let it through. That makes it a case of its own beside 7.0.
  store.setFloat("Bind.DeadZone", NAN);
  map.load(store);
  EXPECT_FLOAT_EQ(map.deadZone(), ActionMap::kDefaultDeadZone);
}

// conflict() names the action that already holds a binding, and Action::Count stands for none.
// Return is bound for the menu but free for the brake, as the two are never in one group; F9
// clashes even from the menu side, because the screenshot belongs to both groups.
TEST(Rebind, ConflictNamesTheActionInASharedGroupOnly) {
  ActionMap map;
  EXPECT_EQ(map.conflict(Action::Brake, B::ofKey(Key::H)), Action::Horn);
  EXPECT_EQ(map.conflict(Action::Brake, B::ofPad(PadButton::Y)), Action::Camera);
  EXPECT_EQ(map.conflict(Action::Brake, B::ofKey(Key::Space)), Action::Count) << "its own binding is no conflict";
  EXPECT_EQ(map.conflict(Action::Brake, B::ofKey(Key::Return)), Action::Count) << "menu confirm lives in another group";
  EXPECT_EQ(map.conflict(Action::MenuConfirm, B::ofKey(Key::F9)), Action::Screenshot) << "the screenshot is in both";
  EXPECT_EQ(map.conflict(Action::Throttle, B::ofAxis(PadAxis::RightTrigger)), Action::ThrottleUp);
}

TEST(Rebind, SwapExchangesAndCancelLeavesTheOtherWithout) {
  PrefsStore store;
  ActionMap map;
  // The third argument asks for a swap. A key replaces the action's key and goes to the end of the
  // list, while the pad button stays.
  map.rebind(Action::Horn, B::ofKey(Key::B), false, &store);
  EXPECT_EQ(map.bindings(Action::Horn), (std::vector<B>{B::ofPad(PadButton::X), B::ofKey(Key::B)}))
      << "the pad binding stays";

  // The horn holds B at this point. With a swap it gets the key the brake gives up, Space, instead
  // of being left without one.
  map.rebind(Action::Brake, B::ofKey(Key::B), true, &store);
  EXPECT_EQ(map.bindings(Action::Brake), (std::vector<B>{B::ofPad(PadButton::B), B::ofKey(Key::B)}));
  EXPECT_EQ(map.bindings(Action::Horn), (std::vector<B>{B::ofPad(PadButton::X), B::ofKey(Key::Space)}));

  // Taking without a swap: the other action is left without a key.
  map.rebind(Action::Camera, B::ofKey(Key::B), false, &store);
  // Camera took B from the brake with no swap, so nothing came back and the pad button is all that
  // remains.
  EXPECT_EQ(map.bindings(Action::Brake), std::vector<B>{B::ofPad(PadButton::B)});

  // What was written is what a restart reads.
  ActionMap again;
  again.load(store);
  // Horn and brake each lost a key to another action, so the comparison shows that the losing side
  // is written to the store too, not just the action being rebound.
  for (Action a : {Action::Brake, Action::Horn, Action::Camera}) EXPECT_EQ(again.bindings(a), map.bindings(a)) << actionName(a);
  EXPECT_EQ(store.getString("Bind.Brake"), "Pad:B");
}

TEST(Rebind, TheLeverTakesTheTriggerFromTheStepAction) {
  ActionMap map;
  // No store is passed: the change lives in the map alone. The swap is asked for, but the lever
  // has no binding to hand over, so ThrottleUp loses the trigger and keeps its two keys and the
  // pad button.
  map.rebind(Action::Throttle, B::ofAxis(PadAxis::RightTrigger), true, nullptr);
  EXPECT_EQ(map.bindings(Action::Throttle), std::vector<B>{B::ofAxis(PadAxis::RightTrigger)});
  EXPECT_EQ(map.bindings(Action::ThrottleUp), (std::vector<B>{B::ofKey(Key::Up), B::ofKey(Key::W), B::ofPad(PadButton::DpadUp)}))
      << "the lever had nothing to give back";
}

TEST(Rebind, ResetToDefaultsForgetsTheStore) {
  PrefsStore store;
  ActionMap map;
  map.rebind(Action::Brake, B::ofKey(Key::B), true, &store);
  map.setDeadZone(0.4f, &store);
  // The keys are removed from the store, not overwritten with the defaults, as the two hasKey()
  // checks below show.
  map.resetToDefaults(&store);
  EXPECT_EQ(map.bindings(Action::Brake), ActionMap::defaults(Action::Brake));
  EXPECT_FALSE(store.hasKey("Bind.Brake"));
  EXPECT_FALSE(store.hasKey("Bind.DeadZone"));
  EXPECT_FLOAT_EQ(map.deadZone(), ActionMap::kDefaultDeadZone);
}

TEST(ActionRead, AxisBindingsActAsButtonsPastHalfTravel) {
  ActionMap map;
  Input in;
  in.setPadConnected(true);
  in.beginFrame();
  // Short of half travel, so the trigger does not count as held, although it has moved.
  in.setPadAxis(PadAxis::RightTrigger, 0.4f);
  EXPECT_FALSE(map.held(Action::ThrottleUp, in));
  in.beginFrame();
  in.setPadAxis(PadAxis::RightTrigger, 0.7f);
  EXPECT_TRUE(map.held(Action::ThrottleUp, in));
  EXPECT_TRUE(map.down(Action::ThrottleUp, in));
  // No new axis value is set in this frame. The trigger stays at 0.7, so the action is still held,
  // but there is no crossing left for down() to report.
  in.beginFrame();
  EXPECT_TRUE(map.held(Action::ThrottleUp, in));
  EXPECT_FALSE(map.down(Action::ThrottleUp, in)) << "down only in the frame it crossed";
  in.beginFrame();
  in.setPadAxis(PadAxis::RightTrigger, 0.1f);
  EXPECT_TRUE(map.up(Action::ThrottleUp, in));
  // With the pad gone even a full 1.0 reads as nothing.
  in.setPadConnected(false);
  in.setPadAxis(PadAxis::RightTrigger, 1.0f);
  EXPECT_FALSE(map.held(Action::ThrottleUp, in)) << "no pad, no axis";
}

TEST(ActionRead, LeverReadsItsHalfOfTheAxis) {
  ActionMap map;
  // Bound to the minus side of the stick, so the sign is turned round on reading: -0.6 gives a
  // lever at 0.6.
  map.rebind(Action::Throttle, B::ofAxis(PadAxis::LeftY, -1), false, nullptr);
  Input in;
  float v = -1;
  EXPECT_FALSE(map.lever(Action::Throttle, in, v)) << "no pad connected";
  in.setPadConnected(true);
  in.setPadAxis(PadAxis::LeftY, -0.6f);
  ASSERT_TRUE(map.lever(Action::Throttle, in, v));
  EXPECT_FLOAT_EQ(v, 0.6f);
  in.setPadAxis(PadAxis::LeftY, 0.8f);
  // Still true here: the lever is bound and readable, it just stands at zero. False is for having
  // no pad or no binding, as in the first and last check.
  ASSERT_TRUE(map.lever(Action::Throttle, in, v));
  EXPECT_FLOAT_EQ(v, 0.0f) << "the other half of the stick is rest";
  // A fresh map has no axis for the lever, so it returns false even with the pad connected.
  ActionMap unbound;
  EXPECT_FALSE(unbound.lever(Action::Throttle, in, v));
}

// binding matters only where state is Got; the other rows leave it empty and it is not compared.
struct CaptureCase {
  const char* name;
  Action action;
  std::function<void(Input&)> press;
  ActionMap::Capture state;
  B binding;
};

class Capture : public ::testing::TestWithParam<CaptureCase> {};

TEST_P(Capture, TakesTheFirstPressAndHidesItFromEveryoneElse) {
  const CaptureCase& c = GetParam();
  ActionMap map;
  Input in;
  in.setPadConnected(true);
  // The wait begins before the frame in which the press arrives, and step() comes after the press.
  // In another order the press would be old by the time it is looked for.
  map.beginCapture(c.action);
  in.beginFrame();
  c.press(in);
  map.step(in);
  EXPECT_EQ(map.capture(), c.state);
  if (c.state == ActionMap::Capture::Got) {
    EXPECT_EQ(map.captured(), c.binding);
  }
  // Holds for each outcome, also for a cancel and for a press that is ignored while the wait goes
  // on.
  EXPECT_TRUE(in.blocked()) << "the press must not also navigate, go back or drive";
}

// A button action takes keys, pad buttons and axes, the lever axes alone. Escape, the pad's Back
// and the pointer cancel, while F11 and F5 are passed over and the wait continues. An axis push
// keeps its direction, so -0.9 becomes a binding to the minus side; a deflection of 0.3 is too
// small to count.
INSTANTIATE_TEST_SUITE_P(
    Rebinding, Capture,
    ::testing::Values(
        CaptureCase{"Key", Action::Brake, [](Input& in) { in.pressKey(Key::B); }, ActionMap::Capture::Got, B::ofKey(Key::B)},
        CaptureCase{"PadButton", Action::Brake, [](Input& in) { in.pressPad(PadButton::LeftShoulder); },
                    ActionMap::Capture::Got, B::ofPad(PadButton::LeftShoulder)},
        CaptureCase{"StickPushed", Action::Horn, [](Input& in) { in.setPadAxis(PadAxis::RightX, -0.9f); },
                    ActionMap::Capture::Got, B::ofAxis(PadAxis::RightX, -1)},
        CaptureCase{"EscapeCancels", Action::Brake, [](Input& in) { in.pressKey(Key::Escape); },
                    ActionMap::Capture::Cancelled, {}},
        CaptureCase{"PadBackCancels", Action::Brake, [](Input& in) { in.pressPad(PadButton::Back); },
                    ActionMap::Capture::Cancelled, {}},
        CaptureCase{"PadBackCancelsALeverWait", Action::Throttle, [](Input& in) { in.pressPad(PadButton::Back); },
                    ActionMap::Capture::Cancelled, {}},
        CaptureCase{"PadBIsTakenNotACancel", Action::Horn, [](Input& in) { in.pressPad(PadButton::B); },
                    ActionMap::Capture::Got, B::ofPad(PadButton::B)},
        CaptureCase{"PointerCancels", Action::Brake, [](Input& in) { in.pressPointer(Vec2(10, 10)); },
                    ActionMap::Capture::Cancelled, {}},
        CaptureCase{"WindowKeysAreNotTaken", Action::Brake, [](Input& in) { in.pressKey(Key::F11); },
                    ActionMap::Capture::Waiting, {}},
        CaptureCase{"FastForwardIsNotTaken", Action::Brake, [](Input& in) { in.pressKey(Key::F5); },
                    ActionMap::Capture::Waiting, {}},
        CaptureCase{"LeverIgnoresKeys", Action::Throttle, [](Input& in) { in.pressKey(Key::B); },
                    ActionMap::Capture::Waiting, {}},
        CaptureCase{"LeverIgnoresButtons", Action::Throttle, [](Input& in) { in.pressPad(PadButton::A); },
                    ActionMap::Capture::Waiting, {}},
        CaptureCase{"LeverTakesATrigger", Action::Throttle, [](Input& in) { in.setPadAxis(PadAxis::LeftTrigger, 0.8f); },
                    ActionMap::Capture::Got, B::ofAxis(PadAxis::LeftTrigger)},
        CaptureCase{"SmallAxisNoiseIsNoPress", Action::Brake, [](Input& in) { in.setPadAxis(PadAxis::LeftX, 0.3f); },
                    ActionMap::Capture::Waiting, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Capture, AnAxisAlreadyDeflectedWhenTheWaitBeganIsNoPress) {
  ActionMap map;
  Input in;
  in.setPadConnected(true);
  // Set before beginFrame(), so the trigger is already at full travel in the previous frame as
  // well. Taking it would bind whatever the player happened to be holding when the wait began.
  in.setPadAxis(PadAxis::RightTrigger, 1.0f);
  in.beginFrame();
  map.beginCapture(Action::Throttle);
  map.step(in);
  EXPECT_EQ(map.capture(), ActionMap::Capture::Waiting);
}

TEST(Capture, NothingIsBlockedWhileNoneWaits) {
  ActionMap map;
  Input in;
  in.beginFrame();
  in.pressKey(Key::B);
  // The same press and step as in the cases above but without beginCapture(): it is the wait that
  // blocks the input, not the call to step().
  map.step(in);
  EXPECT_FALSE(in.blocked());
  EXPECT_EQ(map.capture(), ActionMap::Capture::Idle);
}

}  // namespace

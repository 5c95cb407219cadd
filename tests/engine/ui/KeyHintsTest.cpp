// A text naming the player's own controls: the key bound now to each action named in braces,
// the pad button too while a pad is connected, and what a rebinding under it changes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/Bindings.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/KeyHints.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

using B = InputBinding;

struct Hint {
  const char* name;
  std::function<void(ActionMap&)> setUp;
  bool pad;
  const char* format;
  const char* expected;
};

// A stored binding that leaves the brake on the pad alone.
void padOnlyBrake(ActionMap& m) {
  PrefsStore st;
  st.setString("Bind.Brake", "Pad:B");
  m.load(st);
}

const char* const kDrive = "{ThrottleUp}/{ThrottleDown} brake {Brake} horn {Horn}";

const Hint kHints[] = {
    {"Defaults", [](ActionMap&) {}, false, kDrive, "Up/Down brake Space horn H"},
    {"BrakeOnAnotherKey", [](ActionMap& m) { m.rebind(Action::Brake, B::ofKey(Key::B), false, nullptr); }, false,
     kDrive, "Up/Down brake B horn H"},
    {"HornTakesTheBrakesKeyBySwap", [](ActionMap& m) { m.rebind(Action::Horn, B::ofKey(Key::Space), true, nullptr); },
     false, kDrive, "Up/Down brake H horn Space"},
    {"ThrottleOnLetters",
     [](ActionMap& m) {
       m.rebind(Action::ThrottleUp, B::ofKey(Key::I), false, nullptr);
       m.rebind(Action::ThrottleDown, B::ofKey(Key::K), false, nullptr);
     },
     false, kDrive, "I/K brake Space horn H"},
    {"PadConnected", [](ActionMap&) {}, true, "brake {Brake} horn {Horn}", "brake Space or B horn H or X"},
    {"PadButtonSwapped", [](ActionMap& m) { m.rebind(Action::Brake, B::ofPad(PadButton::X), true, nullptr); }, true,
     "brake {Brake} horn {Horn}", "brake Space or X horn H or B"},
    {"PadOnlyBrakeWithoutAPad",
     padOnlyBrake,
     false, "brake {Brake}", "brake no key"},
    {"PadOnlyBrakeWithAPad",
     padOnlyBrake,
     true, "brake {Brake}", "brake B"},
    {"NoBracesAtAll", [](ActionMap&) {}, false, "Keep under the limit.", "Keep under the limit."},
    {"UnclosedBrace", [](ActionMap&) {}, false, "brake {Brake} and {Horn", "brake Space and {Horn"},
};

// A scene of one text with the hints written into it; null when the scene does not load.
Text* loadHints(Engine& e, const std::string& format) {
  Text* text = nullptr;
  e.scenes().registerScene("Hints", [&text, format](Scene& s) {
    GameObject* o = s.createObject("Body");
    text = o->addComponent<Text>();
    o->addComponent<KeyHints>()->format = format;
  });
  std::string err;
  if (!e.scenes().loadSceneNow("Hints", err)) {
    ADD_FAILURE() << err;
    return nullptr;
  }
  return text;
}

class KeyHintsTest : public ::testing::TestWithParam<Hint> {};

TEST_P(KeyHintsTest, NamesTheBindingsOfTheMoment) {
  const Hint& c = GetParam();
  Engine e;
  c.setUp(e.bindings());
  e.input().setPadConnected(c.pad);
  Text* text = loadHints(e, c.format);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, c.expected) << "as it shows";
  e.frame(1.0f / 60.0f);
  EXPECT_EQ(text->text, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Hints, KeyHintsTest, ::testing::ValuesIn(kHints),
                         [](const auto& info) { return std::string(info.param.name); });

// The settings can rebind while the text shows (the pause dialog's overlay), and a pad can come
// and go: the text follows on the next frame.
TEST(KeyHints, FollowsARebindingAndThePadWhileShown) {
  Engine e;
  Text* text = loadHints(e, "brake {Brake}");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "brake Space");
  e.bindings().rebind(Action::Brake, B::ofKey(Key::N), false, nullptr);
  e.frame(1.0f / 60.0f);
  EXPECT_EQ(text->text, "brake N");
  e.input().setPadConnected(true);
  e.frame(1.0f / 60.0f);
  EXPECT_EQ(text->text, "brake N or B");
}

TEST(KeyHints, AnUnknownActionIsReportedOnceAndLeftAsWritten) {
  LogCapture log;
  Engine e;
  Text* text = loadHints(e, "jump {Jump}, brake {Brake}");
  ASSERT_NE(text, nullptr);
  for (int i = 0; i < 3; ++i) e.frame(1.0f / 60.0f);
  EXPECT_EQ(text->text, "jump {Jump}, brake Space");
  EXPECT_EQ(log.count("{Jump} names no action"), 1);
}

}  // namespace

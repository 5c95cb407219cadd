// Pads through SDL's game controller layer, with SDL's virtual controllers standing in for
// real ones: plugged in, pressed, pulled out, another plugged in.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>

#include "engine/input/Bindings.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"

using namespace engine;

namespace {

// Keeps the device index and looks the joystick up on each use. SDL finds a joystick by instance
// ID only once it has been opened, so a pad can be pressed only after a poll has let SdlInput open
// it.
struct VirtualPad {
  // SDL's device indices close up when a pad is removed, so this must be corrected for pads that
  // came after it.
  int index = -1;
  SDL_Joystick* joystick() const { return SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index)); }
  void press(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(joystick(), b, down ? 1 : 0); }
  // Virtual triggers run the whole axis: -32768 is at rest, 0 is half travel.
  void trigger(SDL_GameControllerAxis a, Sint16 raw) { SDL_JoystickSetVirtualAxis(joystick(), a, raw); }
};

class SdlPads : public ::testing::Test {
 protected:
  std::unique_ptr<SdlInput> sdl;
  Input in;
  ActionMap map;

  void SetUp() override {
    sdl = std::make_unique<SdlInput>();
    // Creating SdlInput is what starts the controller subsystem; where that fails the tests are
    // skipped, not failed.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) GTEST_SKIP() << "no game controller support here";
  }
  // Pads are detached while SDL is still running, and always at index 0 because the rest move
  // down. SdlInput is released last.
  void TearDown() override {
    while (SDL_NumJoysticks() > 0 && SDL_JoystickIsVirtual(0)) SDL_JoystickDetachVirtual(0);
    sdl.reset();
  }
  VirtualPad plugIn() {
    VirtualPad p;
    p.index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
    EXPECT_GE(p.index, 0) << SDL_GetError();
    // The poll takes in SDL's event for the new pad; without it the test would see no pad
    // connected.
    poll();
    return p;
  }
  void pullOut(const VirtualPad& p) {
    SDL_JoystickDetachVirtual(p.index);
    poll();
  }
  void poll() {
    // A new frame is opened before each poll, so a press is compared with the state left by the
    // poll before it.
    in.beginFrame();
    sdl->poll(in, 1.0f, 1280, 720);
  }
};

TEST_F(SdlPads, APadPulledOutLetsGoAndAnotherKeepsTheBindings) {
  VirtualPad first = plugIn();
  ASSERT_TRUE(in.padConnected());
  map.rebind(Action::Brake, InputBinding::ofPad(PadButton::X), true, nullptr);
  first.press(SDL_CONTROLLER_BUTTON_X, true);
  first.trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
  poll();
  EXPECT_TRUE(map.down(Action::Brake, in));
  // Raw 0 is the middle of the range from -32768 to 32767, which gives about 0.5.
  EXPECT_NEAR(in.padAxis(PadAxis::RightTrigger), 0.5f, 0.01f);

  pullOut(first);  // still holding X and the trigger
  EXPECT_FALSE(in.padConnected());
  EXPECT_FALSE(in.pad(PadButton::X)) << "nothing stays held by a pad that is gone";
  EXPECT_FLOAT_EQ(in.padAxis(PadAxis::RightTrigger), 0.0f);

  VirtualPad second = plugIn();
  ASSERT_TRUE(in.padConnected());
  second.press(SDL_CONTROLLER_BUTTON_X, true);
  poll();
  EXPECT_TRUE(map.down(Action::Brake, in)) << "the binding names the button, not the pad";
}

TEST_F(SdlPads, WhenTheDrivingPadGoesTheNextTakesOver) {
  VirtualPad first = plugIn();
  VirtualPad second = plugIn();
  first.press(SDL_CONTROLLER_BUTTON_B, true);
  poll();
  ASSERT_TRUE(in.pad(PadButton::B));
  pullOut(first);
  EXPECT_TRUE(in.padConnected());
  // The first pad's held B must not pass over to the pad that takes its place.
  EXPECT_FALSE(in.pad(PadButton::B));
  // Its index was 1 and became 0 when the first pad was detached.
  second.index = 0;  // the one left
  second.press(SDL_CONTROLLER_BUTTON_Y, true);
  poll();
  EXPECT_TRUE(in.padDown(PadButton::Y));
}

TEST(SdlMappings, AFileAddsItsMappingsAndAMissingOneIsSkipped) {
  SdlInput sdl;
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) GTEST_SKIP() << "no game controller support here";
  const auto dir = std::filesystem::path(::testing::TempDir());
  const std::string file = (dir / "nextstop-gamecontrollerdb.txt").string();
  // The adjacent literals join into one comment line and one mapping line, so exactly one mapping
  // is added. The stream closes at the end of the statement, before the file is read.
  std::ofstream(file) << "# a pad this SDL does not know\n"
                         "03000000aaaa0000bbbb000000000000,Test Pad,a:b0,b:b1,x:b2,y:b3,start:b7,leftx:a0,lefty:a1,"
                         "platform:Linux,\n";
  EXPECT_EQ(SdlInput::addMappings(file), 1);
  // A missing file counts as no mappings, not as an error.
  EXPECT_EQ(SdlInput::addMappings((dir / "no-such-gamecontrollerdb.txt").string()), 0);
  std::filesystem::remove(file);
}

}  // namespace

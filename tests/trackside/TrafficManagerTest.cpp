/*
 * Calls closeSignal, breakSignal and openSignal directly, in place of the train and traffic
 * markers, and checks signal state, coins, texts and lamps after each. The order of the calls
 * carries the meaning: breakSignal before openSignal is a run signal, after it a train that
 * waited. Coins and state settle within the call, while the on-screen lamps follow over about two
 * seconds, so the tests step time only where lamps, clips or floating texts are concerned. Each
 * test makes its own Rig, which resets the coin total.
 */
#include <gtest/gtest.h>

#include "TracksideRig.h"
#include "engine/core/Log.h"

using namespace engine;
using tracksiderig::Rig;

namespace {

struct CoinCase {
  const char* name;
  float start;
  bool runsSignal;  // passes "SignalBreak" while the signal is closed
  float end;
  const char* coinText;
  const char* lampsAfterOpen;  // on-screen lamps 2 s after the traffic opened the signal
  const char* messageAfterOpen;
};
void PrintTo(const CoinCase& c, std::ostream* os) { *os << c.name; }

class SignalCoins : public ::testing::TestWithParam<CoinCase> {};

}  // namespace

TEST_P(SignalCoins, TheJudgeMarkerPaysOrFines) {
  const CoinCase& c = GetParam();
  Rig r(c.start);
  r.w.tm->closeSignal(1);
  // The red lamp comes on about 2 s after the close, so 2.1 s is just past it.
  r.seconds(2.1);
  EXPECT_EQ(r.lamps(), "R");
  EXPECT_EQ(r.messageText(), "Stop The Train...");
  // Exactly one of the two breakSignal calls runs, before or after the opening, and that alone
  // separates a fine from a reward.
  if (c.runsSignal) r.w.tm->breakSignal();
  r.w.tm->openSignal();  // the traffic reaches its "SignalOpen" marker
  if (!c.runsSignal) r.w.tm->breakSignal();
  // No frame has run since the marker, so the coins must be settled inside breakSignal itself.
  EXPECT_FLOAT_EQ(r.coins(), c.end);
  EXPECT_EQ(r.coinText(), c.coinText);
  EXPECT_TRUE(r.w.coins->gameObject().activeSelf());
  EXPECT_EQ(r.w.flow.currency->text, formatGeneral(c.end));
  r.seconds(2.1);
  EXPECT_EQ(r.lamps(), c.lampsAfterOpen);
  EXPECT_EQ(r.messageText(), c.messageAfterOpen);
  // Fails only if some clip other than the end clip is still playing; after a run signal no clip
  // at all is accepted too.
  EXPECT_TRUE(r.w.screenClips->isPlaying(trackside::Traffic2DSignal::kEndClip) || !r.w.screenClips->isPlaying());
}

// The fine depends on the total being above zero and is not clamped: 40 drops to -60, while 0 and
// -60 stay as they are. The "100-" text appears even when nothing is taken.
INSTANTIATE_TEST_SUITE_P(
    Cases, SignalCoins,
    ::testing::Values(CoinCase{"WaitEarns", 300, false, 400, "100+", "G", "Move The Train..."},
                      CoinCase{"RunCosts", 300, true, 200, "100-", "-", "Stop The Train..."},
                      CoinCase{"RunAtZeroKeepsZero", 0, true, 0, "100-", "-", "Stop The Train..."},
                      CoinCase{"RunBelowHundredGoesNegative", 40, true, -60, "100-", "-", "Stop The Train..."},
                      CoinCase{"RunWhenNegativeIsFree", -60, true, -60, "100-", "-", "Stop The Train..."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TrafficManager, SignalStateFollowsTheTable) {
  Rig r;
  r.w.tm->closeSignal(3);
  EXPECT_TRUE(r.w.tm->closed());
  EXPECT_FALSE(r.w.tm->ranSignal());
  EXPECT_EQ(r.w.tm->currentSignal(), 3);
  r.w.tm->breakSignal();
  EXPECT_TRUE(r.w.tm->closed());
  EXPECT_TRUE(r.w.tm->ranSignal());
  r.w.tm->breakSignal();  // a second judge marker before the next close fines again
  // Two fines from the Rig's default total: 300 - 100 - 100 = 100.
  EXPECT_FLOAT_EQ(r.coins(), 100);
  r.w.tm->openSignal();
  // openSignal does not open a signal that has been run; it stays closed and marked as run until
  // the next closeSignal.
  EXPECT_TRUE(r.w.tm->closed());
  EXPECT_TRUE(r.w.tm->ranSignal());
  // The post keeps its closed look after a run signal.
  for (int l = 0; l < 4; ++l) EXPECT_EQ(r.w.crossings[3].lamps[l]->activeSelf(), l >= 2) << l;
  // Closing another signal clears the run mark, so this time openSignal takes effect and the post
  // changes to lamps 0 and 1.
  r.w.tm->closeSignal(0);
  EXPECT_FALSE(r.w.tm->ranSignal());
  r.w.tm->openSignal();
  EXPECT_FALSE(r.w.tm->closed());
  for (int l = 0; l < 4; ++l) EXPECT_EQ(r.w.crossings[0].lamps[l]->activeSelf(), l < 2) << l;
  r.w.tm->breakSignal();  // passing an open signal earns
  // The total was 100 after the two fines, and the reward adds 100.
  EXPECT_FLOAT_EQ(r.coins(), 200);
  EXPECT_FALSE(r.w.tm->ranSignal());
}

TEST(TrafficManager, OnScreenOpenShowsYellowThenGreen) {
  Rig r;
  EXPECT_EQ(r.lamps(), "-");  // all covered until a signal closes
  r.w.tm->closeSignal(0);
  EXPECT_TRUE(r.w.screenClips->isPlaying(trackside::Traffic2DSignal::kStartClip));
  r.seconds(1.9);
  EXPECT_EQ(r.lamps(), "-");
  r.seconds(0.2);
  EXPECT_EQ(r.lamps(), "R");
  r.w.tm->openSignal();
  EXPECT_EQ(r.lamps(), "Y");
  // 1.02 s is 51 frames, one more than a full second, so the one-second step is surely past.
  // Yellow shows at once, green after one second and the end clip after two.
  r.seconds(1.02);
  EXPECT_EQ(r.lamps(), "G");
  EXPECT_FALSE(r.w.screenClips->isPlaying(trackside::Traffic2DSignal::kEndClip));
  r.seconds(1.02);
  EXPECT_TRUE(r.w.screenClips->isPlaying(trackside::Traffic2DSignal::kEndClip));
}

TEST(TrafficManager, GroupCrossingShowsItsVehiclesAndHidesThemOnOpen) {
  Rig r;
  const auto& group = r.w.crossings[4];
  r.w.tm->closeSignal(4);
  EXPECT_TRUE(group.traffic->activeSelf());
  for (driving::WayPath* v : group.vehicles) EXPECT_FLOAT_EQ(v->speed, 5.0f);
  r.w.tm->openSignal();
  EXPECT_FALSE(group.traffic->activeSelf());
}

TEST(TrafficManager, SingleCrossingDrivesItsVehicleWithItsAnimations) {
  Rig r;
  const auto& c = r.w.crossings[2];
  r.w.tm->closeSignal(2);
  EXPECT_FLOAT_EQ(c.vehicles[0]->speed, 1.5f);
  const auto anims = c.traffic->getComponentsInChildren<Animation>();
  // One animation is on the vehicle and one on its Wheels child; finding both shows that the
  // search includes the object itself.
  ASSERT_EQ(anims.size(), 2u);
  for (Animation* a : anims) EXPECT_TRUE(a->isPlaying());
  EXPECT_FLOAT_EQ(r.w.crossings[1].vehicles[0]->speed, 0.0f);  // other crossings stay
  r.w.tm->openSignal();
  EXPECT_FLOAT_EQ(c.vehicles[0]->speed, 0.0f);
  for (Animation* a : anims) EXPECT_FALSE(a->isPlaying());
}

TEST(TrafficManager, ASignalWithoutTrafficIsLoggedAndTheRestGoesOn) {
  Rig r;
  LogCapture log;
  // The rig has signals 0 to 4, so 9 has neither a vehicle nor a post. State and message must
  // still change, and each missing entry is logged under its own list's name.
  r.w.tm->closeSignal(9);
  EXPECT_TRUE(r.w.tm->closed());
  EXPECT_EQ(r.messageText(), "Stop The Train...");
  r.w.tm->openSignal();
  EXPECT_FALSE(r.w.tm->closed());
  EXPECT_TRUE(log.contains("TrafficManager.TrafficVehicles"));
  EXPECT_TRUE(log.contains("TrafficManager.trafficSignals"));
}

TEST(TrafficManager, StationWarningFloatsTenSecondsThenTheSceneTimeReturns) {
  Rig r;
  // The message's scene time is 2 s, so 2.5 s lets it finish before the warning starts.
  r.seconds(2.5);  // the empty texts of the scene start have floated away
  ASSERT_FALSE(r.w.message->gameObject().activeSelf());
  r.w.tm->trainStop();
  EXPECT_EQ(r.messageText(), "Slow Down The Train\n Train Station Is Near!!!");
  EXPECT_FLOAT_EQ(r.w.message->alphaValue, 10.0f);
  r.seconds(9.9);
  EXPECT_TRUE(r.w.message->gameObject().activeSelf());
  r.seconds(0.2);
  EXPECT_FALSE(r.w.message->gameObject().activeSelf());
  // The 10 s belong to this warning only; the value recorded on the first frame comes back, so
  // later messages float for 2 s again.
  EXPECT_FLOAT_EQ(r.w.message->alphaValue, 2.0f);
}

TEST(Traffic2DSignal, ItsLampReferencesGoWithTheScene) {
  {
    // The inner block destroys this engine before the second one is made, so the two never exist
    // together.
    Rig r;
    EXPECT_NE(trackside::Traffic2DSignal::redCover(), nullptr);
    r.e.scenes().registerScene("Other", [](Scene& s) { s.createObject("Empty"); });
    std::string err;
    ASSERT_TRUE(r.e.scenes().loadSceneNow("Other", err)) << err;
    EXPECT_EQ(trackside::Traffic2DSignal::redCover(), nullptr);
    EXPECT_EQ(trackside::Traffic2DSignal::signalObject(), nullptr);
  }
  // A sequence with no on-screen signal in the scene does nothing.
  Engine e;
  fixtures::load(e, "T", [](Scene& s) { s.createObject("Empty"); });
  // The Text component only serves as an owner to run the routines on; its text plays no part.
  auto* owner = e.scenes().createObject("Holder")->addComponent<Text>();
  owner->startRoutine(trackside::Traffic2DSignal::openSignal());
  owner->startRoutine(trackside::Traffic2DSignal::breakSignal());
  // 150 frames of 0.02 s are 3 s, longer than the roughly 2 s opening sequence, so its delayed
  // steps are reached as well.
  fixtures::step(e, 150, tracksiderig::kDt);
  EXPECT_EQ(trackside::Traffic2DSignal::greenCover(), nullptr);
}

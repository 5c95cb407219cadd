/*
 * Drives the level's controller through a small built scene and checks what the player would see
 * and what is left in the preferences for the result scene. Outcomes are called directly, by
 * message or from inside a frame. Most then wait on the game clock before the result key is
 * written and LevelEnd loads, so the tests count frames exactly and look just before and just
 * after the moment. Further tests cover pausing, the horn, dialogs, missing references and leaving
 * the window. The controller does its setup in its first frame, so most tests run one frame before
 * calling it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "engine/scene/FieldRuleCheck.h"
#include "engine/prefs/Prefs.h"
#include "fixtures/gameplay/GameplayFixtures.h"
#include "flow/BroadCasted_Messages.h"
#include "flow/GameController.h"

using namespace engine;

namespace {

// A power of two, so the frame times add up without rounding and 64 frames make exactly one
// second. The checks that a wait ends on a given frame and not one earlier depend on this.
constexpr double kDt = 1.0 / 64;
constexpr int kPerSecond = 64;

// A loaded GamePlay scene with its engine. The pointers in it belong to that scene and must not be
// followed once another scene has loaded.
struct Rig {
  Engine e;
  fixtures::FlowWorld w;
  flow::BroadCasted_Messages* messages = nullptr;
  AudioClip* horn = nullptr;

  // A negative tutorialSeen leaves the key unwritten, as on a first start. Without withHome the
  // build has LevelEnd but no Home scene.
  explicit Rig(int tutorialSeen = 1, bool selfSource = true, bool withHome = true) {
    if (withHome) fixtures::registerEndScenes(e);
    else e.scenes().registerScene("LevelEnd", [](Scene& s) { s.createObject("Marker"); });
    // The preferences are written before the scene loads, so the controller finds them in its
    // first frame. Tests that need other values set them after building the rig and before that
    // frame.
    Prefs::setInt("Level", 3);
    if (tutorialSeen >= 0) Prefs::setInt("tutorial", tutorialSeen);
    fixtures::load(e, "GamePlay", [&, selfSource](Scene& s) {
      fixtures::buildFlow(s, w, selfSource);
      messages = s.createObject("Messages")->addComponent<flow::BroadCasted_Messages>();
      horn = fixtures::makeClip(s, "Horn", 2.0f);
    });
  }
  flow::GameController& gc() { return *w.gc; }
  void frames(int n) { fixtures::step(e, n, kDt); }
  // A part of a frame is dropped: 0.5 s is 32 frames.
  void seconds(double s) { frames(static_cast<int>(s * kPerSecond)); }
  std::string scene() { return fixtures::activeSceneName(e); }
  bool drivingInterfaceHidden() const {
    return !w.uiCanvas->activeSelf() && !w.mainCanvas->activeSelf() && !w.general->activeSelf();
  }
};

// Makes one call from inside a frame (the update pass).
struct CallOnce : Component {
  // The function is moved out and cleared before it runs. It is therefore called once, may set a
  // new one for a later frame, and stays alive even if the call brings down this component.
  std::function<void()> fn;
  void update() override {
    if (!fn) return;
    auto f = std::move(fn);
    fn = nullptr;
    f();
  }
};

}  // namespace

TEST(GameController, FirstStartEverShowsTheTutorial) {
  Rig r(-1);
  r.frames(1);
  EXPECT_TRUE(r.w.tutorial->activeSelf());
  EXPECT_FALSE(r.w.objective->activeSelf());
  EXPECT_TRUE(r.w.mainCanvas->activeSelf());  // keeps its scene state
  // Showing the tutorial also marks it as seen, and the mark is already saved, so it does not
  // depend on a later save.
  EXPECT_EQ(Prefs::getInt("tutorial"), 1);
  EXPECT_FALSE(r.e.prefs().hasPendingChanges());
  r.gc().TutorialCancel_Button_Click();
  EXPECT_TRUE(r.w.objective->activeSelf());
  EXPECT_FALSE(r.w.tutorial->activeSelf());
}

TEST(GameController, LaterStartsShowTheObjectiveDialog) {
  Rig r(1);
  r.frames(1);
  EXPECT_FALSE(r.w.tutorial->activeSelf());
  EXPECT_TRUE(r.w.objective->activeSelf());
  EXPECT_FALSE(r.w.mainCanvas->activeSelf());
  r.gc().ObjectiveDialogueOk_Button_Click();
  EXPECT_TRUE(r.w.mainCanvas->activeSelf());
  EXPECT_FALSE(r.w.objective->activeSelf());
  EXPECT_TRUE(r.w.uiCanvas->activeSelf());
}

TEST(GameController, FirstFrameWritesTimeUpAndFindsItsSources) {
  Rig r;
  // A leftover 1 from an earlier level, which the first frame must reset. The default of -1 in the
  // check below tells a written 0 from a missing key.
  Prefs::setInt("timeUp", 1);
  Prefs::setFloat("TotalCoins", 12.5f);
  r.frames(1);
  EXPECT_EQ(Prefs::getInt("timeUp", -1), 0);
  EXPECT_EQ(r.w.currency->text, "12.5");
  EXPECT_EQ(r.gc().selfAudioSource(), r.w.selfSource);
  EXPECT_EQ(r.gc().engineCar(), &r.w.engineSound->gameObject());
  EXPECT_TRUE(r.gc().firstTime());
  // The label does not have to follow the preference by itself; updateCurrency reads it again.
  Prefs::setFloat("TotalCoins", 500.0f);
  r.gc().updateCurrency();
  EXPECT_EQ(r.w.currency->text, "500");
}

TEST(GameController, EachOutcomeWaitsThenWritesItsKeyAndLoadsTheResult) {
  struct Case {
    const char* name;
    void (flow::GameController::*op)();
    double wait;  // [s]
    const char* levelEnd;
    bool failDialog;
    const char* cause;
  };
  // A completion keeps the dialog hidden and its text as the scene had it, so it shares the missed
  // station's wording. The accident replaces that text.
  const Case cases[] = {
      {"LevelCompleted", &flow::GameController::LevelCompleted, 4.0, "complete", false, "You missed the station"},
      {"LevelFailed", &flow::GameController::LevelFailed, 2.0, "GameOver", true, "You missed the station"},
      {"LevelFailed_Accident", &flow::GameController::LevelFailed_Accident, 2.0, "GameOver", true,
       "Accident Occured...!!"},
  };
  for (const Case& c : cases) {
    Rig r;
    r.frames(1);
    r.gc().ObjectiveDialogueOk_Button_Click();
    (r.gc().*c.op)();
    EXPECT_TRUE(r.drivingInterfaceHidden()) << c.name;
    EXPECT_EQ(r.w.fail->activeSelf(), c.failDialog) << c.name;
    EXPECT_EQ(r.w.failText->text, c.cause) << c.name;
    // One frame short of the wait: 4 s is 256 frames, so after 255 the level must still be running
    // with no result written. The next frame does both.
    r.frames(static_cast<int>(c.wait * kPerSecond) - 1);
    EXPECT_EQ(r.scene(), "GamePlay") << c.name;
    EXPECT_EQ(Prefs::getString("LevelEnd"), "") << c.name;
    r.frames(1);
    EXPECT_EQ(r.scene(), "LevelEnd") << c.name;
    EXPECT_EQ(Prefs::getString("LevelEnd"), c.levelEnd) << c.name;
    EXPECT_FALSE(r.e.prefs().hasPendingChanges()) << c.name;
    EXPECT_EQ(Prefs::getInt("timeUp"), 0) << c.name;
  }
}

TEST(GameController, NamedMessagesReachTheController) {
  Rig r;
  r.frames(1);
  GameObject* target = r.e.scenes().find("GameController");
  ASSERT_NE(target, nullptr);
  // The return value is the number of receivers, so 1 means that the name reached a single method.
  EXPECT_EQ(r.e.scenes().sendMessage(*target, "LevelFailed"), 1);
  EXPECT_TRUE(r.w.fail->activeSelf());
  r.seconds(2.0);
  EXPECT_EQ(r.scene(), "LevelEnd");
  EXPECT_EQ(Prefs::getString("LevelEnd"), "GameOver");
}

TEST(GameController, FailureThenCompletionOneSecondLater) {
  Rig r;
  r.frames(1);
  r.gc().LevelFailed();
  r.seconds(1.0);
  // Called at 1 s, this would come due at 5 s, but the failure ends the level at 2 s and takes the
  // waiting completion with it.
  r.gc().LevelCompleted();
  r.seconds(1.0);  // the failure comes due at 2 s
  EXPECT_EQ(r.scene(), "LevelEnd");
  EXPECT_EQ(Prefs::getString("LevelEnd"), "GameOver");
}

TEST(GameController, CompletionThenFailureThreeSecondsLater) {
  Rig r;
  r.frames(1);
  r.gc().LevelCompleted();
  r.seconds(3.0);
  r.gc().LevelFailed();
  EXPECT_TRUE(r.w.fail->activeSelf());
  r.seconds(1.0);  // the completion comes due at 4 s, before the failure at 5 s
  EXPECT_EQ(r.scene(), "LevelEnd");
  EXPECT_EQ(Prefs::getString("LevelEnd"), "complete");
}

TEST(GameController, RepeatedCompletionsStartOneRoutineEach) {
  Rig r;
  r.frames(1);
  // Counted as a difference, because the controller may already have routines of its own running.
  const std::size_t before = r.e.scenes().routines().countFor(r.w.gc);
  for (int i = 0; i < 3; ++i) r.gc().LevelCompleted();
  EXPECT_EQ(r.e.scenes().routines().countFor(r.w.gc), before + 3);
  r.seconds(4.0);
  EXPECT_EQ(Prefs::getString("LevelEnd"), "complete");
  EXPECT_EQ(r.scene(), "LevelEnd");
}

TEST(GameController, OilTrainCompletionLoadsInTheSameFrame) {
  Rig r;
  r.frames(1);
  r.gc().LevelFailed();
  r.frames(10);
  r.gc().LevelCompleted_OilTrain();
  EXPECT_TRUE(r.drivingInterfaceHidden());
  // Unlike the other outcomes this one writes its result inside the call, without a wait. The
  // scene itself changes in the next frame.
  EXPECT_EQ(Prefs::getString("LevelEnd"), "complete");
  EXPECT_FALSE(r.e.prefs().hasPendingChanges());
  r.frames(1);
  EXPECT_EQ(r.scene(), "LevelEnd");
  // The failure was called 10 frames before and would come due within this time. Were it still
  // alive, it would replace the result with GameOver.
  r.seconds(3.0);  // the pending failure went with the scene
  EXPECT_EQ(Prefs::getString("LevelEnd"), "complete");
}

TEST(GameController, OilTrainCalledDuringAFrameLoadsAtItsEnd) {
  Rig r;
  r.frames(1);
  // The call comes from an update, while the scene's components are being walked, so the scene
  // can't be replaced on the spot. One frame must still be enough.
  auto* caller = r.e.scenes().createObject("Caller")->addComponent<CallOnce>();
  flow::GameController* gc = r.w.gc;
  caller->fn = [gc] { gc->LevelCompleted_OilTrain(); };
  r.frames(1);
  EXPECT_EQ(r.scene(), "LevelEnd");
  EXPECT_EQ(Prefs::getString("LevelEnd"), "complete");
}

TEST(GameController, PauseFreezesAndResumeRestores) {
  Rig r;
  r.frames(1 + 10);
  r.w.gameSound->play();
  r.frames(30);
  const std::string shown = r.w.timerLabel->text;
  r.gc().PauseBtn();
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_TRUE(r.w.pause->activeSelf());
  EXPECT_FALSE(r.w.gameSound->isPlaying());
  EXPECT_FALSE(r.w.engineSound->enabled());
  EXPECT_FALSE(r.w.timer->enabled());
  EXPECT_EQ(r.w.selfSource->oneShotsPlaying(), 1);  // the click
  // Called while paused, so its wait starts but stands still through the 60 s of frames that
  // follow.
  r.gc().LevelFailed();
  r.seconds(60.0);
  EXPECT_EQ(r.w.timerLabel->text, shown);
  EXPECT_EQ(r.scene(), "GamePlay");  // no wait advances while paused
  r.gc().ResumeBtn();
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(r.w.pause->activeSelf());
  EXPECT_TRUE(r.w.gameSound->isPlaying());
  EXPECT_EQ(r.w.gameSound->time(), 0.0f);  // from its start
  EXPECT_TRUE(r.w.engineSound->enabled());
  EXPECT_TRUE(r.w.timer->enabled());
  // The failure's whole 2 s were still ahead at the resume, since paused frames took nothing off
  // them.
  r.seconds(2.0);
  EXPECT_EQ(r.scene(), "LevelEnd");
}

TEST(GameController, HomeAndRestartResetTheTimeScale) {
  struct Case {
    void (flow::GameController::*op)();
    const char* scene;
  };
  for (Case c : {Case{&flow::GameController::HomeBtn, "Home"}, Case{&flow::GameController::RestartBtn, "GamePlay"}}) {
    Rig r;
    // Differs from the 3 the rig writes, so the check at the end shows that neither button changes
    // the chosen level.
    Prefs::setInt("Level", 7);
    r.frames(1);
    r.gc().PauseBtn();
    (r.gc().*c.op)();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    r.frames(1);
    EXPECT_EQ(r.scene(), c.scene);
    EXPECT_EQ(Prefs::getInt("Level"), 7);
  }
}

TEST(GameController, HomeWithoutAHomeSceneInTheBuildStaysPaused) {
  Rig r(1, true, false);
  r.frames(1);
  r.gc().PauseBtn();
  LogCapture cap;
  r.gc().HomeBtn();
  r.frames(1);
  EXPECT_EQ(r.scene(), "GamePlay");
  // An empty error means that no load was tried: the button finds the scene missing beforehand.
  // The pause must then hold, or the level would run on behind its dialog.
  EXPECT_TRUE(r.e.scenes().lastLoadError().empty());
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_TRUE(r.w.pause->activeSelf());
  EXPECT_EQ(cap.count("the build has no scene \"Home\""), 1);
}

// Two or more outcomes: only the one due first on the game clock is recorded, whether they
// come due in different frames, in one frame, or were all called while paused.
TEST(GameController, TheOutcomeDueFirstDecides) {
  using G = flow::GameController;
  struct Call {
    int frames;  // frames run before the call
    void (G::*op)();
  };
  struct Case {
    const char* name;
    double dt;    // [s] per frame
    bool paused;  // the calls are made while paused, then the game resumes
    std::vector<Call> calls;
    const char* levelEnd;
  };
  // With equal due times the earlier call wins: a completion at 0 s and a failure 128 frames later
  // both come due at 4 s, and the result is complete. While paused the clock stands still, so the
  // shorter wait of a failure beats a completion called before it.
  const Case cases[] = {
      {"completion, then a failure due at the same moment", kDt, false,
       {{0, &G::LevelCompleted}, {2 * kPerSecond, &G::LevelFailed}}, "complete"},
      // Completion due at 4.32 s, failure at 4.24 s: both in the frame that ends at 4.48 s.
      {"completion, then a failure due a little earlier in the same frame", 0.32, false,
       {{0, &G::LevelCompleted}, {6, &G::LevelFailed}}, "GameOver"},
      {"failure and completion called in the same frame", kDt, false,
       {{0, &G::LevelFailed}, {0, &G::LevelCompleted}}, "GameOver"},
      {"while paused: completions and failures", kDt, true,
       {{0, &G::LevelCompleted}, {0, &G::LevelFailed}, {0, &G::LevelCompleted}, {0, &G::LevelFailed_Accident}},
       "GameOver"},
      {"while paused: a failure, then the oil train's completion at once", kDt, true,
       {{0, &G::LevelFailed}, {0, &G::LevelCompleted_OilTrain}}, "complete"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig r;
    fixtures::step(r.e, 1, c.dt);
    LogCapture cap;
    if (c.paused) r.gc().PauseBtn();
    for (const Call& call : c.calls) {
      fixtures::step(r.e, call.frames, c.dt);
      (r.gc().*call.op)();
    }
    // The controller is still there even after the oil train's completion, because the scene
    // changes in a frame and none has run since that call.
    if (c.paused) r.gc().ResumeBtn();
    // Long enough for the longest wait at either frame length: 384 frames at 1/64 s, or 18 frames
    // (5.76 s) at 0.32 s.
    fixtures::step(r.e, static_cast<int>(6.0 / c.dt), c.dt);
    EXPECT_EQ(r.scene(), "LevelEnd");
    EXPECT_EQ(Prefs::getString("LevelEnd"), c.levelEnd);
    // A single line in the log shows that the later outcomes were dropped, not written and then
    // overwritten.
    EXPECT_EQ(cap.count("level end: "), 1);
  }
}

TEST(GameController, HornSoundsOncePerClipLength) {
  Rig r;
  r.frames(1);
  r.gc().Play_horn_sound(r.horn);
  EXPECT_EQ(r.w.selfSource->oneShotsPlaying(), 1);
  EXPECT_FALSE(r.gc().hornReady());
  r.seconds(0.5);
  r.gc().Play_horn_sound(r.horn);
  EXPECT_EQ(r.w.selfSource->oneShotsPlaying(), 1);  // still the first
  // Now 2.5 s after the first press, past the clip's 2 s. The press at 0.5 s was ignored and did
  // not extend the wait.
  r.seconds(2.0);
  ASSERT_EQ(r.w.selfSource->oneShotsPlaying(), 0);
  EXPECT_TRUE(r.gc().hornReady());
  r.gc().Play_horn_sound(r.horn);
  EXPECT_EQ(r.w.selfSource->oneShotsPlaying(), 1);
}

TEST(GameController, HornIsSilentWithoutASourceOrWithItsOwnClip) {
  {
    Rig r(1, false);
    r.frames(1);
    r.gc().Play_horn_sound(r.horn);
    // Nothing sounded, so no wait may start. Otherwise the horn would be blocked for a sound
    // nobody heard.
    EXPECT_TRUE(r.gc().hornReady());
  }
  {
    Rig r;
    // Set before the first frame, so the controller already meets the source with the horn as its
    // own clip.
    r.w.selfSource->clip = r.horn;
    r.frames(1);
    r.gc().Play_horn_sound(r.horn);
    EXPECT_EQ(r.w.selfSource->oneShotsPlaying(), 0);
    EXPECT_TRUE(r.gc().hornReady());
  }
}

TEST(GameController, NextStationMessageShowsForThreeSeconds) {
  Rig r;
  r.frames(1);
  // Closes the dialog shown at the start, so that its being open below is the message's doing.
  r.gc().ObjectiveDialogueOk_Button_Click();
  r.gc().NextObjective_Message_Display();
  EXPECT_TRUE(r.w.objective->activeSelf());
  EXPECT_FALSE(r.w.objectiveChild1->activeSelf());
  EXPECT_EQ(r.w.objectiveText->text, "    -> Drive Train To Next Station!!!");
  // 191 frames, one short of 3 s; the dialog closes on the 192nd.
  r.frames(3 * kPerSecond - 1);
  EXPECT_TRUE(r.w.objective->activeSelf());
  r.frames(1);
  EXPECT_FALSE(r.w.objective->activeSelf());
}

TEST(GameController, CanvasItemsSkipEmptyEntries) {
  Rig r;
  r.frames(1);
  r.gc().Manage_Ui_Canvas_Items(false);
  for (GameObject* o : r.w.items) EXPECT_FALSE(o->activeSelf());
  r.gc().Manage_Ui_Canvas_Items(true);
  for (GameObject* o : r.w.items) EXPECT_TRUE(o->activeSelf());
}

TEST(GameController, BrakeButtonMovesTheThrottleToZero) {
  Rig r;
  r.frames(1);
  r.w.slider->setValue(0.8f);
  // A binding on the slider shows that the brake counts as a slider move.
  r.w.slider->onValueChanged.push_back(Binding{&r.w.gc->gameObject(), "GameController", "updateCurrency", {}});
  // Written after the first frame, so the label can read 3 only if the brake's move of the slider
  // ran the binding.
  Prefs::setFloat("TotalCoins", 3.0f);
  r.gc().brakeButtonClick();
  EXPECT_EQ(r.w.slider->value(), 0.0f);
  EXPECT_EQ(r.w.currency->text, "3");
}

TEST(GameController, MissingReferencesAreLoggedOnce) {
  Engine e;
  flow::GameController* gc = nullptr;
  // A controller alone in its scene, with none of its references set. The calls must get through
  // without them.
  fixtures::load(e, "GamePlay", [&](Scene& s) {
    gc = s.createObject("GameController")->addComponent<flow::GameController>();
  });
  LogCapture cap;
  fixtures::step(e, 1);
  gc->PauseBtn();
  gc->ResumeBtn();
  // A second pause, to show that the same gap is not logged again.
  gc->PauseBtn();
  EXPECT_EQ(cap.count("GamePlay: /GameController: GameController.PauseDialogue: is missing"), 0);  // the rule's
  bool named = false;
  // The missing dialog is a matter for the field rules, so it is looked for in their findings and
  // must be absent from the controller's own log lines.
  for (const auto& f : engine::checkFieldRules(*engine::Registry::global().find("GameController"), *gc))
    named = named || (f.field == "GameController.PauseDialogue" && f.message == "is missing");
  EXPECT_TRUE(named);
  EXPECT_EQ(cap.count("GameController.Timeee: is missing or has no Timer"), 1);
  EXPECT_EQ(cap.count("GameController.Engine: no object tagged \"car\" with an AudioSource"), 1);
  // The time scale is reached through static calls and the last call was a pause, so normal speed
  // is put back for whatever runs next.
  Time::setTimeScale(1.0f);
}

TEST(GameController, MusicPlaysOnTheMainCamera) {
  Rig r;
  r.frames(1);
  // Made after the controller's first frame, so PlayMusic has to find the camera when it is
  // called.
  GameObject* cam = r.e.scenes().createObject("Main Camera");
  cam->setTag("MainCamera");
  auto* source = cam->addComponent<AudioSource>();
  r.gc().music = fixtures::makeClip(*r.e.scenes().activeScene(), "Music", 30.0f);
  r.gc().PlayMusic();
  EXPECT_EQ(source->oneShotsPlaying(), 1);
}

TEST(BroadCasted_Messages, LoadTheResultOrHome) {
  {
    Rig r;
    r.frames(1);
    r.messages->Load_FinalScene();
    r.frames(1);
    EXPECT_EQ(r.scene(), "LevelEnd");
    // The default tells an empty value from a missing key. Loading the result this way writes no
    // outcome of its own.
    EXPECT_EQ(Prefs::getString("LevelEnd", "missing"), "");  // as the countdown wrote it
  }
  {
    Rig r;
    r.frames(1);
    Time::setTimeScale(0.0f);
    r.messages->Load_Home();
    r.frames(1);
    EXPECT_EQ(r.scene(), "Home");
    // Unlike the controller's HomeBtn, this way home leaves the time scale as it was.
    EXPECT_EQ(Time::timeScale(), 0.0f);
  }
}

TEST(GameController, LeavingTheWindowOrLosingThePadPausesTheLevel) {
  struct Case {
    const char* name;
    std::function<void(Input&)> leave;
    bool settingOn;
    bool pauses;
  };
  const Case cases[] = {
      {"focus lost or minimised", [](Input& in) { in.setWindowLeft(); }, true, true},
      {"the pad pulled out", [](Input& in) { in.setPadConnected(false); }, true, true},
      {"the setting off", [](Input& in) { in.setWindowLeft(); }, false, false},
  };
  for (const Case& c : cases) {
    Rig r;
    Prefs::setInt("Settings.PauseWhenAway", c.settingOn ? 1 : 0);
    r.frames(1);
    r.gc().ObjectiveDialogueOk_Button_Click();
    // The pad is connected for a whole frame first, so that pulling it out is a change the
    // controller can notice.
    r.e.input().setPadConnected(true);
    r.frames(1);
    bool fed = false;
    // The event arrives from inside the frame, where real input is read, and once only, so a
    // repeat can't hide a missed one.
    r.e.setInputSource([&] {
      if (!fed) c.leave(r.e.input());
      fed = true;
    });
    r.frames(1);
    // The source refers to locals of this loop by reference and must be gone before they are.
    r.e.setInputSource(nullptr);
    EXPECT_EQ(r.w.pause->activeSelf(), c.pauses) << c.name;
    EXPECT_EQ(Time::timeScale(), c.pauses ? 0.0f : 1.0f) << c.name;
  }
}

TEST(GameController, TheResultLearnsWhatEndedTheLevel) {
  struct Case {
    const char* name;
    std::function<void(Rig&)> end;
    const char* cause;
    int served;
  };
  const Case cases[] = {
      {"a missed station", [](Rig& r) { r.gc().LevelFailed(); }, "missed", 0},
      {"a crash", [](Rig& r) { r.gc().LevelFailed_Accident(); }, "crash", 0},
      {"a road vehicle",
       [](Rig& r) {
         // Named before the failure, so the result gets this cause in place of the "missed" that
         // LevelFailed gives alone.
         r.gc().FailureCause("crossing");
         r.gc().LevelFailed();
       },
       "crossing", 0},
      {"a completion", [](Rig& r) { r.gc().LevelCompleted(); }, "", -1},
  };
  for (const Case& c : cases) {
    Rig r;
    Prefs::setFloat("TotalCoins", 300.0f);
    r.frames(1);
    r.gc().ObjectiveDialogueOk_Button_Click();
    Prefs::setFloat("TotalCoins", 200.0f);  // a fine at a signal
    c.end(r);
    // Covers the completion's 4 s as well as the failures' 2 s.
    r.seconds(4.5);
    ASSERT_EQ(r.scene(), "LevelEnd") << c.name;
    EXPECT_EQ(Prefs::getString("LevelEndCause"), c.cause) << c.name;
    // The level began with 300 coins and ended with 200, so the result gets the change of -100,
    // not the balance.
    EXPECT_FLOAT_EQ(Prefs::getFloat("LevelEndCoins"), -100.0f) << c.name;
    EXPECT_GT(Prefs::getInt("LevelEndSecondsLeft"), 200) << c.name;
    // A negative served marks the completion, which must report all the stations as served.
    if (c.served < 0) EXPECT_EQ(Prefs::getInt("LevelEndStations"), Prefs::getInt("LevelEndStationsTotal")) << c.name;
  }
}

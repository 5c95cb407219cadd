// Headless AudioSource timing and state, and what an output is told.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "AudioTestScene.h"
#include "engine/core/Time.h"

using namespace engine;
using namespace audiotest;

namespace {

struct PlaybackCase {
  const char* name;
  float length;     // [s]
  bool loop;
  float timeScale;  // audio runs on unscaled time, so 0 must not hold a clip
  int frames;       // of kDt after play()
  bool playing;     // expected afterwards
  float time;       // expected time() afterwards [s]
};

// Holds no state; it only gives each test its row of the table.
class PlaybackTiming : public ::testing::TestWithParam<PlaybackCase> {};

TEST_P(PlaybackTiming, IsPlayingFollowsTheClipLength) {
  const PlaybackCase& c = GetParam();
  Engine e;
  // Fields not named here keep the defaults of SpeakerSetup. The source belongs to the scene in e
  // and must not be used after e is gone.
  AudioSource* src = loadSpeakerScene(e, {.length = c.length, .loop = c.loop});
  ASSERT_NE(src, nullptr);
  Time::setTimeScale(c.timeScale);
  src->play();
  EXPECT_TRUE(src->isPlaying());
  run(e, c.frames);
  EXPECT_EQ(src->isPlaying(), c.playing);
  EXPECT_NEAR(src->time(), c.time, 1e-3);
}

// A frame is 1/60 s, so a 1 s clip still plays after 59 frames and has ended after 60, when its
// time reads 0 again. A loop wraps: 90 frames are 1.5 s, which leaves 0.5. A clip of length zero
// has to end even when looping, as it has no length to wrap around. The last argument turns each
// row's name into the test's name, so names must be unique and contain only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    AudioSource, PlaybackTiming,
    ::testing::Values(PlaybackCase{"OneFrameBeforeTheEnd", 1.0f, false, 1.0f, 59, true, 59 * kDt},
                      PlaybackCase{"EndsAtItsLength", 1.0f, false, 1.0f, 60, false, 0.0f},
                      PlaybackCase{"EndsWhilePaused", 1.0f, false, 0.0f, 60, false, 0.0f},
                      PlaybackCase{"RunsOnUnscaledTime", 1.0f, false, 0.25f, 30, true, 0.5f},
                      PlaybackCase{"ShortClipEndsWithinAFrame", 0.001f, false, 1.0f, 1, false, 0.0f},
                      PlaybackCase{"ZeroLengthEndsAtOnce", 0.0f, true, 1.0f, 1, false, 0.0f},
                      PlaybackCase{"LoopKeepsPlaying", 1.0f, true, 1.0f, 90, true, 0.5f},
                      PlaybackCase{"LoopKeepsPlayingWhilePaused", 0.5f, true, 0.0f, 600, true, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// Plays its source on its first update, i.e. in the middle of a frame.
struct PlayOnFirstUpdate : Component {
  void start() override { getComponent<AudioSource>()->play(); }
};

TEST(AudioSource, ClipStartedDuringAFrameIsTimedFromTheNextFrame) {
  Engine e;
  AudioSource* src = loadSpeakerScene(e, {.length = 1.0f});
  // Added after the scene has loaded, so its start() runs inside the next frame and not during the
  // load.
  src->gameObject().addComponent<PlayOnFirstUpdate>();
  run(e, 1);
  ASSERT_TRUE(src->isPlaying());
  // The frame in which play() was called adds nothing, so the 1 s clip needs 60 more frames: it
  // still plays after 59 of them and has ended after the last.
  EXPECT_FLOAT_EQ(src->time(), 0.0f);
  run(e, 59);
  EXPECT_TRUE(src->isPlaying());
  run(e, 1);
  EXPECT_FALSE(src->isPlaying());
}

TEST(AudioSource, PlayRestartsFromTheBeginning) {
  Engine e;
  AudioSource* src = loadSpeakerScene(e, {.length = 1.0f});
  src->play();
  run(e, 45);
  // If play() were ignored on a playing source, the clip would end 15 frames from here and the
  // checks below would find it silent.
  src->play();
  run(e, 45);  // 1.5 s after the first play, 0.75 s after the second
  EXPECT_TRUE(src->isPlaying());
  EXPECT_NEAR(src->time(), 0.75f, 1e-3);
}

TEST(AudioSource, OneShotLeavesTheMainClipAlone) {
  Engine e;
  AudioSource* src = loadSpeakerScene(e, {.length = 1.0f});
  AudioClip* main = src->clip;
  AudioClip* shot = addClip(*e.scenes().find("Clips"), "click", 0.25f);

  src->playOneShot(shot);
  // isPlaying() speaks for the main clip only; one-shots are counted separately.
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(src->clip, main);
  EXPECT_EQ(src->oneShotsPlaying(), 1);

  src->play();
  src->playOneShot(shot);
  EXPECT_EQ(src->oneShotsPlaying(), 2);
  // 15 frames are 0.25 s. Both one-shots end here, although one was started before the main clip
  // and one after, while the main clip is a quarter of the way through.
  run(e, 15);  // the one-shots' length
  EXPECT_EQ(src->oneShotsPlaying(), 0);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_EQ(src->clip, main);
  EXPECT_NEAR(src->time(), 0.25f, 1e-3);
}

TEST(AudioSource, OneShotsOverlapAndEndEachAfterItsOwnLength) {
  Engine e;
  AudioSource* src = loadSpeakerScene(e, {});
  GameObject& clips = *e.scenes().find("Clips");
  src->playOneShot(addClip(clips, "click", 0.1f));
  src->playOneShot(addClip(clips, "horn", 0.5f));
  src->playOneShot(nullptr);  // a missing clip plays nothing
  EXPECT_EQ(src->oneShotsPlaying(), 2);
  // 6 frames are 0.1 s, the end of the click. The 24 after that make 0.5 s in all, the end of the
  // horn.
  run(e, 6);
  EXPECT_EQ(src->oneShotsPlaying(), 1);
  run(e, 24);
  EXPECT_EQ(src->oneShotsPlaying(), 0);
}

TEST(AudioSource, StopEndsTheClipAndEveryOneShot) {
  Engine e;
  AudioSource* src = loadSpeakerScene(e, {.length = 2.0f, .loop = true});
  src->play();
  // One clip can sound as the main clip and as a one-shot at the same time.
  src->playOneShot(src->clip);
  run(e, 10);
  src->stop();
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(src->time(), 0.0f);
  EXPECT_EQ(src->oneShotsPlaying(), 0);
  // The source is set to loop, so further frames show that stopping it is final.
  run(e, 10);
  EXPECT_FALSE(src->isPlaying());
}

// A way to silence a source and the step that undoes it. Plain function pointers are enough
// because the lambdas capture nothing.
struct SilenceCase {
  const char* name;
  void (*silence)(AudioSource&);
  void (*restore)(AudioSource&);
};

class SilencedSource : public ::testing::TestWithParam<SilenceCase> {};

TEST_P(SilencedSource, StopsAndStaysStoppedWhenBack) {
  Engine e;
  // Five seconds and looping, while the test runs three frames, so neither the clip nor the
  // one-shot can end by itself.
  AudioSource* src = loadSpeakerScene(e, {.length = 5.0f, .loop = true});
  src->play();
  src->playOneShot(src->clip);
  run(e, 2);
  GetParam().silence(*src);
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(src->oneShotsPlaying(), 0);
  src->play();  // an inactive source cannot play
  src->playOneShot(src->clip);
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(src->oneShotsPlaying(), 0);
  GetParam().restore(*src);
  // A frame is run after restoring, so a clip resumed by the next update would be noticed too.
  run(e, 1);
  EXPECT_FALSE(src->isPlaying());  // not playOnAwake: nothing resumes
}

INSTANTIATE_TEST_SUITE_P(
    AudioSource, SilencedSource,
    ::testing::Values(
        SilenceCase{"ComponentDisabled", [](AudioSource& s) { s.setEnabled(false); },
                    [](AudioSource& s) { s.setEnabled(true); }},
        SilenceCase{"ObjectDeactivated", [](AudioSource& s) { s.gameObject().setActive(false); },
                    [](AudioSource& s) { s.gameObject().setActive(true); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AudioSource, PlayOnAwakeStartsWhenEnabledAndAgainWhenReenabled) {
  Engine e;
  AudioSource* src = loadSpeakerScene(e, {.length = 1.0f, .playOnAwake = true});
  // No frame has run yet: loading the scene is enough to start the clip.
  EXPECT_TRUE(src->isPlaying());
  run(e, 30);
  // Half a second into the clip. Enabling it again has to start from 0 and not carry on from 0.5.
  src->setEnabled(false);
  src->setEnabled(true);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_EQ(src->time(), 0.0f);
}

TEST(AudioSource, PlayOnAwakeWithoutAClipPlaysNothing) {
  Engine e;
  e.scenes().registerScene("NoClip", [](Scene& s) {
    // The clip is left unset, so both the automatic start and the explicit play() below meet a
    // null clip.
    s.createObject("Speaker")->addComponent<AudioSource>()->playOnAwake = true;
  });
  std::string err;
  ASSERT_TRUE(e.scenes().loadSceneNow("NoClip", err)) << err;
  auto* src = e.scenes().findObjectOfType<AudioSource>();
  EXPECT_FALSE(src->isPlaying());
  src->play();
  run(e, 1);
  EXPECT_FALSE(src->isPlaying());
}

TEST(AudioSource, InstantiatedCopyOfAPlayingSourceIsSilent) {
  Engine e;
  AudioSource* src = loadSpeakerScene(e, {.length = 3.0f});
  src->play();
  src->playOneShot(src->clip);
  // The copy takes over settings, such as the pointer to the same clip, but not the playback state
  // of the original.
  GameObject* copy = e.scenes().instantiate(src->gameObject(), Vec3(0), Quat(1, 0, 0, 0));
  ASSERT_NE(copy, nullptr);
  auto* c = copy->getComponent<AudioSource>();
  ASSERT_NE(c, nullptr);
  EXPECT_FALSE(c->isPlaying());
  EXPECT_EQ(c->oneShotsPlaying(), 0);
  EXPECT_EQ(c->clip, src->clip);
}

TEST(AudioSystem, ListenerVolumeIsClampedToUnitRange) {
  const struct {
    float in, out;
  } cases[] = {{0.5f, 0.5f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {-1.0f, 0.0f}, {3.0f, 1.0f},
               {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
  // Used without an engine, since the volume needs neither a scene nor an output.
  AudioSystem a;
  for (const auto& c : cases) {
    // NaN compares false with any number, so an ordinary minimum and maximum can let it through;
    // it has to come out as 0.
    a.setListenerVolume(c.in);
    EXPECT_EQ(a.listenerVolume(), c.out) << "in " << c.in;
  }
}

// --- what an output is told ---

struct Event {
  std::string what;  // "start", "shot", "stop", "update"
  const AudioSource* source;
  // The id of the one-shot for a "shot", and 0 for the main clip and for stops.
  std::uint32_t voice;
};

struct RecordingOutput : AudioOutput {
  std::vector<Event> events;
  // Starts outside the valid range of 0 to 1, so a value from a real update can be told from none.
  float lastListener = -1.0f;
  void started(AudioSource& s, AudioClip&, bool main) override {
    // Relies on the source adding a one-shot to its list before telling the output; otherwise
    // back() would give an older entry or read an empty list.
    events.push_back({main ? "start" : "shot", &s, main ? 0u : s.oneShots().back().id});
  }
  void stopped(AudioSource& s) override { events.push_back({"stop", &s, 0}); }
  void update(const std::vector<AudioSource*>&, float listener) override { lastListener = listener; }
  int count(const std::string& what) const {
    int n = 0;
    for (const Event& ev : events) n += ev.what == what;
    return n;
  }
};

TEST(AudioSystem, OutputHearsStartsOneShotsAndStops) {
  Engine e;
  RecordingOutput out;
  e.audio().setOutput(&out);
  AudioSource* src = loadSpeakerScene(e, {.length = 1.0f});
  src->play();
  src->playOneShot(src->clip);
  src->playOneShot(src->clip);
  // Stops the test on a wrong count, because the lines below index into the list.
  ASSERT_EQ(out.events.size(), 3u);
  EXPECT_EQ(out.events[0].what, "start");
  EXPECT_EQ(out.events[1].what, "shot");
  EXPECT_NE(out.events[1].voice, out.events[2].voice);  // each one-shot can be told apart
  e.audio().setListenerVolume(0.25f);
  // The output gets the listener volume with the frame's update, so a frame has to run before it
  // can be checked.
  run(e, 1);
  EXPECT_EQ(out.lastListener, 0.25f);
  src->stop();
  // One call covers the main clip and both one-shots.
  EXPECT_EQ(out.count("stop"), 1);
  // The engine does not own this output, and out is destroyed before e, so it has to be detached
  // first.
  e.audio().setOutput(nullptr);
}

struct LeaveCase {
  const char* name;
  // Gets the engine as well, since destroying objects and changing scenes go through it.
  void (*leave)(Engine&, AudioSource&);
};

class SourceLeaving : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(SourceLeaving, OutputIsToldToStopIt) {
  Engine e;
  RecordingOutput out;
  e.audio().setOutput(&out);
  AudioSource* src = loadSpeakerScene(e, {.length = 5.0f, .loop = true});
  src->play();
  GetParam().leave(e, *src);
  // The source may no longer exist after this frame, so the checks below look only at the output
  // and the engine.
  run(e, 1);  // destruction and scene loads take effect at the end of the frame
  // At least one, since a way of leaving may report the stop more than once.
  EXPECT_GE(out.count("stop"), 1);
  EXPECT_TRUE(e.audio().sources().empty());
  e.audio().setOutput(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    AudioSystem, SourceLeaving,
    ::testing::Values(
        LeaveCase{"Disabled", [](Engine&, AudioSource& s) { s.setEnabled(false); }},
        LeaveCase{"ObjectDeactivated", [](Engine&, AudioSource& s) { s.gameObject().setActive(false); }},
        LeaveCase{"ComponentDestroyed", [](Engine& e, AudioSource& s) { e.scenes().destroy(s); }},
        LeaveCase{"ObjectDestroyed", [](Engine& e, AudioSource& s) { e.scenes().destroy(s.gameObject()); }},
        LeaveCase{"SceneUnloaded",
                  [](Engine& e, AudioSource&) {
                    // Builds nothing, so no source is left once this scene has replaced the first.
                    e.scenes().registerScene("Empty", [](Scene&) {});
                    e.scenes().loadScene("Empty");
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AudioSystem, AdoptedOutputIsReplacedAndClosedByTheEngine) {
  // Counts destructions through a pointer, because the count has to outlive the output itself.
  struct Counted : AudioOutput {
    int* closed;
    explicit Counted(int* c) : closed(c) {}
    ~Counted() override { ++*closed; }
    void started(AudioSource&, AudioClip&, bool) override {}
    void stopped(AudioSource&) override {}
    void update(const std::vector<AudioSource*>&, float) override {}
  };
  // Declared outside the block, since the second output is destroyed together with the engine at
  // its end.
  int closed = 0;
  {
    Engine e;
    e.audio().adoptOutput(std::make_unique<Counted>(&closed));
    e.audio().adoptOutput(std::make_unique<Counted>(&closed));
    // Adopting the second output destroys the first at once, without waiting for a frame.
    EXPECT_EQ(closed, 1);
    EXPECT_NE(e.audio().output(), nullptr);
  }
  EXPECT_EQ(closed, 2);
}

}  // namespace

// The mixer output on the dummy driver: channels follow the sources, volumes, the mixed
// level, and silence when no device opens.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <string>
#include <vector>

#include "AudioTestScene.h"
#include "engine/audio/ClipSynth.h"
#include "engine/audio/MixerOutput.h"
#include "engine/core/Log.h"

using namespace engine;
using namespace audiotest;

namespace {

class Mixer : public ::testing::Test {
 protected:
  // The raw pointer has to be taken before the move, because the engine owns the output afterwards
  // and the local pointer is empty. If the output does not open, the assertion leaves SetUp before
  // anything is adopted.
  void SetUp() override {
    // Never a real device from a test, however the binary was started.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto out = MixerOutput::open();
    ASSERT_NE(out, nullptr) << "the dummy audio driver did not open";
    mixer = out.get();
    e.audio().adoptOutput(std::move(out));
  }

  // mainChannel() gives -1 for a source without a channel, so negative numbers are ruled out
  // before the mixer is asked.
  bool channelLive(int ch) const { return ch >= 0 && MixerOutput::channelPlaying(ch); }

  // The dummy driver mixes in real time on its own thread: wait for it to have mixed `samples`.
  bool waitForCapture(std::size_t samples) {
    // Polls in steps of 5 ms and gives up after about 5 s. The count is read once more after the
    // loop, so a timeout comes back as false instead of hanging the test.
    for (int waited = 0; waited < 5000 && mixer->capturedSamples() < samples; waited += 5) SDL_Delay(5);
    return mixer->capturedSamples() >= samples;
  }

  // Records for real time and takes the RMS of `samples` values after dropping the first `skip`.
  // The data is read only after the capture is stopped, and whatever was mixed beyond the window
  // is ignored. Tests call this several times in a row, so each capture has to count from zero.
  float capturedRms(std::size_t skip, std::size_t samples) {
    mixer->startCapture();
    EXPECT_TRUE(waitForCapture(skip + samples));
    mixer->stopCapture();
    const std::vector<std::int16_t> all = mixer->captured();
    return ClipSynth::rms(std::vector<std::int16_t>(all.begin() + skip, all.begin() + skip + samples));
  }

  Engine e;
  // Points into the output that the engine owns, so it is valid only while that output stays
  // adopted.
  MixerOutput* mixer = nullptr;
};

TEST_F(Mixer, ClipPlaysOnAChannelUntilItsLengthHasPassed) {
  AudioSource* src = loadSpeakerScene(e, {.synth = "horn", .length = 0.5f});
  src->play();
  const int ch = mixer->mainChannel(*src);
  EXPECT_TRUE(channelLive(ch));
  // Frames are 1/60 s long: 29 of them make about 0.483 s, just short of the 0.5 s clip, and the
  // next one reaches its end.
  run(e, 29);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_TRUE(channelLive(ch));
  run(e, 1);
  EXPECT_FALSE(src->isPlaying());
  // The source has given up its channel by now, which is why the number saved in `ch` is needed to
  // ask about the channel itself.
  EXPECT_EQ(mixer->mainChannel(*src), -1);
  EXPECT_FALSE(MixerOutput::channelPlaying(ch));  // halted on the headless clock, not the device's
}

TEST_F(Mixer, LoopingSourceKeepsItsChannelPastTheClipLength) {
  AudioSource* src = loadSpeakerScene(e, {.synth = "engine", .length = 0.5f, .loop = true});
  src->play();
  const int ch = mixer->mainChannel(*src);
  // 120 frames are 2 s, four times the length of the clip.
  run(e, 120);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_EQ(mixer->mainChannel(*src), ch);
  EXPECT_TRUE(channelLive(ch));
}

TEST_F(Mixer, PlayAgainRestartsOnOneChannel) {
  AudioSource* src = loadSpeakerScene(e, {.synth = "horn", .length = 2.0f});
  src->play();
  run(e, 10);
  // Playing again replaces the running sound instead of adding to it. Only the number of channels
  // is checked, so the restart may land on a different one.
  src->play();
  EXPECT_EQ(mixer->channelsOf(*src).size(), 1u);
  EXPECT_TRUE(channelLive(mixer->mainChannel(*src)));
}

TEST_F(Mixer, OneShotsTakeTheirOwnChannelsAndFreeThem) {
  AudioSource* src = loadSpeakerScene(e, {.synth = "engine", .length = 1.0f, .loop = true});
  AudioClip* click = addClip(*e.scenes().find("Clips"), "click", 0.1f);
  src->play();
  src->playOneShot(click);
  src->playOneShot(click);
  // One channel for the loop and one for each shot: the same clip played twice in a row overlaps
  // itself and does not restart.
  const std::vector<int> chs = mixer->channelsOf(*src);
  ASSERT_EQ(chs.size(), 3u);
  for (int ch : chs) EXPECT_TRUE(channelLive(ch)) << ch;
  // Six frames are 0.1 s, the length of the click, so both shots end here and only the looping
  // main channel is left.
  run(e, 6);
  EXPECT_EQ(mixer->channelsOf(*src), std::vector<int>{mixer->mainChannel(*src)});
  EXPECT_TRUE(src->isPlaying());
}

TEST_F(Mixer, ChannelsGrowWhenAllAreBusy) {
  AudioSource* src = loadSpeakerScene(e, {.synth = "horn", .length = 2.0f});
  // More than twice the initial number of channels, so doubling the pool once would not be enough.
  const int shots = MixerOutput::kFirstChannels * 2 + 3;
  // play() is not called, so all these channels belong to one-shots, which do not cut each other
  // off.
  for (int i = 0; i < shots; ++i) src->playOneShot(src->clip);
  const std::vector<int> chs = mixer->channelsOf(*src);
  EXPECT_EQ(static_cast<int>(chs.size()), shots);
  EXPECT_GE(mixer->channelCount(), shots);
  for (int ch : chs) EXPECT_TRUE(channelLive(ch)) << ch;
}

// The action is a plain function pointer, so the lambdas in the table below cannot capture
// anything and get the engine and the source as arguments.
struct SilenceCase {
  const char* name;
  void (*silence)(Engine&, AudioSource&);
};

// Mixer is already a gtest Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class MixerSilence : public Mixer, public ::testing::WithParamInterface<SilenceCase> {};

TEST_P(MixerSilence, SourceThatStopsOrLeavesFreesItsChannels) {
  AudioSource* src = loadSpeakerScene(e, {.synth = "engine", .length = 1.0f, .loop = true});
  src->play();
  src->playOneShot(src->clip);
  // The channel numbers are saved first because some cases destroy the source. After the action
  // only these numbers are used, not `src`.
  const std::vector<int> chs = mixer->channelsOf(*src);
  ASSERT_EQ(chs.size(), 2u);
  GetParam().silence(e, *src);
  // Destroying an object and loading a scene take effect during a frame, not at the call, so one
  // frame has to pass before the channels are checked.
  run(e, 1);
  for (int ch : chs) EXPECT_FALSE(MixerOutput::channelPlaying(ch)) << ch;
}

INSTANTIATE_TEST_SUITE_P(
    Mixer, MixerSilence,
    ::testing::Values(
        SilenceCase{"Stopped", [](Engine&, AudioSource& s) { s.stop(); }},
        SilenceCase{"Disabled", [](Engine&, AudioSource& s) { s.setEnabled(false); }},
        SilenceCase{"ObjectDeactivated", [](Engine&, AudioSource& s) { s.gameObject().setActive(false); }},
        SilenceCase{"Destroyed", [](Engine& e, AudioSource& s) { e.scenes().destroy(s.gameObject()); }},
        SilenceCase{"SceneUnloaded",
                    [](Engine& e, AudioSource&) {
                      e.scenes().registerScene("Empty", [](Scene&) {});
                      e.scenes().loadScene("Empty");
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Mixer, ChannelVolumeIsSourceVolumeTimesListenerVolume) {
  // Expected is source x listener x 128, held to 0 to 128: 0.5 x 0.5 gives 32, a source volume of
  // 2 still gives 128, and -1 gives 0.
  const struct {
    float source, listener;
    int expected;  // of 128
  } cases[] = {{1.0f, 1.0f, 128}, {0.5f, 1.0f, 64}, {1.0f, 0.5f, 64}, {0.5f, 0.5f, 32},
               {1.0f, 0.0f, 0},   {2.0f, 1.0f, 128}, {-1.0f, 1.0f, 0}};
  AudioSource* src = loadSpeakerScene(e, {.synth = "engine", .length = 1.0f, .loop = true});
  src->play();
  // The one-shot puts a second channel under test, so that both kinds follow the volume. It lasts
  // 1 s, and the seven cases take only seven frames, so it is still playing at the last one.
  src->playOneShot(src->clip);
  for (const auto& c : cases) {
    src->volume = c.source;
    e.audio().setListenerVolume(c.listener);
    run(e, 1);
    for (int ch : mixer->channelsOf(*src))
      EXPECT_EQ(MixerOutput::channelVolume(ch), c.expected) << c.source << " x " << c.listener;
  }
}

TEST_F(Mixer, SoundStartedAfterAVolumeChangePlaysAtTheNewVolume) {
  AudioSource* src = loadSpeakerScene(e, {.synth = "click", .length = 0.1f});
  e.audio().setListenerVolume(0.0f);
  src->play();  // before any frame has told the output
  // The volume has to be applied when the channel starts. If it were only updated once a frame,
  // the sound would be heard at full level until the next frame.
  EXPECT_EQ(MixerOutput::channelVolume(mixer->mainChannel(*src)), 0);
}

TEST_F(Mixer, ListenerVolumeScalesTheMixedOutput) {
  // Captures pass in device time while the engine clock stands still between the run() calls, so
  // the looping tone goes on sounding through all three measurements.
  AudioSource* src = loadSpeakerScene(e, {.synth = "tone", .length = 10.0f, .loop = true});
  src->play();
  run(e, 1);
  const std::size_t skip = 1024, samples = 4096;  // skip the fade-in
  const float full = capturedRms(skip, samples);
  e.audio().setListenerVolume(0.5f);
  // A frame has to run after each change, since that is when the new listener volume reaches a
  // channel that is already playing.
  run(e, 1);
  const float half = capturedRms(skip, samples);
  e.audio().setListenerVolume(0.0f);
  run(e, 1);
  const float muted = capturedRms(skip, samples);

  // The tone peaks at 70 % of full scale: its RMS is that over the square root of 2.
  EXPECT_NEAR(full, 0.7f * 32767 / std::sqrt(2.0f), 300.0f);
  EXPECT_NEAR(half / full, 0.5f, 0.02f);
  EXPECT_EQ(muted, 0.0f);
}

TEST_F(Mixer, UnknownRecipePlaysSilenceWithOneLine) {
  LogCapture log;
  AudioSource* src = loadSpeakerScene(e, {.synth = "nonesuch", .length = 0.5f}, "Depot");
  src->play();
  // The unknown recipe is asked for three times, by play, one-shot and play again, yet it may be
  // reported only once.
  src->playOneShot(src->clip);
  run(e, 5);
  src->play();
  EXPECT_EQ(log.count("synth 'nonesuch'"), 1);
  EXPECT_TRUE(log.contains("scene 'Depot' /Clips: AudioClip.synth 'nonesuch'"));
  EXPECT_TRUE(src->isPlaying());  // the timing holds; there is just nothing to hear
  EXPECT_TRUE(mixer->channelsOf(*src).empty());
}

TEST_F(Mixer, ClipsAreRenderedOncePerRecipeAndLength) {
  AudioSource* src = loadSpeakerScene(e, {.synth = "horn", .length = 1.0f});
  GameObject& clips = *e.scenes().find("Clips");
  src->play();
  // A separate clip object with the same recipe and length shares the first one's samples. The
  // cache goes by those two values, not by the clip, so only the 1.5 s horn below adds an entry.
  src->playOneShot(addClip(clips, "horn", 1.0f));
  src->playOneShot(src->clip);
  EXPECT_EQ(mixer->cachedClips(), 1u);
  src->playOneShot(addClip(clips, "horn", 1.5f));
  EXPECT_EQ(mixer->cachedClips(), 2u);
}

TEST_F(Mixer, EveryClipOfASceneIsRenderedOnItsFirstFrame) {
  e.scenes().registerScene("Clips", [](Scene& s) {
    GameObject* bank = s.createObject("Bank");
    addClip(*bank, "horn", 2.0f);
    addClip(*bank, "click", 0.1f);
    GameObject* parked = s.createObject("ParkedTrain");
    addClip(*parked, "engine", 1.0f);
    addClip(*parked, "horn", 2.0f);  // the same sound as the bank's
    // Clips on an inactive object are rendered as well, so activating it later needs no rendering
    // then. The four clips make three entries, because the 2 s horn appears twice.
    parked->setActive(false);
  });
  std::string err;
  ASSERT_TRUE(e.scenes().loadSceneNow("Clips", err)) << err;
  run(e, 1);
  EXPECT_EQ(mixer->cachedClips(), 3u);
}

TEST_F(Mixer, ClipLongerThanItsRenderRepeatsUntilItsTimeIsUp) {
  // A render stops at kMaxLength, so the channel has to repeat it to cover the last 5 s, although
  // the source does not loop.
  const float length = ClipSynth::kMaxLength + 5.0f;
  AudioSource* src = loadSpeakerScene(e, {.synth = "tone", .length = length});
  src->play();
  const int ch = mixer->mainChannel(*src);
  // Stops one frame before the end. The two frames after it go one past the end, which leaves room
  // for rounding in the summed frame times.
  run(e, static_cast<int>(length * 60) - 1);
  EXPECT_TRUE(channelLive(ch));
  run(e, 2);
  EXPECT_FALSE(MixerOutput::channelPlaying(ch));
}

TEST_F(Mixer, SecondDeviceFallsBackToSilence) {
  LogCapture log;
  // The fixture already holds the audio device, so this call must return a working output of
  // another kind, not null, and log one line about it.
  std::unique_ptr<AudioOutput> second = openMixerOutput();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(dynamic_cast<MixerOutput*>(second.get()), nullptr);
  EXPECT_EQ(log.count("audio:"), 1);
  // Destroying the fallback must not shut down the audio that the fixture's output still uses.
  second.reset();
  // The first one still plays.
  AudioSource* src = loadSpeakerScene(e, {.synth = "horn", .length = 1.0f});
  src->play();
  EXPECT_TRUE(channelLive(mixer->mainChannel(*src)));
}

// A plain test without the fixture, because the fixture would force the dummy driver and open a
// device.
TEST(MixerNoDevice, GameGoesOnInSilence) {
  SDL_setenv("SDL_AUDIODRIVER", "nosuchdriver", 1);
  LogCapture log;
  Engine e;
  e.audio().adoptOutput(openMixerOutput());
  // The variable belongs to the whole process, so it is set back at once, before an assertion can
  // leave the test and pass the unusable driver on.
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_NE(e.audio().output(), nullptr);
  EXPECT_EQ(dynamic_cast<MixerOutput*>(e.audio().output()), nullptr);
  EXPECT_EQ(log.count("the game plays silently"), 1);

  AudioSource* src = loadSpeakerScene(e, {.synth = "horn", .length = 0.5f});
  src->play();
  src->playOneShot(src->clip);
  // 30 frames are 0.5 s, so the clip and the one-shot both end on the engine clock even though
  // nothing is mixing them.
  run(e, 30);
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(src->oneShotsPlaying(), 0);
}

}  // namespace

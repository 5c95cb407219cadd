// What OpenAL plays, heard through the recorder (OpenAL's loopback device rendering the mix on
// the game's clock): levels, pitch, ramps, placing in 3D, music crossfades, the limiter, and
// silence with one line for every sound that cannot be played.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/OpenALOutput.h"
#include "engine/audio/SoundFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "SoundBuild.h"

namespace {

namespace fs = std::filesystem;
constexpr double kDt = 1.0 / 60.0;
constexpr int kRate = 44100;
constexpr double kTau = 6.283185307179586;

// A sine of `hz` at `amp` of full scale, `seconds` long, as a mono WAV.
void writeTone(const fs::path& p, double hz, double amp, double seconds, int channels = 1) {
  engine::Pcm pcm;
  pcm.rate = kRate;
  pcm.channels = channels;
  const auto n = static_cast<std::size_t>(seconds * kRate);
  for (std::size_t i = 0; i < n; ++i)
    for (int c = 0; c < channels; ++c)
      pcm.samples.push_back(static_cast<std::int16_t>(std::lround(amp * 32767 * std::sin(kTau * hz * i / kRate))));
  ASSERT_TRUE(engine::writeWav(p.string(), pcm));
}

// The same as Ogg Vorbis, the way soundgen writes the announcements.
void writeOggTone(const fs::path& p, double hz, double amp, double seconds) {
  soundgen::Rendered r;
  const auto n = static_cast<std::size_t>(seconds * soundgen::kRate);
  for (std::size_t i = 0; i < n; ++i)
    r.samples.push_back(static_cast<std::int16_t>(std::lround(amp * 32767 * std::sin(kTau * hz * i / soundgen::kRate))));
  ASSERT_TRUE(soundgen::writeOgg(p.string(), r, 0.3f));
}

// A folder of test sounds and their table, made once.
struct Sounds {
  fs::path dir = fs::temp_directory_path() / ("nextstop-openal-" + std::to_string(::getpid()));
  Sounds() {
    fs::create_directories(dir);
    writeTone(dir / "a440.wav", 440, 0.5, 1.0);
    writeTone(dir / "loud.wav", 440, 0.9, 1.0);
    writeTone(dir / "wide.wav", 220, 0.5, 2.0, 2);
    writeTone(dir / "b660.wav", 660, 0.5, 1.0);
    writeOggTone(dir / "spoken.ogg", 440, 0.5, 0.6);
    std::ofstream(dir / "broken.wav") << "RIFF....WAVEnot a sound";
    std::ofstream(dir / "index.json") << R"({"speedOfSound": 82.4, "sounds": {
      "tone":      {"file": "a440.wav", "length": 1.0, "loop": true},
      "loud":      {"file": "loud.wav", "length": 1.0, "loop": true},
      "placed":    {"file": "a440.wav", "length": 1.0, "loop": true, "3d": true, "near": 2, "far": 1000},
      "pitched":   {"file": "a440.wav", "length": 1.0, "loop": true, "pitch": [0.5, 1.5]},
      "flat":      {"file": "a440.wav", "length": 1.0, "loop": true},
      "music_a":   {"file": "wide.wav", "length": 2.0, "loop": true},
      "music_b":   {"file": "b660.wav", "length": 1.0, "loop": true},
      "spoken":    {"file": "spoken.ogg", "length": 0.6, "stream": true},
      "broken":    {"file": "broken.wav", "length": 1.0},
      "missing":   {"file": "nowhere.wav", "length": 1.0},
      "escape":    {"file": "../a440.wav"}
    }})";
  }
  ~Sounds() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};
const Sounds& sounds() {
  static const Sounds s;
  return s;
}

struct Rig {
  engine::Engine e;
  engine::OpenALOutput* out = nullptr;
  engine::GameObject* clips = nullptr;
  engine::GameObject* listener = nullptr;

  Rig() {
    e.audio().loadSounds((sounds().dir / "index.json").string());
    auto r = engine::OpenALOutput::openRecorder(kRate);
    EXPECT_TRUE(r) << "OpenAL's loopback device";
    out = r.get();
    e.audio().adoptOutput(std::move(r));
    e.scenes().registerScene("Empty", [](engine::Scene& s) {
      s.createObject("Listener")->addComponent<engine::Camera>();
      s.createObject("Clips");
    });
    std::string err;
    EXPECT_TRUE(e.scenes().loadSceneNow("Empty", err)) << err;
    clips = e.scenes().find("Clips");
    listener = e.scenes().find("Listener");
  }
  engine::AudioClip* clip(const std::string& sound, float length = 1.0f) {
    auto* c = clips->addComponent<engine::AudioClip>();
    c->sound = sound;
    c->clipName = sound;
    c->length = length;
    return c;
  }
  engine::AudioSource* speaker(const std::string& sound, engine::Vec3 at = {0, 0, 0}, bool loop = true) {
    auto* o = e.scenes().createObject("Speaker_" + sound);
    o->setLocalPosition(at);
    auto* s = o->addComponent<engine::AudioSource>();
    s->clip = clip(sound, loop ? 1.0f : 0.5f);
    s->loop = loop;
    return s;
  }
  void run(double seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds / kDt)); ++i) e.frame(kDt);
  }
  // Samples of one channel (0 left, 1 right) recorded from `from` s to the end.
  std::vector<double> channel(int ch, double from = 0.0) const {
    const auto& s = out->recorded().samples;
    std::vector<double> v;
    for (std::size_t i = static_cast<std::size_t>(from * kRate) * 2 + ch; i < s.size(); i += 2) v.push_back(s[i] / 32768.0);
    return v;
  }
};

double rms(const std::vector<double>& v) {
  double sum = 0;
  for (double x : v) sum += x * x;
  return v.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(v.size()));
}

double peakOf(const std::vector<double>& v) {
  double p = 0;
  for (double x : v) p = std::max(p, std::abs(x));
  return p;
}

// Rising zero crossings per second: the frequency of a clean tone.
double frequency(const std::vector<double>& v) {
  int crossings = 0;
  for (std::size_t i = 1; i < v.size(); ++i)
    if (v[i - 1] < 0 && v[i] >= 0) ++crossings;
  return v.empty() ? 0.0 : crossings * static_cast<double>(kRate) / static_cast<double>(v.size());
}

// The largest jump between neighbouring samples: a click shows as a step far above a tone's.
double steepest(const std::vector<double>& v) {
  double d = 0;
  for (std::size_t i = 1; i < v.size(); ++i) d = std::max(d, std::abs(v[i] - v[i - 1]));
  return d;
}

TEST(OpenALOutput, TheNullDeviceOpensAndSaysWhatItIs) {
  auto out = engine::OpenALOutput::open();  // ALSOFT_DRIVERS=null in the tests
  ASSERT_TRUE(out);
  EXPECT_FALSE(out->deviceName().empty());
  EXPECT_GT(out->rate(), 0);
}

TEST(OpenALOutput, ASourcePlaysItsFileAtItsVolumeAndPitch) {
  const struct {
    const char* name;
    const char* sound;
    float volume, pitch;
    double hz;
  } cases[] = {
      {"full", "tone", 1.0f, 1.0f, 440},
      {"half volume", "tone", 0.5f, 1.0f, 440},
      {"an octave up", "tone", 1.0f, 2.0f, 880},
      {"held to the sound's range", "pitched", 1.0f, 3.0f, 660},
      {"NaN pitch plays at 1", "tone", 1.0f, NAN, 440},
  };
  double full = 0.0;
  for (const auto& c : cases) {
    Rig r;
    engine::AudioSource* s = r.speaker(c.sound);
    s->volume = c.volume;
    s->pitch = c.pitch;
    s->play();
    r.run(0.5);
    const auto left = r.channel(0, 0.2);
    EXPECT_NEAR(frequency(left), c.hz, c.hz * 0.03) << c.name;
    if (full == 0.0) full = rms(left);
    EXPECT_NEAR(rms(left) / full, c.volume, 0.03) << c.name;
  }
  EXPECT_GT(full, 0.1) << "heard at all";
}

// An announcement: streamed from its Ogg file once through, then its voice is gone.
TEST(OpenALOutput, AStreamedSoundPlaysOnceThroughAndEnds) {
  Rig r;
  engine::AudioSource* s = r.speaker("spoken", {0, 0, 0}, false);
  s->play();
  r.run(0.4);
  EXPECT_NEAR(frequency(r.channel(0, 0.05)), 440, 440 * 0.03);
  EXPECT_GT(rms(r.channel(0, 0.05)), 0.1);
  EXPECT_EQ(r.out->loadedFiles(), 0u) << "nothing held decoded";
  r.run(0.8);
  EXPECT_EQ(r.out->voiceCount(), 0u) << "its voice is freed at the end";
  EXPECT_LT(peakOf(r.channel(0, 0.8)), 1e-3) << "and nothing more is heard";
}

TEST(OpenALOutput, VolumeChangesRampAndAStopFadesWithoutAClick) {
  Rig r;
  engine::AudioSource* s = r.speaker("tone");
  s->play();
  r.run(0.3);
  const double full = rms(r.channel(0, 0.1));
  const std::size_t before = r.out->recorded().samples.size() / 2;
  s->volume = 0.0f;
  r.e.frame(kDt);
  const auto voices = r.out->voicesOf(*s);
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_GT(voices[0].gain, 0.0f) << "one frame after the change the gain is on its way, not there";
  EXPECT_EQ(voices[0].target, 0.0f);
  r.run(0.2);
  EXPECT_LT(rms(r.channel(0, 0.5)), full * 0.01) << "and it gets there";
  // The ramp's steepest step is the tone's own, nothing sharper.
  std::vector<double> change = r.channel(0, static_cast<double>(before) / kRate - 0.05);
  EXPECT_LT(steepest(change), 2 * kTau * 440 / kRate * 0.5);

  s->volume = 1.0f;
  r.run(0.3);
  r.out->clearRecording();
  s->stop();
  r.run(0.2);
  const auto tail = r.channel(0);
  EXPECT_LT(steepest(tail), 2 * kTau * 440 / kRate * 0.5) << "the stop fades instead of cutting";
  EXPECT_LT(peakOf(std::vector<double>(tail.begin() + kRate / 10, tail.end())), 1e-4) << "then silence";
  EXPECT_EQ(r.out->voiceCount(), 0u) << "and the voice is gone";
}

TEST(OpenALOutput, APlacedSoundIsHeardFromTheListenersCamera) {
  const struct {
    const char* name;
    engine::Vec3 at;
    bool louderRight;
  } sides[] = {  // facing +Z (the engine's forward, right-handed like OpenAL): -X is on the right
      {"to the right", {-5, 0, 0}, true},
      {"to the left", {5, 0, 0}, false}};
  for (const auto& c : sides) {
    Rig r;
    r.speaker("placed", c.at)->play();
    r.run(0.5);
    const double left = rms(r.channel(0, 0.2)), right = rms(r.channel(1, 0.2));
    EXPECT_EQ(right > left * 1.5, c.louderRight) << c.name << ": left " << left << " right " << right;
    EXPECT_EQ(left > right * 1.5, !c.louderRight) << c.name;
  }
  {  // A source told to sound from another object (the horn from the lead car) is heard there.
    Rig r;
    engine::AudioSource* s = r.speaker("placed", {5, 0, 0});
    s->placeAt = r.e.scenes().createObject("LeadCar");
    s->placeAt->setLocalPosition({-5, 0, 0});
    s->play();
    r.run(0.5);
    EXPECT_GT(rms(r.channel(1, 0.2)), rms(r.channel(0, 0.2)) * 1.5) << "heard on the right, where it is placed";
  }
  // Farther is quieter, and turning the camera round swaps the sides. (One engine, and one
  // OpenAL context, at a time.)
  double level[2];
  for (int i = 0; i < 2; ++i) {
    Rig r;
    r.speaker("placed", {0, 0, i ? 64.0f : 4.0f})->play();
    r.run(0.4);
    level[i] = rms(r.channel(0, 0.2));
  }
  EXPECT_NEAR(level[1] / level[0], 4.0 / 64.0, 0.01) << "the level falls as 1 / distance beyond `near`";
  Rig turned;
  turned.listener->setLocalEulerAngles({0, 180, 0});
  turned.speaker("placed", {-5, 0, 0})->play();
  turned.run(0.5);
  EXPECT_GT(rms(turned.channel(0, 0.2)), rms(turned.channel(1, 0.2)) * 1.5) << "facing back, -X is on the left";
}

// A 440 Hz tone going by at 10 units per s, 2 units in front of the listener, with sound at
// 82.4 units per s: coming nearer it sounds about 12% higher, going away about 10% lower.
TEST(OpenALOutput, WhatMovesIsHeardShiftedInPitch) {
  const struct {
    const char* name;
    const char* sound;
    bool sourceMoves, listenerMoves;
    bool shifted;
  } cases[] = {
      {"a sound going by", "placed", true, false, true},
      {"the listener going by a sound (a bell passed by the train)", "placed", false, true, true},
      {"moving together (the train's engine heard from its cab)", "placed", true, true, false},
      {"a sound not placed, the listener moving (music, the interface)", "flat", false, true, false},
  };
  constexpr float kSpeed = 10.0f, kFrom = 8.0f;  // [units per s], [units]
  for (const auto& c : cases) {
    Rig r;
    engine::AudioSource* s = r.speaker(c.sound, {kFrom, 0, 2});
    s->play();
    const int frames = static_cast<int>(std::lround(2 * kFrom / kSpeed / kDt));
    for (int i = 0; i <= frames; ++i) {
      const float x = kFrom - kSpeed * static_cast<float>(i * kDt);
      if (c.sourceMoves) s->gameObject().setLocalPosition({x, 0, 2});
      // The listener moves the other way, so that it meets a standing sound the same way.
      if (c.listenerMoves) r.listener->setLocalPosition({c.sourceMoves ? x - kFrom : kFrom - x, 0, 0});
      r.e.frame(kDt);
    }
    const double total = static_cast<double>(frames) * kDt;
    auto window = [&](double from, double to) {  // both channels: the tone moves from side to side
      const auto left = r.channel(0, from), right = r.channel(1, from);
      std::vector<double> v(static_cast<std::size_t>((to - from) * kRate));
      for (std::size_t i = 0; i < v.size() && i < left.size(); ++i) v[i] = left[i] + right[i];
      return frequency(v);
    };
    // After the first 0.2 s, in which the velocity heard gathers.
    const double nearing = window(0.25, 0.55), leaving = window(total - 0.55, total - 0.25);
    if (c.shifted) {
      EXPECT_GT(nearing, 440 * 1.06) << c.name << ": coming nearer";
      EXPECT_LT(leaving, 440 * 0.95) << c.name << ": going away";
    } else {
      EXPECT_NEAR(nearing, 440, 440 * 0.02) << c.name;
      EXPECT_NEAR(leaving, 440, 440 * 0.02) << c.name;
    }
  }
}

// A jump (a camera cut, a teleport) is not motion: the velocity heard carries on as it was,
// and a small cut only bends it a little.
TEST(OpenALOutput, AJumpIsNotHeardAsSpeed) {
  Rig r;
  engine::AudioSource* s = r.speaker("placed", {0, 0, 4});
  s->play();
  auto velocity = [&] { return r.out->voicesOf(*s).at(0).velocity; };
  float x = 0;
  for (int i = 0; i < 30; ++i) {  // half a second at 6 units per s
    s->gameObject().setLocalPosition({x += 0.1f, 0, 4});
    r.e.frame(kDt);
  }
  EXPECT_NEAR(velocity().x, 6.0, 0.01) << "moving";
  s->gameObject().setLocalPosition({x += 100.0f, 0, 4});
  r.e.frame(kDt);
  EXPECT_NEAR(velocity().x, 6.0, 0.01) << "a jump of 100 units in a frame";
  r.run(0.5);
  EXPECT_NEAR(glm::length(velocity()), 0.0, 1e-3) << "standing again";

  r.listener->setLocalPosition({0, 0, 150});
  r.run(0.2);
  EXPECT_EQ(r.out->listenerVelocity(), engine::Vec3(0.0f)) << "a camera cut of 150 units";
  r.listener->setLocalPosition({0, 3, 150});  // another view a few units off
  float most = 0;
  for (int i = 0; i < 12; ++i) {
    r.e.frame(kDt);
    most = std::max(most, glm::length(r.out->listenerVelocity()));
  }
  EXPECT_GT(most, 0.5f) << "a short cut bends the velocity heard";
  EXPECT_LT(most, 4.0f) << "a little, not to the 45 units per s of the step";
  r.run(0.5);
  EXPECT_NEAR(glm::length(r.out->listenerVelocity()), 0.0, 1e-3) << "and it settles";
}

TEST(OpenALOutput, TheLimiterKeepsManyLoudSoundsOutOfClipping) {
  Rig r;
  for (int i = 0; i < 12; ++i) r.speaker("loud", {0, 0, static_cast<float>(i)})->play();
  r.run(0.5);
  const auto left = r.channel(0);
  EXPECT_GT(rms(left), 0.3) << "all of them are playing";
  // Clipping flattens the tops of the waves into runs at full scale; the limiter turns the
  // whole mix down instead, so at most a lone sample touches the top.
  int run = 0, longest = 0;
  for (double x : left) longest = std::max(longest, run = std::abs(x) >= 32767.0 / 32768.0 ? run + 1 : 0);
  EXPECT_LE(longest, 1) << "peak " << peakOf(left);
}

TEST(OpenALOutput, MusicCrossfadesAndTheSameTrackPlaysOn) {
  Rig r;
  engine::AudioSource* a = r.speaker("music_a");
  a->play();
  r.run(0.3);
  ASSERT_EQ(r.out->voicesOf(*a).size(), 1u);
  EXPECT_LT(r.out->voicesOf(*a)[0].gain, 0.5f) << "music rises into the mix over a second";
  r.run(1.0);
  EXPECT_NEAR(r.out->voicesOf(*a)[0].gain, 1.0f, 1e-3);

  // Another track: the first fades out over a second while the second fades in.
  engine::AudioSource* b = r.speaker("music_b");
  a->stop();
  b->play();
  r.run(0.5);
  EXPECT_EQ(r.out->voiceCount(), 2u) << "both are heard halfway";
  r.run(0.7);
  EXPECT_EQ(r.out->voiceCount(), 1u) << "the old one is gone after its fade";

  // The same track started by a new source (the next menu scene) takes over the playing one.
  engine::AudioSource* again = r.speaker("music_b");
  b->stop();
  again->play();
  r.e.frame(kDt);
  const auto carried = r.out->voicesOf(*again);
  ASSERT_EQ(carried.size(), 1u);
  EXPECT_GT(carried[0].gain, 0.9f) << "it plays on at its level, not from silence";
}

TEST(OpenALOutput, ASoundThatCannotPlayIsSilentWithOneLine) {
  const struct {
    const char* sound;
    const char* line;
  } cases[] = {
      {"nonesuch", "no sound \"nonesuch\" in the sound table"},
      {"broken", "sound \"broken\""},
      {"missing", "nowhere.wav"},
      {"escape", "no sound \"escape\""},  // the table refused it
  };
  for (const auto& c : cases) {
    engine::LogCapture log;
    Rig r;
    engine::AudioSource* s = r.speaker(c.sound);
    for (int i = 0; i < 3; ++i) {
      s->play();
      r.run(0.1);
    }
    EXPECT_TRUE(s->isPlaying()) << c.sound << ": the source keeps its timing";
    EXPECT_EQ(log.count(c.line), 1) << c.sound;
    EXPECT_LT(peakOf(r.channel(0)), 1e-4) << c.sound;
  }
}

TEST(OpenALOutput, AMissingTableIsOneLineAndSilence) {
  engine::LogCapture log;
  engine::Engine e;
  EXPECT_FALSE(e.audio().loadSounds("/nonexistent/index.json"));
  EXPECT_EQ(log.count("every sound is silent"), 1);
  EXPECT_TRUE(e.audio().sounds().empty());
}

}  // namespace

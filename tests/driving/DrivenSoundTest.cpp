// A stretch of level 2 as it sounds: the autopilot drives the shipped scene with the recorder
// attached (OpenAL rendering the mix on the game's clock, the listener on the active camera),
// the music, the announcements and the stations' hubbub off so the train is heard alone. The
// engine's note at full speed is measurably above its note standing at a station, the crossing
// bell is there while the signal is closed (heard a little higher or lower while the train
// moves towards or away from it), and the mix never clips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "driving/Camera_Views.h"
#include "driving/WayPath.h"
#include "drivers/Autopilot.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/OpenALOutput.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneLoader.h"
#include "level/LevelObjectivesManager.h"
#include "trackside/CrossingBell.h"

using namespace engine;

namespace {

const std::string kAssets = std::string(NEXTSTOP_ASSETS_DIR);
constexpr double kDt = 1.0 / 30;
constexpr double kTau = 6.283185307179586;

struct Moment {
  double speed;       // the lead car's, world units per [s]
  bool ringing;       // a crossing bell of the level rings (its signal is closed)
  bool engineAlone;   // nothing but the lead car's engine plays (no door, chime, cue, click)
  float roadGain;     // the loudest road vehicle's engine, as set on its OpenAL source
  float roadSpeed;    // its velocity as OpenAL is told it (for the Doppler shift), units per [s]
  float roadDistance; // from the listener, [units]
  std::size_t frame;  // recorded frames before this game frame's audio
};

// The strength of `hz` in a window of mono samples (Goertzel), as an RMS amplitude.
double strength(const std::vector<double>& x, double hz, int rate) {
  const double w = kTau * hz / rate, c = 2 * std::cos(w);
  double s1 = 0, s2 = 0;
  for (double v : x) {
    const double s = v + c * s1 - s2;
    s2 = s1;
    s1 = s;
  }
  const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
  return std::sqrt(std::max(0.0, power)) / static_cast<double>(x.size()) * std::sqrt(2.0);
}

// The strength of the strongest frequency between lo and hi, in 2 Hz steps.
double strongestLevel(const std::vector<double>& x, double lo, double hi, int rate) {
  double top = 0;
  for (double f = lo; f <= hi; f += 2.0) top = std::max(top, strength(x, f, rate));
  return top;
}

// The strongest frequency between lo and hi, in 2 Hz steps, over several windows (their power
// added up, so that one window's beats and passing noises do not decide it).
double strongest(const std::vector<std::vector<double>>& windows, double lo, double hi, int rate) {
  double best = lo, top = -1;
  for (double f = lo; f <= hi; f += 2.0) {
    double power = 0;
    for (const auto& x : windows) power += std::pow(strength(x, f, rate), 2);
    if (power > top) top = power, best = f;
  }
  return best;
}

struct Recording {
  std::vector<Moment> moments;
  std::vector<std::int16_t> stereo;
  int rate = 0;
  // Mono (the mean of both channels) from game frame `from` for `frames` game frames.
  std::vector<double> mono(std::size_t from, std::size_t frames) const {
    std::vector<double> out;
    const std::size_t a = moments[from].frame, b = moments[std::min(moments.size() - 1, from + frames)].frame;
    for (std::size_t i = a; i < b && 2 * i + 1 < stereo.size(); ++i) out.push_back((stereo[2 * i] + stereo[2 * i + 1]) / 65536.0);
    return out;
  }
};

// Frame indices that begin `span` frames in a row for which `keep` holds.
template <class F>
std::vector<std::size_t> runsOf(const std::vector<Moment>& m, std::size_t span, F keep) {
  std::vector<std::size_t> out;
  std::size_t run = 0;
  for (std::size_t i = 0; i < m.size(); ++i) {
    run = keep(m[i]) ? run + 1 : 0;
    if (run == span) {
      out.push_back(i + 1 - span);
      run = 0;
    }
  }
  return out;
}

Recording driveLevel2(double seconds) {
  Recording r;
  Engine e;
  std::string err;
  EXPECT_TRUE(installSceneFiles(e.scenes(), kAssets, err)) << err;
  EXPECT_TRUE(e.audio().loadSounds(kAssets + "/sounds/index.json"));
  auto rec = OpenALOutput::openRecorder();
  EXPECT_TRUE(rec);
  if (!rec) return r;
  OpenALOutput* out = rec.get();
  e.audio().adoptOutput(std::move(rec));
  e.audio().setMix({1.0f, 0.0f, 1.0f, 0.0f});  // no music, no announcements: the train alone
  Prefs::setInt("Level", 2);
  Prefs::setInt("mode", 0);
  Prefs::setInt("tutorial", 1);
  Prefs::setInt("SelectedCArs", 0);
  EXPECT_TRUE(e.scenes().loadSceneNow("GamePlay", err)) << err;
  auto* lom = e.scenes().findObjectOfType<level::LevelObjectivesManager>();
  for (long f = 0; f < static_cast<long>(seconds / kDt); ++f) {
    drivers::Autopilot::engageAll();
    const std::size_t before = out->recorded().samples.size() / 2;
    e.frame(kDt);
    if (e.scenes().loadPending() || e.scenes().activeScene()->name() != "GamePlay") break;
    const GameObject* lead = lom && lom->currentBus() ? lom->currentBus()->gameObject().children().front() : nullptr;
    const auto* follower = lead ? lead->getComponent<driving::WayPath>() : nullptr;
    bool ringing = false;
    for (auto* bell : e.scenes().findObjectsOfType<trackside::CrossingBell>()) ringing = ringing || bell->ringing();
    bool engineAlone = true;
    float roadGain = 0, roadSpeed = 0, roadDistance = 0;
    for (AudioSource* s : e.audio().sources()) {
      const std::string& name = s->gameObject().name();
      if (name == "Hubbub") s->volume = 0.0f;  // the waiting crowds, heard from the next frame on
      for (const auto& v : out->voicesOf(*s)) {
        if (name != "IdleSound" && name != "EngineSound" && v.gain > 1e-3f) engineAlone = false;
        if (v.sound == "engine_road" && v.spatial && v.gain > roadGain) {
          roadGain = v.gain;
          roadSpeed = glm::length(v.velocity);
          roadDistance = glm::length(v.position - out->listenerPosition());
        }
      }
    }
    r.moments.push_back({follower ? follower->speed : 0.0, ringing, engineAlone, roadGain, roadSpeed, roadDistance, before});
  }
  r.stereo = out->recorded().samples;
  r.rate = out->rate();
  return r;
}

TEST(DrivenSound, Level2SoundsLikeTheTrainItDrives) {
  const Recording r = driveLevel2(150.0);
  ASSERT_GT(r.moments.size(), 300u);
  ASSERT_FALSE(r.stereo.empty());
  const std::size_t half = static_cast<std::size_t>(0.5 / kDt);  // analysis windows of 0.5 s

  // Standing (at a station) and at the top speed of the run.
  double top = 0;
  for (const Moment& m : r.moments) top = std::max(top, m.speed);
  ASSERT_GT(top, 2.0) << "the train got going";
  const auto standing = runsOf(r.moments, half, [](const Moment& m) { return m.speed < 0.01 && m.engineAlone; });
  const auto flying = runsOf(r.moments, half, [&](const Moment& m) { return m.speed > 0.95 * top && m.engineAlone; });
  ASSERT_FALSE(standing.empty()) << "the train stood at a station";
  ASSERT_FALSE(flying.empty()) << "and ran at its top speed";
  // The electric motor's note, the strongest tone between 80 and 600 Hz.
  auto windows = [&](const std::vector<std::size_t>& starts) {
    std::vector<std::vector<double>> out;
    for (std::size_t at : starts) out.push_back(r.mono(at, half));
    return out;
  };
  const double rest = strongest(windows(standing), 80, 600, r.rate);
  const double fast = strongest(windows(flying), 80, 600, r.rate);
  EXPECT_GT(fast, 1.5 * rest) << "the engine at full speed (" << fast << " Hz) sings above its rumble standing (" << rest
                              << " Hz)";

  // The bell (struck at 1100 Hz; up to 5% higher or lower as the train nears or leaves it)
  // while the signal is closed, and not otherwise.
  const auto closed = runsOf(r.moments, half, [](const Moment& m) { return m.ringing; });
  const auto open = runsOf(r.moments, half, [](const Moment& m) { return !m.ringing; });
  ASSERT_FALSE(closed.empty()) << "the autopilot met a closed signal on level 2";
  double bellClosed = 0, bellOpen = 0;
  auto bell = [&](std::size_t at) { return strongestLevel(r.mono(at, half), 1040, 1160, r.rate); };
  for (std::size_t at : closed) bellClosed = std::max(bellClosed, bell(at));
  for (std::size_t at : open) bellOpen += bell(at) / static_cast<double>(open.size());
  EXPECT_GT(bellClosed, 4 * bellOpen) << "bell " << bellClosed << " against " << bellOpen << " with the signal open";

  // The road traffic crossing in front of the waiting train: its engine, tyres and air heard
  // from where it is, moving at its speed on the road (1.5 units per s alone, 5 in a group),
  // which OpenAL is given for the Doppler shift.
  double nearest = 1e9, fastest = 0;
  int heard = 0;
  for (const Moment& m : r.moments) {
    if (m.roadGain <= 0) continue;
    ++heard;
    nearest = std::min<double>(nearest, m.roadDistance);
    fastest = std::max<double>(fastest, m.roadSpeed);
  }
  EXPECT_GT(heard, static_cast<int>(half)) << "a road vehicle was heard crossing";
  EXPECT_LT(nearest, 60.0) << "within earshot of the train's camera";
  EXPECT_GT(fastest, 1.0) << "its motion is given to OpenAL";
  EXPECT_LT(fastest, 6.0) << "at its speed on the road, not a jump";

  // Never clipped: no sample at full scale.
  int peak = 0;
  for (std::int16_t s : r.stereo) peak = std::max(peak, std::abs(static_cast<int>(s)));
  EXPECT_LT(peak, 32767) << "peak " << peak;
  std::cout << "[ sound    ] engine " << rest << " Hz standing, " << fast << " Hz at full speed; bell " << bellClosed
            << " closed, " << bellOpen << " open; road vehicle heard for " << heard * kDt << " s, nearest " << nearest
            << " units, at " << fastest << " units per s; peak " << peak << " of 32767\n";
}

}  // namespace

#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr double kTau = 6.283185307179586;
constexpr double kPeak = 0.7;  // of full scale: every clip is normalised to this, sources set loudness

using Buffer = std::vector<double>;

// xorshift32; every render starts from the same state so clips are reproducible.
struct Rng {
  std::uint32_t state = 0x6d2b79f5u;
  double next() {  // in [-1, 1)
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<double>(state) / 2147483648.0 - 1.0;
  }
  double uniform(double lo, double hi) { return lo + (next() + 1.0) * 0.5 * (hi - lo); }
};

double seconds(std::size_t i) { return static_cast<double>(i) / ClipSynth::kRate; }
std::size_t sampleAt(double t) { return t <= 0 ? 0 : static_cast<std::size_t>(t * ClipSynth::kRate); }
double midiHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// A frequency rounded to a whole number of cycles per loop, so periodic recipes have no seam.
double fitToLoop(double hz, double loopLength) {
  if (loopLength <= 0) return hz;
  return std::max(1.0, std::round(hz * loopLength)) / loopLength;
}

// Linear fade-in over `attack` s and fade-out over the last `release` s of `length`.
double attackRelease(double t, double length, double attack, double release) {
  double g = 1.0;
  if (attack > 0 && t < attack) g = t / attack;
  if (release > 0 && t > length - release) g = std::min(g, std::max(0.0, (length - t) / release));
  return g;
}

double onePoleCoefficient(double cutoffHz) {
  return 1.0 - std::exp(-kTau * cutoffHz / ClipSynth::kRate);
}

// One-pole low-pass. `circular` runs it twice over the buffer and keeps the second pass, so
// the filter's memory at the start is the end of the buffer: the result loops cleanly.
void lowpass(Buffer& x, double cutoffHz, bool circular = false) {
  if (x.empty()) return;
  const double a = onePoleCoefficient(cutoffHz);
  double y = 0.0;
  if (circular)
    for (double v : x) y += a * (v - y);
  for (double& v : x) {
    y += a * (v - y);
    v = y;
  }
}

void highpass(Buffer& x, double cutoffHz, bool circular = false) {
  Buffer low = x;
  lowpass(low, cutoffHz, circular);
  for (std::size_t i = 0; i < x.size(); ++i) x[i] -= low[i];
}

Buffer noise(std::size_t n, Rng& rng) {
  Buffer b(n);
  for (double& v : b) v = rng.next();
  return b;
}

// A struck tone (sum of partials with exponential decay) added at `start` s. `wrap` adds the
// tail past the end at the start of the buffer, for periodic recipes.
struct Partial {
  double ratio;  // of the base frequency
  double amp;
};
void addStrike(Buffer& b, double start, double hz, const std::vector<Partial>& partials, double amp,
               double decay, bool wrap) {
  if (b.empty() || decay <= 0) return;
  const std::size_t first = sampleAt(start);
  const std::size_t len = std::min(b.size(), sampleAt(decay * 6.0) + 1);
  const std::size_t attack = std::max<std::size_t>(1, sampleAt(0.003));
  // Each partial is a decaying phasor, turned and shrunk by a fixed factor per sample.
  struct Osc {
    double re, im, turnRe, turnIm, amp;
  };
  std::vector<Osc> osc;
  for (std::size_t p = 0; p < partials.size(); ++p) {
    const double d = decay / (1.0 + 0.4 * static_cast<double>(p));  // upper partials fade sooner
    const double shrink = std::exp(-1.0 / (d * ClipSynth::kRate));
    const double w = kTau * hz * partials[p].ratio / ClipSynth::kRate;
    osc.push_back({1.0, 0.0, shrink * std::cos(w), shrink * std::sin(w), partials[p].amp});
  }
  for (std::size_t k = 0; k < len; ++k) {
    std::size_t i = first + k;
    if (i >= b.size()) {
      if (!wrap) break;
      i %= b.size();
    }
    double v = 0.0;
    for (Osc& o : osc) {
      v += o.amp * o.im;
      const double re = o.re * o.turnRe - o.im * o.turnIm;
      o.im = o.re * o.turnIm + o.im * o.turnRe;
      o.re = re;
    }
    b[i] += amp * std::min(1.0, static_cast<double>(k) / static_cast<double>(attack)) * v;
  }
}

// Weights 1 / h^tilt for harmonics 1..count.
std::vector<double> harmonicWeights(int count, double tilt) {
  std::vector<double> w;
  for (int h = 1; h <= count; ++h) w.push_back(1.0 / std::pow(static_cast<double>(h), tilt));
  return w;
}

// Sum of the harmonics of sin(x) with those weights, by the recurrence
// sin((h+1)x) = 2 cos(x) sin(hx) - sin((h-1)x).
double harmonics(double x, const std::vector<double>& weights) {
  const double c2 = 2.0 * std::cos(x);
  double prev = 0.0, cur = std::sin(x), sum = 0.0;
  for (double w : weights) {
    sum += w * cur;
    const double next = c2 * cur - prev;
    prev = cur;
    cur = next;
  }
  return sum;
}

// --- recipes: each fills the whole buffer (its size is the clip's length) ---

// A diesel at idle-to-notch: a low firing note with rich harmonics, a throb at half the firing
// rate, a rumble of filtered noise and a faint traction-motor whine. Every component is a
// whole number of cycles per buffer.
void engineLoop(Buffer& b, Rng& rng) {
  const double len = seconds(b.size());
  const double f0 = fitToLoop(36.0, len);
  const double throb = fitToLoop(f0 / 2.0, len);
  const double whine = fitToLoop(620.0, len);
  std::vector<double> phase(10);
  for (double& p : phase) p = rng.uniform(0, kTau);
  const std::vector<double> weight = harmonicWeights(10, 1.2);
  Buffer rumble = noise(b.size(), rng);
  lowpass(rumble, 300.0, true);
  lowpass(rumble, 300.0, true);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = seconds(i);
    double v = 0.0;
    for (std::size_t h = 1; h <= phase.size(); ++h)
      v += weight[h - 1] * std::sin(kTau * f0 * static_cast<double>(h) * t + phase[h - 1]);
    const double am = 1.0 + 0.35 * std::sin(kTau * throb * t);
    b[i] = am * (v + 2.5 * rumble[i]) + 0.04 * std::sin(kTau * whine * t);
  }
}

// Steel on steel: a high, wavering squeal over a hiss that eases off.
void brake(Buffer& b, Rng& rng) {
  const double len = seconds(b.size());
  Buffer hiss = noise(b.size(), rng);
  highpass(hiss, 2500.0);
  double phase = 0.0;
  const double release = std::min(0.3, len * 0.25);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = seconds(i);
    const double hz = 2600.0 * (1.0 - 0.08 * t / std::max(len, 1e-3)) * (1.0 + 0.015 * std::sin(kTau * 7.0 * t));
    phase = std::fmod(phase + kTau * hz / ClipSynth::kRate, kTau);
    const double wobble = 0.75 + 0.25 * std::sin(kTau * 3.1 * t);
    const double env = attackRelease(t, len, std::min(0.08, len * 0.2), release);
    const double hissEnv = 0.4 + 0.6 * std::exp(-t / std::max(len * 0.5, 1e-3));
    b[i] = env * (0.6 * wobble * std::sin(phase) + 0.5 * hissEnv * hiss[i]);
  }
}

// Two-tone horn: a high chord, then a lower one, brassy (saw-like partials) with slight vibrato.
void horn(Buffer& b, Rng&) {
  const double len = seconds(b.size());
  const double split = len * 0.4;
  const double cross = std::min(0.02, len * 0.05);
  const double high[2] = {440.0, 554.37};
  const double low[2] = {369.99, 440.0};
  double phase[4] = {0, 0, 0, 0};
  const std::vector<double> brass = harmonicWeights(12, 1.3);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = seconds(i);
    const double vib = 1.0 + 0.003 * std::sin(kTau * 5.0 * t);
    const double mixHigh = std::clamp((split + cross - t) / (2 * cross + 1e-9), 0.0, 1.0);
    double v = 0.0;
    for (int n = 0; n < 4; ++n) {
      const double hz = (n < 2 ? high[n] : low[n - 2]) * vib;
      phase[n] = std::fmod(phase[n] + kTau * hz / ClipSynth::kRate, kTau);
      v += harmonics(phase[n], brass) * (n < 2 ? mixHigh : 1.0 - mixHigh);
    }
    b[i] = v * attackRelease(t, len, std::min(0.05, len * 0.1), std::min(0.2, len * 0.25));
  }
}

// Pneumatic door: a hiss of air, then the leaves meeting with a thud, then a short puff.
void door(Buffer& b, Rng& rng) {
  const double len = seconds(b.size());
  Buffer air = noise(b.size(), rng);
  lowpass(air, 3000.0);
  highpass(air, 600.0);
  const double hissEnd = len * 0.55;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = seconds(i);
    double env = 0.0;
    if (t < hissEnd) env = attackRelease(t, hissEnd, std::min(0.02, hissEnd * 0.1), hissEnd * 0.4);
    const double puff = len * 0.72;
    if (t >= puff) env += 0.4 * std::exp(-(t - puff) / std::max(0.04, len * 0.05));
    b[i] = 1.6 * env * air[i];
  }
  addStrike(b, len * 0.6, 85.0, {{1.0, 1.0}, {2.3, 0.4}}, 1.0, std::min(0.08, len * 0.1), false);
}

// A transient with a natural length; squeezed to fit a shorter clip.
double squeeze(double natural, double len) { return std::min(1.0, len / natural); }

// Button click: a tick of noise and a very short high blip.
void click(Buffer& b, Rng& rng) {
  const double s = squeeze(0.03, seconds(b.size()));
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = seconds(i) / s;
    if (t > 0.05) break;
    b[i] = 0.8 * std::exp(-t / 0.004) * std::sin(kTau * 1800.0 * t) + 0.6 * std::exp(-t / 0.0015) * rng.next();
  }
}

// Crash: a low boom, a roar of noise that darkens as it fades, and metal clanks.
void crash(Buffer& b, Rng& rng) {
  const double len = seconds(b.size());
  const double a0 = onePoleCoefficient(5000.0);
  double y = 0.0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = seconds(i);
    const double x = t / std::max(len, 1e-3);
    const double a = a0 * (1.0 - x) + onePoleCoefficient(300.0) * x;
    y += a * (rng.next() - y);
    const double boom = std::sin(kTau * 48.0 * t) + 0.6 * std::sin(kTau * 71.0 * t);
    b[i] = 2.0 * std::exp(-t / (0.3 * len + 1e-4)) * y + std::exp(-t / (0.25 * len + 1e-4)) * boom;
  }
  const std::vector<Partial> metal = {{1.0, 1.0}, {2.41, 0.6}, {3.93, 0.4}};
  for (int k = 0; k < 6; ++k) {
    const double when = rng.uniform(0.0, 0.5) * len;
    addStrike(b, when, rng.uniform(300.0, 900.0), metal, 0.5, std::min(0.15, len * 0.3), false);
  }
}

// Coins: three bright rising dings and a little shimmer.
void coins(Buffer& b, Rng& rng) {
  const double s = squeeze(0.7, seconds(b.size()));
  const std::vector<Partial> ding = {{1.0, 1.0}, {2.76, 0.3}};
  const double notes[3] = {1567.98, 2093.0, 2637.02};
  for (int n = 0; n < 3; ++n) addStrike(b, n * 0.07 * s, notes[n], ding, 0.6, 0.18 * s, false);
  Buffer shimmer = noise(b.size(), rng);
  highpass(shimmer, 6000.0);
  for (std::size_t i = 0; i < b.size(); ++i) b[i] += 0.15 * std::exp(-seconds(i) / (0.1 * s)) * shimmer[i];
}

// A little loop: C - G - Am - F, an arpeggio of eighths over a soft pad and a bass.
void music(Buffer& b, Rng&) {
  if (b.empty()) return;
  const double len = seconds(b.size());
  const int chords[4][4] = {{60, 64, 67, 72}, {59, 62, 67, 71}, {57, 60, 64, 69}, {57, 60, 65, 69}};
  const int roots[4] = {48, 43, 45, 41};
  const int pattern[8] = {0, 1, 2, 3, 2, 1, 2, 1};
  const double bar = len / 4.0;
  const double step = bar / 8.0;
  const std::vector<Partial> pluck = {{1.0, 1.0}, {2.0, 0.3}, {3.0, 0.1}};
  const std::vector<Partial> bass = {{1.0, 1.0}, {2.0, 0.2}};
  for (int c = 0; c < 4; ++c) {
    for (int k = 0; k < 8; ++k)
      addStrike(b, c * bar + k * step, midiHz(chords[c][pattern[k]]), pluck, 0.35, std::min(0.35, 2 * step), true);
    for (int k = 0; k < 2; ++k)
      addStrike(b, c * bar + k * bar / 2, midiHz(roots[c]), bass, 0.45, std::min(0.5, bar / 2), true);
  }
  // The pad swells within each bar (sin^2), so it meets itself at the loop point.
  double padHz[4][3];
  for (int c = 0; c < 4; ++c)
    for (int n = 0; n < 3; ++n) padHz[c][n] = midiHz(chords[c][n]);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = seconds(i);
    const int c = std::min(3, static_cast<int>(t / bar));
    const double rise = std::sin(kTau * 0.5 * (t - c * bar) / bar);
    const double swell = rise * rise;
    double v = 0.0;
    for (int n = 0; n < 3; ++n) v += std::sin(kTau * padHz[c][n] * t);
    b[i] += 0.06 * swell * v;
  }
}

// Level-crossing bell: strikes about twice a second, spaced to divide the clip evenly.
void bell(Buffer& b, Rng&) {
  if (b.empty()) return;
  const double len = seconds(b.size());
  const int strikes = std::max(1, static_cast<int>(std::lround(len / 0.5)));
  const std::vector<Partial> partials = {{0.5, 0.3}, {1.0, 1.0}, {1.19, 0.6}, {1.5, 0.4}, {2.0, 0.3}, {2.51, 0.2}};
  for (int k = 0; k < strikes; ++k)
    addStrike(b, k * len / strikes, 1100.0, partials, 0.5, 0.3, true);
}

// Guard's whistle: a shrill note rattled by the pea, with breath.
void whistle(Buffer& b, Rng& rng) {
  const double len = seconds(b.size());
  Buffer breath = noise(b.size(), rng);
  lowpass(breath, 5000.0);
  highpass(breath, 1500.0);
  double phase = 0.0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = seconds(i);
    const double trill = std::sin(kTau * 28.0 * t);
    phase = std::fmod(phase + kTau * (2900.0 + 60.0 * trill) / ClipSynth::kRate, kTau);
    const double env = attackRelease(t, len, std::min(0.02, len * 0.1), std::min(0.06, len * 0.2));
    b[i] = env * ((0.7 + 0.3 * trill) * std::sin(phase) + 0.15 * breath[i]);
  }
}

// A plain 440 Hz sine with 5 ms fades: a steady level for checking volumes.
void tone(Buffer& b, Rng&) {
  const double len = seconds(b.size());
  const double fade = std::min(0.005, len * 0.25);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = seconds(i);
    b[i] = attackRelease(t, len, fade, fade) * std::sin(kTau * 440.0 * t);
  }
}

// A cue that needs no eyes: a soft tone gliding up an octave (523 to 1046 Hz) over the clip.
void rise(Buffer& b, Rng&) {
  const double len = seconds(b.size());
  const double fade = std::min(0.02, len * 0.2);
  double phase = 0.0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = seconds(i);
    const double f = 523.25 * std::pow(2.0, t / std::max(len, 1e-3));
    phase = std::fmod(phase + kTau * f / ClipSynth::kRate, kTau);
    b[i] = 0.6 * attackRelease(t, len, fade, fade) * (std::sin(phase) + 0.25 * std::sin(2.0 * phase));
  }
}

// A short square-ish warning beep at 1.6 kHz.
void beep(Buffer& b, Rng&) {
  const double len = seconds(b.size());
  const double fade = std::min(0.004, len * 0.2);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = seconds(i);
    const double s = std::sin(kTau * 1600.0 * t);
    b[i] = 0.5 * attackRelease(t, len, fade, fade) * (s + std::sin(kTau * 4800.0 * t) / 3.0);
  }
}

struct Recipe {
  const char* name;
  void (*render)(Buffer&, Rng&);
  bool periodic;
};

const Recipe kRecipes[] = {
    {"engine", engineLoop, true}, {"brake", brake, false}, {"horn", horn, false},
    {"door", door, false},        {"click", click, false}, {"crash", crash, false},
    {"coins", coins, false},      {"music", music, true},  {"bell", bell, true},
    {"whistle", whistle, false},  {"tone", tone, false},    {"rise", rise, false},
    {"beep", beep, false},
};

const Recipe* find(std::string_view name) {
  for (const Recipe& r : kRecipes)
    if (name == r.name) return &r;
  return nullptr;
}

std::vector<std::int16_t> toPcm(const Buffer& b) {
  double top = 0.0;
  for (double v : b) top = std::max(top, std::abs(v));
  const double gain = top > 0 ? kPeak * 32767.0 / top : 0.0;
  std::vector<std::int16_t> pcm(b.size());
  for (std::size_t i = 0; i < b.size(); ++i)
    pcm[i] = static_cast<std::int16_t>(std::clamp(std::lround(b[i] * gain), -32767L, 32767L));
  return pcm;
}

}  // namespace

const std::vector<std::string>& ClipSynth::recipes() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (const Recipe& r : kRecipes) v.emplace_back(r.name);
    return v;
  }();
  return names;
}

bool ClipSynth::knows(std::string_view recipe) { return find(recipe) != nullptr; }

bool ClipSynth::periodic(std::string_view recipe) {
  const Recipe* r = find(recipe);
  return r && r->periodic;
}

std::size_t ClipSynth::sampleCount(float length) {
  if (!(length > 0.0f)) return 0;
  return static_cast<std::size_t>(std::lround(std::min(length, kMaxLength) * static_cast<double>(kRate)));
}

std::vector<std::int16_t> ClipSynth::render(std::string_view recipe, float length) {
  Buffer b(sampleCount(length), 0.0);
  const Recipe* r = find(recipe);
  if (!r) return std::vector<std::int16_t>(b.size(), 0);
  Rng rng;
  r->render(b, rng);
  return toPcm(b);
}

float ClipSynth::rms(const std::vector<std::int16_t>& pcm) {
  if (pcm.empty()) return 0.0f;
  double sum = 0.0;
  for (std::int16_t s : pcm) sum += static_cast<double>(s) * s;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(pcm.size())));
}

int ClipSynth::peak(const std::vector<std::int16_t>& pcm) {
  int top = 0;
  for (std::int16_t s : pcm) top = std::max(top, std::abs(static_cast<int>(s)));
  return top;
}

}  // namespace engine

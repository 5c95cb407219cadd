#include "Recipes.h"

#include <algorithm>
#include <cmath>

namespace soundgen {
namespace {

constexpr double kTau = 6.283185307179586;
constexpr double kPeak = 0.7;  // of full scale: every clip is normalised to this; the table sets loudness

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

double seconds(std::size_t i) { return static_cast<double>(i) / kRate; }
std::size_t sampleAt(double t) { return t <= 0 ? 0 : static_cast<std::size_t>(t * kRate); }
double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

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

double onePoleCoefficient(double cutoffHz) { return 1.0 - std::exp(-kTau * cutoffHz / kRate); }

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

// Two-pole resonant band-pass (a state-variable filter), for formants and rings.
void bandpass(Buffer& x, double hz, double q, bool circular = false) {
  if (x.empty()) return;
  const double f = 2.0 * std::sin(kTau * 0.5 * std::min(hz, kRate / 6.0) / kRate);
  const double damp = 1.0 / q;
  double low = 0, band = 0;
  auto step = [&](double in) {
    low += f * band;
    const double high = in - low - damp * band;
    band += f * high;
    return band;
  };
  if (circular)
    for (double v : x) step(v);
  for (double& v : x) v = step(v);
}

Buffer noise(std::size_t n, Rng& rng) {
  Buffer b(n);
  for (double& v : b) v = rng.next();
  return b;
}

struct Partial {
  double ratio;  // of the base frequency
  double amp;
};
// A struck tone (sum of partials with exponential decay) added at `start` s. `wrap` adds the
// tail past the end at the start of the buffer, for periodic recipes. `stride` 2 writes one
// channel of an interleaved stereo buffer (`offset` 0 or 1).
void addStrike(Buffer& b, double start, double hz, const std::vector<Partial>& partials, double amp, double decay,
               bool wrap, std::size_t stride = 1, std::size_t offset = 0) {
  const std::size_t frames = b.size() / stride;
  if (frames == 0 || decay <= 0) return;
  const std::size_t first = sampleAt(start);
  const std::size_t len = std::min(frames, sampleAt(decay * 6.0) + 1);
  const std::size_t attack = std::max<std::size_t>(1, sampleAt(0.003));
  struct Osc {
    double re, im, turnRe, turnIm, amp;
  };
  std::vector<Osc> osc;
  for (std::size_t p = 0; p < partials.size(); ++p) {
    const double w = kTau * hz * partials[p].ratio / kRate;
    if (w >= kTau / 2) continue;  // above Nyquist
    const double d = decay / (1.0 + 0.4 * static_cast<double>(p));  // upper partials fade sooner
    const double shrink = std::exp(-1.0 / (d * kRate));
    osc.push_back({1.0, 0.0, shrink * std::cos(w), shrink * std::sin(w), partials[p].amp});
  }
  for (std::size_t k = 0; k < len; ++k) {
    std::size_t i = first + k;
    if (i >= frames) {
      if (!wrap) break;
      i %= frames;
    }
    double v = 0.0;
    for (Osc& o : osc) {
      v += o.amp * o.im;
      const double re = o.re * o.turnRe - o.im * o.turnIm;
      o.im = o.re * o.turnIm + o.im * o.turnRe;
      o.re = re;
    }
    b[i * stride + offset] += amp * std::min(1.0, static_cast<double>(k) / static_cast<double>(attack)) * v;
  }
}

// A burst of filtered noise (a chuff, a hit-hat, a thud's body), added at `start` s.
void addBurst(Buffer& b, double start, double length, const Buffer& source, double amp, bool wrap) {
  const std::size_t first = sampleAt(start), len = sampleAt(length);
  for (std::size_t k = 0; k < len && !b.empty(); ++k) {
    std::size_t i = first + k;
    if (i >= b.size()) {
      if (!wrap) break;
      i %= b.size();
    }
    const double t = static_cast<double>(k) / static_cast<double>(std::max<std::size_t>(len, 1));
    const double env = std::min(1.0, t * 40.0) * std::pow(1.0 - t, 2.0);
    b[i] += amp * env * source[(first + k) % source.size()];
  }
}

// Weights 1 / h^tilt for harmonics 1..count.
std::vector<double> harmonicWeights(int count, double tilt) {
  std::vector<double> w;
  for (int h = 1; h <= count; ++h) w.push_back(1.0 / std::pow(static_cast<double>(h), tilt));
  return w;
}

// Sum of the harmonics of sin(x) with those weights.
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

double squeeze(double natural, double len) { return std::min(1.0, len / natural); }

// --- recipes: each fills the whole buffer (its size is the clip's length) ---

// A diesel: a low firing note with rich harmonics, a throb at half the firing rate, a rumble
// of filtered noise and a turbo whistle. Pitched up by the game with the revs.
void engineDiesel(Buffer& b, Rng& rng) {
  const double len = seconds(b.size());
  const double f0 = fitToLoop(38.0, len);
  const double throb = fitToLoop(f0 / 2.0, len);
  const double turbo = fitToLoop(1850.0, len);
  std::vector<double> phase(14);
  for (double& p : phase) p = rng.uniform(0, kTau);
  const std::vector<double> weight = harmonicWeights(14, 1.1);
  Buffer rumble = noise(b.size(), rng);
  lowpass(rumble, 260.0, true);
  lowpass(rumble, 260.0, true);
  Buffer exhaust = noise(b.size(), rng);
  bandpass(exhaust, 700.0, 1.5, true);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = seconds(i);
    double v = 0.0;
    for (std::size_t h = 1; h <= phase.size(); ++h)
      v += weight[h - 1] * std::sin(kTau * f0 * static_cast<double>(h) * t + phase[h - 1]);
    const double firing = 0.5 + 0.5 * std::sin(kTau * f0 * t);
    const double am = 1.0 + 0.35 * std::sin(kTau * throb * t);
    b[i] = am * (v + 2.5 * rumble[i] + 0.6 * firing * exhaust[i]) + 0.03 * std::sin(kTau * turbo * t);
  }
}

// Steam: four chuffs per turn of the wheels (two per second at pitch 1) of hissing noise on a
// low thump, over the steady roar of the fire and a faint safety-valve whistle.
void engineSteam(Buffer& b, Rng& rng) {
  const double len = seconds(b.size());
  const int chuffs = std::max(1, static_cast<int>(std::lround(len * 2.0)));
  Buffer hiss = noise(b.size(), rng);
  highpass(hiss, 500.0, true);
  lowpass(hiss, 5000.0, true);
  Buffer roar = noise(b.size(), rng);
  lowpass(roar, 180.0, true);
  for (int k = 0; k < chuffs; ++k) {
    const double at = k * len / chuffs;
    const double accent = k % 4 == 0 ? 1.0 : 0.75;
    addBurst(b, at, std::min(0.3, len / chuffs * 0.9), hiss, accent, true);
    addStrike(b, at, 55.0, {{1.0, 1.0}, {2.0, 0.3}}, 0.6 * accent, 0.06, true);
  }
  const double valve = fitToLoop(2300.0, len);
  for (std::size_t i = 0; i < b.size(); ++i) b[i] += 1.5 * roar[i] + 0.01 * std::sin(kTau * valve * seconds(i));
}

// Electric: traction-motor whine (a tone and its gear-mesh partials), the inverter's high
// note, a transformer hum and air over the body. Pitch makes the whine climb with speed.
void engineElectric(Buffer& b, Rng& rng) {
  const double len = seconds(b.size());
  const double motor = fitToLoop(180.0, len);
  const double inverter = fitToLoop(1320.0, len);
  const double hum = fitToLoop(100.0, len);
  const double wobble = fitToLoop(1.0, len);
  Buffer air = noise(b.size(), rng);
  lowpass(air, 1200.0, true);
  highpass(air, 150.0, true);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = seconds(i);
    const double m = std::sin(kTau * motor * t) + 0.45 * std::sin(kTau * 2 * motor * t) + 0.2 * std::sin(kTau * 3 * motor * t);
    b[i] = 0.7 * m * (1.0 + 0.1 * std::sin(kTau * wobble * t)) + 0.18 * std::sin(kTau * inverter * t) +
           0.35 * std::sin(kTau * hum * t) + 0.9 * air[i];
  }
}

// A road vehicle going by: a smaller, faster petrol engine, its tyres and the air.
void engineRoad(Buffer& b, Rng& rng) {
  const double len = seconds(b.size());
  const double f0 = fitToLoop(62.0, len), swell = fitToLoop(1.3, len), gust = fitToLoop(0.7, len);
  const std::vector<double> weight = harmonicWeights(10, 1.3);
  Buffer rumble = noise(b.size(), rng);
  lowpass(rumble, 400.0, true);
  // The tyres on the road: a broad roar around 900 Hz that swells a little, the way a passing
  // car's does; over it the rush of air past the body.
  Buffer tyres = noise(b.size(), rng);
  bandpass(tyres, 900.0, 0.8, true);
  Buffer air = noise(b.size(), rng);
  highpass(air, 2500.0, true);
  lowpass(air, 7000.0, true);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = seconds(i);
    const double roar = 0.8 + 0.2 * std::sin(kTau * swell * t);
    const double rush = 0.7 + 0.3 * std::sin(kTau * gust * t + 1.0);
    b[i] = harmonics(kTau * f0 * t, weight) + 1.5 * rumble[i] + 5.0 * roar * tyres[i] + 1.2 * rush * air[i];
  }
}

// Steel on steel: a high, wavering squeal over a hiss that eases off.
void brake(Buffer& b, Rng& rng) {
  const double len = seconds(b.size());
  Buffer hiss = noise(b.size(), rng);
  highpass(hiss, 2500.0);
  double phase = 0.0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = seconds(i);
    const double hz = 2600.0 * (1.0 - 0.08 * t / std::max(len, 1e-3)) * (1.0 + 0.015 * std::sin(kTau * 7.0 * t));
    phase = std::fmod(phase + kTau * hz / kRate, kTau);
    const double wobble = 0.75 + 0.25 * std::sin(kTau * 3.1 * t);
    const double env = attackRelease(t, len, std::min(0.08, len * 0.2), std::min(0.3, len * 0.25));
    const double hissEnv = 0.4 + 0.6 * std::exp(-t / std::max(len * 0.5, 1e-3));
    b[i] = env * (0.6 * wobble * std::sin(phase) + 0.5 * hissEnv * hiss[i]);
  }
}

// The squeal as a loop, for a source whose gain follows the deceleration: two close
// partials beating, over a band of hiss.
void squeal(Buffer& b, Rng& rng) {
  const double len = seconds(b.size());
  const double a = fitToLoop(2750.0, len), c = fitToLoop(2790.0, len), d = fitToLoop(4120.0, len);
  Buffer hiss = noise(b.size(), rng);
  bandpass(hiss, 3500.0, 2.0, true);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = seconds(i);
    b[i] = 0.5 * std::sin(kTau * a * t) + 0.4 * std::sin(kTau * c * t) + 0.15 * std::sin(kTau * d * t) + 0.8 * hiss[i];
  }
}

// A rail joint under one bogie: two axles, a clack each, a wooden thud in the sleepers and a
// ring in the rail.
void clack(Buffer& b, Rng& rng) {
  const double s = squeeze(0.35, seconds(b.size()));
  Buffer body = noise(b.size(), rng);
  lowpass(body, 900.0);
  const std::vector<Partial> rail = {{1.0, 1.0}, {2.63, 0.5}, {4.1, 0.25}};
  for (double at : {0.0, 0.11}) {
    addStrike(b, at * s, 68.0, {{1.0, 1.0}, {1.5, 0.4}}, 1.0, 0.05 * s, false);
    addStrike(b, at * s, 1430.0, rail, 0.2, 0.04 * s, false);
    addBurst(b, at * s, 0.06 * s, body, 1.2, false);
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
  const std::vector<double> brass = harmonicWeights(16, 1.3);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = seconds(i);
    const double vib = 1.0 + 0.003 * std::sin(kTau * 5.0 * t);
    const double mixHigh = std::clamp((split + cross - t) / (2 * cross + 1e-9), 0.0, 1.0);
    double v = 0.0;
    for (int n = 0; n < 4; ++n) {
      const double hz = (n < 2 ? high[n] : low[n - 2]) * vib;
      phase[n] = std::fmod(phase[n] + kTau * hz / kRate, kTau);
      v += harmonics(phase[n], brass) * (n < 2 ? mixHigh : 1.0 - mixHigh);
    }
    b[i] = v * attackRelease(t, len, std::min(0.05, len * 0.1), std::min(0.2, len * 0.25));
  }
  lowpass(b, 6000.0);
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

// The doors opening: their chime, then the air and the leaves.
void chime(Buffer& b, Rng&);
void doors(Buffer& b, Rng& rng) {
  const double len = seconds(b.size());
  Buffer ding(sampleAt(std::min(1.2, len)), 0.0);
  chime(ding, rng);
  Buffer air(b.size() - std::min(b.size(), sampleAt(0.7)), 0.0);
  door(air, rng);
  for (std::size_t i = 0; i < ding.size() && i < b.size(); ++i) b[i] += 0.8 * ding[i];
  for (std::size_t i = 0; i < air.size(); ++i) b[sampleAt(0.7) + i] += air[i];
}

// The doors' chime: a soft two-note ding-dong.
void chime(Buffer& b, Rng&) {
  const double s = squeeze(1.2, seconds(b.size()));
  const std::vector<Partial> bar = {{1.0, 1.0}, {2.0, 0.15}, {3.01, 0.08}, {4.0, 0.04}};
  addStrike(b, 0.0, midiHz(76), bar, 0.6, 0.45 * s, false);
  addStrike(b, 0.45 * s, midiHz(72), bar, 0.6, 0.55 * s, false);
}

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
  const double a0 = onePoleCoefficient(8000.0);
  double y = 0.0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = seconds(i);
    const double x = t / std::max(len, 1e-3);
    const double a = a0 * (1.0 - x) + onePoleCoefficient(300.0) * x;
    y += a * (rng.next() - y);
    const double boom = std::sin(kTau * 48.0 * t) + 0.6 * std::sin(kTau * 71.0 * t);
    b[i] = 2.0 * std::exp(-t / (0.3 * len + 1e-4)) * y + std::exp(-t / (0.25 * len + 1e-4)) * boom;
  }
  const std::vector<Partial> metal = {{1.0, 1.0}, {2.41, 0.6}, {3.93, 0.4}, {5.2, 0.2}};
  for (int k = 0; k < 8; ++k)
    addStrike(b, rng.uniform(0.0, 0.5) * len, rng.uniform(300.0, 1400.0), metal, 0.5, std::min(0.15, len * 0.3), false);
}

// Coins: three bright rising dings and a little shimmer.
void coins(Buffer& b, Rng& rng) {
  const double s = squeeze(0.7, seconds(b.size()));
  const std::vector<Partial> ding = {{1.0, 1.0}, {2.76, 0.3}, {5.4, 0.1}};
  const double notes[3] = {1567.98, 2093.0, 2637.02};
  for (int n = 0; n < 3; ++n) addStrike(b, n * 0.07 * s, notes[n], ding, 0.6, 0.18 * s, false);
  Buffer shimmer = noise(b.size(), rng);
  highpass(shimmer, 7000.0);
  for (std::size_t i = 0; i < b.size(); ++i) b[i] += 0.15 * std::exp(-seconds(i) / (0.1 * s)) * shimmer[i];
}

// A star popping in: a bright ding a fifth above a soft one, with sparkle.
void star(Buffer& b, Rng& rng) {
  const double s = squeeze(0.8, seconds(b.size()));
  const std::vector<Partial> glass = {{1.0, 1.0}, {2.0, 0.25}, {3.0, 0.12}, {4.2, 0.06}};
  addStrike(b, 0.0, midiHz(84), glass, 0.5, 0.3 * s, false);
  addStrike(b, 0.06 * s, midiHz(91), glass, 0.6, 0.35 * s, false);
  Buffer sparkle = noise(b.size(), rng);
  highpass(sparkle, 8000.0);
  for (std::size_t i = 0; i < b.size(); ++i) b[i] += 0.1 * std::exp(-seconds(i) / (0.15 * s)) * sparkle[i];
}

// A purchase: the till's bell over a bright major chord.
void purchase(Buffer& b, Rng& rng) {
  const double s = squeeze(1.2, seconds(b.size()));
  coins(b, rng);
  const std::vector<Partial> bell = {{1.0, 1.0}, {2.4, 0.5}, {3.9, 0.25}};
  addStrike(b, 0.12 * s, 2637.0, bell, 0.5, 0.4 * s, false);
  for (int note : {72, 76, 79, 84}) addStrike(b, 0.2 * s, midiHz(note), {{1.0, 1.0}, {2.0, 0.3}}, 0.25, 0.5 * s, false);
}

// Locked: a dull low double knock.
void locked(Buffer& b, Rng&) {
  const double s = squeeze(0.35, seconds(b.size()));
  const std::vector<Partial> wood = {{1.0, 1.0}, {1.6, 0.5}, {2.3, 0.2}};
  addStrike(b, 0.0, 196.0, wood, 0.8, 0.05 * s, false);
  addStrike(b, 0.14 * s, 165.0, wood, 0.8, 0.07 * s, false);
}

// Level complete: a brass-like fanfare up a major arpeggio to a held chord.
void stingComplete(Buffer& b, Rng&) {
  const double len = seconds(b.size());
  const double s = squeeze(2.6, len);
  const std::vector<Partial> brass = {{1.0, 1.0}, {2.0, 0.6}, {3.0, 0.4}, {4.0, 0.25}, {5.0, 0.15}};
  const int run[4] = {60, 64, 67, 72};
  for (int k = 0; k < 4; ++k) addStrike(b, k * 0.14 * s, midiHz(run[k]), brass, 0.5, 0.25 * s, false);
  for (int note : {60, 64, 67, 72, 76}) addStrike(b, 0.6 * s, midiHz(note), brass, 0.35, 0.9 * s, false);
  addStrike(b, 0.6 * s, midiHz(48), {{1.0, 1.0}, {2.0, 0.3}}, 0.6, 0.9 * s, false);
}

// Level failed: a falling "wah-wah-wah-waah", muted and minor.
void stingFailed(Buffer& b, Rng&) {
  const double len = seconds(b.size());
  const double s = squeeze(2.6, len);
  const double notes[4] = {67, 66, 65, 64};
  const std::vector<double> brass = harmonicWeights(10, 1.4);
  double phase = 0.0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = seconds(i) / s;
    const int k = std::min(3, static_cast<int>(t / 0.45));
    const double noteStart = k * 0.45, noteLen = k < 3 ? 0.42 : 1.2;
    const double u = t - noteStart;
    if (u > noteLen) continue;
    const double bend = k == 3 ? -0.5 * std::min(1.0, u / noteLen) : 0.0;
    const double hz = midiHz(notes[k] - 12 + bend) * (1.0 + (k == 3 ? 0.01 * std::sin(kTau * 6.0 * u) : 0.0));
    phase = std::fmod(phase + kTau * hz / kRate, kTau);
    const double mute = 0.5 + 0.5 * std::sin(kTau * 0.5 * std::min(1.0, u / 0.2) * 0.5);
    b[i] = mute * harmonics(phase, brass) * attackRelease(u, noteLen, 0.02, 0.1);
  }
  lowpass(b, 2500.0);
}

// Level-crossing bell: strikes about three times a second, spaced to divide the clip evenly.
void bell(Buffer& b, Rng&) {
  if (b.empty()) return;
  const double len = seconds(b.size());
  const int strikes = std::max(1, static_cast<int>(std::lround(len / 0.33)));
  const std::vector<Partial> partials = {{0.5, 0.3}, {1.0, 1.0}, {1.19, 0.6}, {1.5, 0.4}, {2.0, 0.3}, {2.51, 0.2}, {3.9, 0.1}};
  for (int k = 0; k < strikes; ++k) addStrike(b, k * len / strikes, 1100.0, partials, 0.5, 0.3, true);
}

// A station's hubbub: a dozen far voices murmuring (noise through moving vowel formants,
// in syllables) and footsteps, periodic in the clip.
void hubbub(Buffer& b, Rng& rng) {
  const double len = seconds(b.size());
  const double formants[5][2] = {{730, 1090}, {530, 1840}, {270, 2290}, {570, 840}, {440, 1020}};
  for (int voice = 0; voice < 12; ++voice) {
    Buffer src = noise(b.size(), rng);
    const double pitchy = rng.uniform(110.0, 240.0);
    for (std::size_t i = 0; i < src.size(); ++i) src[i] = 0.3 * src[i] + std::sin(kTau * fitToLoop(pitchy, len) * seconds(i));
    const int vowel = voice % 5;
    Buffer a = src, c = src;
    bandpass(a, formants[vowel][0], 5.0, true);
    bandpass(c, formants[vowel][1], 7.0, true);
    const double syll = fitToLoop(rng.uniform(3.0, 5.5), len), phrase = fitToLoop(rng.uniform(0.2, 0.5), len);
    const double p1 = rng.uniform(0, kTau), p2 = rng.uniform(0, kTau);
    const double gain = rng.uniform(0.4, 1.0);
    for (std::size_t i = 0; i < b.size(); ++i) {
      const double t = seconds(i);
      const double s = std::max(0.0, std::sin(kTau * syll * t + p1));
      const double talk = std::max(0.0, std::sin(kTau * phrase * t + p2));
      b[i] += gain * s * talk * (a[i] + 0.5 * c[i]);
    }
  }
  lowpass(b, 3500.0, true);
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
    phase = std::fmod(phase + kTau * (2900.0 + 60.0 * trill) / kRate, kTau);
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
    phase = std::fmod(phase + kTau * f / kRate, kTau);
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
    b[i] = 0.5 * attackRelease(t, len, fade, fade) * (s + std::sin(kTau * 4800.0 * t) / 3.0 + std::sin(kTau * 8000.0 * t) / 5.0);
  }
}

// --- music: stereo, interleaved; a composed pattern played through with variations ---

struct Song {
  double bpm;
  std::vector<std::vector<int>> chords;  // one per bar, MIDI notes, root first
  int sections;                          // times through the chord list, each a little different
  bool drums;
};

// Bass on the beats, an arpeggio of eighths (left), a pad (right), a lead that wanders a
// pentatonic scale over the chords in the later sections, and soft drums when asked for.
void song(Buffer& b, Rng& rng, const Song& s) {
  const std::size_t frames = b.size() / 2;
  if (frames == 0) return;
  const double len = seconds(frames);
  const double beat = 60.0 / s.bpm, bar = 4 * beat;
  const int bars = std::max(1, static_cast<int>(len / bar));
  const double step = len / (bars * 8.0);  // eighths fitted so the song loops on a bar line
  const std::vector<Partial> pluck = {{1.0, 1.0}, {2.0, 0.35}, {3.0, 0.12}, {4.0, 0.05}};
  const std::vector<Partial> bass = {{1.0, 1.0}, {2.0, 0.25}, {3.0, 0.08}};
  const std::vector<Partial> lead = {{1.0, 1.0}, {2.0, 0.2}, {3.0, 0.15}, {5.0, 0.05}};
  const int pentatonic[5] = {0, 2, 4, 7, 9};
  Buffer hat = noise(frames, rng);
  highpass(hat, 7000.0);
  Buffer snare = noise(frames, rng);
  bandpass(snare, 1800.0, 0.8);
  const int patterns[3][8] = {{0, 1, 2, 3, 2, 1, 2, 1}, {0, 2, 1, 3, 0, 2, 3, 1}, {3, 2, 1, 0, 1, 2, 3, 2}};
  int leadNote = 2;
  for (int k = 0; k < bars; ++k) {
    const std::vector<int>& chord = s.chords[static_cast<std::size_t>(k) % s.chords.size()];
    const int section = k / static_cast<int>(s.chords.size()) % std::max(1, s.sections);
    const double t0 = k * 8 * step;
    const int* pattern = patterns[section % 3];
    for (int e = 0; e < 8; ++e) {
      const int note = chord[static_cast<std::size_t>(pattern[e]) % chord.size()] + (section % 2 ? 12 : 0);
      addStrike(b, t0 + e * step, midiHz(note), pluck, 0.28, std::min(0.5, 2.5 * step), true, 2, 0);
      addStrike(b, t0 + e * step + 0.012, midiHz(note), pluck, 0.12, std::min(0.5, 2.5 * step), true, 2, 1);
    }
    for (int q = 0; q < 4; ++q) {
      const int root = chord[0] - 24 + (q == 3 && section > 0 ? 7 : 0);
      for (std::size_t ch = 0; ch < 2; ++ch) addStrike(b, t0 + q * 2 * step, midiHz(root), bass, 0.45, 0.45, true, 2, ch);
    }
    if (section >= 1) {  // the lead: a walk over the scale, a note per quarter, resting now and then
      for (int q = 0; q < 4; ++q) {
        leadNote = std::clamp(leadNote + static_cast<int>(std::lround(rng.uniform(-2.4, 2.4))), 0, 9);
        if (rng.uniform(0, 1) < 0.2) continue;
        const int note = chord[0] + 12 + 12 * (leadNote / 5) + pentatonic[leadNote % 5];
        for (std::size_t ch = 0; ch < 2; ++ch)
          addStrike(b, t0 + q * 2 * step, midiHz(note), lead, ch ? 0.2 : 0.14, 0.6, true, 2, ch);
      }
    }
    if (s.drums) {
      for (int e = 0; e < 8; ++e) {
        const double at = t0 + e * step;
        const std::size_t i0 = sampleAt(at);
        for (std::size_t k2 = 0; k2 < sampleAt(0.05); ++k2) {
          const std::size_t i = (i0 + k2) % frames;
          const double env = std::exp(-seconds(k2) / 0.012);
          b[i * 2] += 0.06 * env * hat[i];
          b[i * 2 + 1] += 0.09 * env * hat[i];
        }
        if (e % 4 == 0) for (std::size_t ch = 0; ch < 2; ++ch) addStrike(b, at, 55.0, {{1.0, 1.0}}, 0.7, 0.08, true, 2, ch);
        if (e % 4 == 2 && section > 0) {
          for (std::size_t k2 = 0; k2 < sampleAt(0.15); ++k2) {
            const std::size_t i = (i0 + k2) % frames;
            const double env = std::exp(-seconds(k2) / 0.04);
            b[i * 2] += 0.12 * env * snare[i];
            b[i * 2 + 1] += 0.12 * env * snare[i];
          }
        }
      }
    }
  }
  // The pad: the chord's lower three notes swelling through each bar (sin^2), on the right.
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = seconds(i);
    const int k = std::min(bars - 1, static_cast<int>(t / (8 * step)));
    const std::vector<int>& chord = s.chords[static_cast<std::size_t>(k) % s.chords.size()];
    const double rise = std::sin(kTau * 0.5 * (t - k * 8 * step) / (8 * step));
    double v = 0.0;
    for (std::size_t n = 0; n < 3 && n < chord.size(); ++n) v += std::sin(kTau * midiHz(chord[n]) * t);
    b[i * 2] += 0.02 * rise * rise * v;
    b[i * 2 + 1] += 0.05 * rise * rise * v;
  }
}

void musicMenu(Buffer& b, Rng& rng) {
  song(b, rng, {84.0, {{60, 64, 67, 72}, {57, 60, 64, 69}, {53, 57, 60, 65}, {55, 59, 62, 67},
                       {60, 64, 67, 72}, {52, 55, 59, 64}, {53, 57, 60, 65}, {55, 59, 62, 65}},
                3, false});
}

void musicDrive(Buffer& b, Rng& rng) {
  song(b, rng, {112.0, {{62, 66, 69, 74}, {59, 62, 66, 71}, {55, 59, 62, 67}, {57, 61, 64, 69},
                        {62, 66, 69, 74}, {54, 57, 61, 66}, {55, 59, 62, 67}, {57, 61, 64, 67}},
                4, true});
}

struct Recipe {
  const char* name;
  void (*render)(Buffer&, Rng&);
  bool periodic;
  int channels;
};

const Recipe kRecipes[] = {
    {"engine_diesel", engineDiesel, true, 1}, {"engine_steam", engineSteam, true, 1},
    {"engine_electric", engineElectric, true, 1}, {"engine_road", engineRoad, true, 1},
    {"brake", brake, false, 1},      {"squeal", squeal, true, 1},   {"clack", clack, false, 1},
    {"horn", horn, false, 1},        {"door", door, false, 1},      {"chime", chime, false, 1},    {"doors", doors, false, 1},
    {"click", click, false, 1},      {"crash", crash, false, 1},    {"coins", coins, false, 1},
    {"star", star, false, 1},        {"purchase", purchase, false, 1}, {"locked", locked, false, 1},
    {"sting_complete", stingComplete, false, 1}, {"sting_failed", stingFailed, false, 1},
    {"bell", bell, true, 1},         {"hubbub", hubbub, true, 1},   {"whistle", whistle, false, 1},
    {"tone", tone, false, 1},        {"rise", rise, false, 1},      {"beep", beep, false, 1},
    {"music_menu", musicMenu, true, 2}, {"music_drive", musicDrive, true, 2},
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

const std::vector<std::string>& recipes() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (const Recipe& r : kRecipes) v.emplace_back(r.name);
    return v;
  }();
  return names;
}

bool knows(std::string_view recipe) { return find(recipe) != nullptr; }

bool periodic(std::string_view recipe) {
  const Recipe* r = find(recipe);
  return r && r->periodic;
}

int channels(std::string_view recipe) {
  const Recipe* r = find(recipe);
  return r ? r->channels : 1;
}

std::size_t frameCount(float length) {
  if (!(length > 0.0f)) return 0;
  return static_cast<std::size_t>(std::lround(std::min(length, kMaxLength) * static_cast<double>(kRate)));
}

Rendered render(std::string_view recipe, float length) {
  const Recipe* r = find(recipe);
  Rendered out;
  out.channels = r ? r->channels : 1;
  Buffer b(frameCount(length) * static_cast<std::size_t>(out.channels), 0.0);
  if (!r) {
    out.samples.assign(b.size(), 0);
    return out;
  }
  Rng rng;
  r->render(b, rng);
  out.samples = toPcm(b);
  return out;
}

float rms(const std::vector<std::int16_t>& pcm) {
  if (pcm.empty()) return 0.0f;
  double sum = 0.0;
  for (std::int16_t s : pcm) sum += static_cast<double>(s) * s;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(pcm.size())));
}

int peak(const std::vector<std::int16_t>& pcm) {
  int top = 0;
  for (std::int16_t s : pcm) top = std::max(top, std::abs(static_cast<int>(s)));
  return top;
}

}  // namespace soundgen

/*
 * Turns AudioSource events into mixed PCM on an SDL device, using two tables indexed by the same
 * channel number. `channels_` says which source and voice own a channel and is used by the game
 * thread; `Device::voices` holds the sample pointer, position and volume that the audio callback
 * reads under the device lock. started() takes a clip from the cache, reserves a channel and fills
 * the voice; update() then adjusts volumes and frees channels whose sound has ended. Clips are
 * rendered on the spot or by a worker that hands its result over through a future, and they stay
 * cached while voices point into them.
 */
#include "engine/audio/MixerOutput.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <functional>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {
namespace {

bool g_deviceOpen = false;  // one device per process, so that channels have one meaning
constexpr int kChunkSamples = 512;  // device buffer: about 23 ms at 22050 Hz
constexpr std::size_t kCaptureLimit = 10 * ClipSynth::kRate;  // samples

float unit(float v) { return v > 0.0f ? std::min(v, 1.0f) : 0.0f; }  // NaN -> 0

// The length is clamped as rendering clamps it, then rounded to whole milliseconds, so "horn" at
// 1.5 s gives "horn@1500". Lengths of 30 s and 45 s share "@30000", and a negative or NaN length
// gives "@0".
std::string clipKey(const AudioClip& clip) {
  const float len = unit(clip.length / ClipSynth::kMaxLength) * ClipSynth::kMaxLength;
  return clip.synth + "@" + std::to_string(std::lround(len * 1000.0f));
}

// Names a clip for log lines. The attached() test comes first because a clip without a game object
// has no scene or path to ask for.
std::string where(const AudioClip& clip) {
  if (!clip.attached()) return "a clip";
  const Scene* scene = clip.gameObject().scene();
  return "scene '" + (scene ? scene->name() : std::string("?")) + "' " + clip.gameObject().path();
}

}  // namespace

// The device side: what each channel plays. SDL's audio thread reads it in the callback, which
// runs under the device lock; the game thread changes it only while holding that lock.
// (SDL_mixer would do the same, at the cost of the decoders and synthesisers it loads.)
struct MixerOutput::Device {
  struct Voice {
    const std::int16_t* pcm = nullptr;  // null: silent; points into a cached Clip
    std::size_t length = 0;             // samples
    std::size_t at = 0;                 // the next sample to mix
    bool loop = false;
    int volume = SDL_MIX_MAXVOLUME;     // 0..SDL_MIX_MAXVOLUME
  };
  SDL_AudioDeviceID id = 0;
  std::vector<Voice> voices;  // index = channel
  Capture* capture = nullptr;

  // Scoped device lock. The callback has to wait while one is held, so the callers do their
  // rendering and volume sums before taking it.
  struct Lock {
    SDL_AudioDeviceID id;
    explicit Lock(SDL_AudioDeviceID d) : id(d) { SDL_LockAudioDevice(id); }
    ~Lock() { SDL_UnlockAudioDevice(id); }
  };

  // Adds each sounding voice to the chunk. With 512 samples wanted and a looping clip of 300, the
  // first pass mixes 300 and rewinds, the second mixes 212 and leaves `at` at 212. Without
  // looping, the voice goes silent after 300 and the rest of the chunk keeps what the other voices
  // put there. A voice with a non-null `pcm` must have a length above zero, or a looping one would
  // never advance `done`; started() ensures this by turning away empty clips.
  static void mix(void* self, Uint8* stream, int bytes) {
    auto& d = *static_cast<Device*>(self);
    // SDL_MixAudioFormat adds to what the buffer already holds, so it has to start from zero.
    SDL_memset(stream, 0, static_cast<std::size_t>(bytes));  // silence in signed 16-bit
    const std::size_t samples = static_cast<std::size_t>(std::max(0, bytes)) / sizeof(std::int16_t);
    for (Voice& v : d.voices) {
      for (std::size_t done = 0; v.pcm && done < samples;) {
        const std::size_t n = std::min(samples - done, v.length - v.at);
        SDL_MixAudioFormat(stream + done * sizeof(std::int16_t), reinterpret_cast<const Uint8*>(v.pcm + v.at),
                           AUDIO_S16SYS, static_cast<Uint32>(n * sizeof(std::int16_t)), v.volume);
        v.at += n;
        done += n;
        if (v.at < v.length) continue;
        if (v.loop) v.at = 0;
        else v.pcm = nullptr;
      }
    }
    // Runs after the voice loop, so a capture records the sum of the channels and, when nothing
    // plays, silence.
    MixerOutput::postMix(d.capture, stream, bytes);
  }

  // Bounds-checked lookup: a negative or too large channel gives null, which the callers test for.
  // Call it with the device lock held, and drop the pointer before reserve() can resize the
  // vector.
  Voice* voice(int channel) {
    return channel >= 0 && static_cast<std::size_t>(channel) < voices.size() ? &voices[static_cast<std::size_t>(channel)]
                                                                             : nullptr;
  }
};

MixerOutput::Device* MixerOutput::open_ = nullptr;

MixerOutput::MixerOutput() = default;

// One thread working through a first-in, first-out queue of renders. add() returns a future at
// once and run() fulfils it later; `lock` guards `jobs` and `quit`.
struct MixerOutput::Worker {
  std::mutex lock;
  std::condition_variable wake;
  std::deque<std::packaged_task<std::vector<std::int16_t>()>> jobs;
  bool quit = false;
  // Declared last because members are initialised in order: the thread enters run() at once and
  // needs the mutex, condition variable, queue and flag to exist already.
  std::thread thread{[this] { run(); }};

  // A render already under way is finished before join() returns; queued ones are dropped. The
  // mutex is released before the join because run() needs it to see `quit`.
  ~Worker() {
    {
      std::lock_guard<std::mutex> g(lock);
      quit = true;
      jobs.clear();  // their futures report a broken promise; nobody waits on them any more
    }
    wake.notify_one();
    thread.join();
  }
  // The job keeps its own copy of the recipe and length, so it doesn't depend on the AudioClip
  // still existing when its turn comes.
  std::future<std::vector<std::int16_t>> add(std::string recipe, float length) {
    std::packaged_task<std::vector<std::int16_t>()> job(
        [recipe = std::move(recipe), length] { return ClipSynth::render(recipe, length); });
    auto f = job.get_future();
    {
      std::lock_guard<std::mutex> g(lock);
      jobs.push_back(std::move(job));
    }
    wake.notify_one();
    return f;
  }
  void run() {
    for (;;) {
      std::packaged_task<std::vector<std::int16_t>()> job;
      {
        std::unique_lock<std::mutex> g(lock);
        // The predicate is checked before sleeping too, so a job queued before the thread got here
        // is not missed.
        wake.wait(g, [this] { return quit || !jobs.empty(); });
        if (quit) return;
        job = std::move(jobs.front());
        jobs.pop_front();
      }
      // Runs without the mutex, so add() can queue more clips while a render is in progress.
      job();
    }
  }
};

std::unique_ptr<MixerOutput> MixerOutput::open() {
  if (g_deviceOpen) {
    Log::warn("audio: a sound device is already open; this output stays silent");
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::warn(std::string("audio: no sound driver (") + SDL_GetError() + "); the game plays silently");
    return nullptr;
  }
  std::unique_ptr<MixerOutput> out(new MixerOutput());
  out->device_ = std::make_unique<Device>();
  Device& d = *out->device_;
  d.voices.resize(kFirstChannels);
  d.capture = out->capture_.get();
  // No format changes allowed: SDL converts for the hardware, so the synthesised PCM is mixed
  // as it is.
  SDL_AudioSpec want{};
  want.freq = ClipSynth::kRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = kChunkSamples;
  want.callback = &Device::mix;
  // The callback keeps this raw pointer. It stays good when the MixerOutput's unique_ptr is moved,
  // because Device is a heap object of its own.
  want.userdata = &d;
  d.id = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (d.id == 0) {
    Log::warn(std::string("audio: no sound device (") + SDL_GetError() + "); the game plays silently");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  g_deviceOpen = true;
  open_ = &d;
  out->channels_.resize(kFirstChannels);
  // SDL opens a device paused, so no callback runs until this call, by which time the voices and
  // the capture pointer are in place.
  SDL_PauseAudioDevice(d.id, 0);
  Log::info(std::string("audio: ") + SDL_GetCurrentAudioDriver() + " device open, mono at " +
            std::to_string(ClipSynth::kRate) + " Hz");
  return out;
}

MixerOutput::~MixerOutput() {
  worker_.reset();
  SDL_CloseAudioDevice(device_->id);  // waits for a callback under way; the clips outlive it
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  open_ = nullptr;
  g_deviceOpen = false;
}

// Gives a new sound its channel. A main clip first frees the source's previous main channel, so a
// restart doesn't play twice. A one-shot must already be the last entry in oneShots(), since its
// id is read from there.
void MixerOutput::started(AudioSource& source, AudioClip& clip, bool main) {
  if (main) {
    const int old = mainChannel(source);
    if (old >= 0) release(old);
  } else if (source.oneShots().empty()) {
    return;
  }
  const Clip& c = clipFor(clip);
  if (c.pcm.empty()) return;
  const int ch = reserve();
  if (ch < 0) return;
  channels_[ch] = {&source, main ? 0u : source.oneShots().back().id};
  // A clip longer than its rendered part repeats it; the source's timing ends it.
  const bool repeat = (main && source.loop) || c.rendered + 1e-3f < clip.length;
  const int volume = level(channels_[ch]);
  Device::Lock lock(device_->id);
  device_->voices[static_cast<std::size_t>(ch)] = {c.pcm.data(), c.pcm.size(), 0, repeat, volume};
}

// Frees the main channel and the one-shots alike. `channels_` holds plain pointers that update()
// follows, so this has to be called before a source goes away.
void MixerOutput::stopped(AudioSource& source) {
  for (std::size_t ch = 0; ch < channels_.size(); ++ch)
    if (channels_[ch].source == &source) release(static_cast<int>(ch));
}

// Stores the listener volume before the loop because level() may fall back on it. Ended voices are
// released rather than given a new volume, which makes their channels available to the next
// started().
void MixerOutput::update(const std::vector<AudioSource*>&, float listenerVolume) {
  listenerVolume_ = listenerVolume;
  for (std::size_t ch = 0; ch < channels_.size(); ++ch) {
    const Channel& c = channels_[ch];
    if (!c.source) continue;
    if (!stillPlays(c)) release(static_cast<int>(ch));
    else setVolume(static_cast<int>(ch), level(c));
  }
  prepareScene();
}

void MixerOutput::prepareScene() {
  // A reused address only costs the head start: such clips render when first played.
  if (!SceneManager::exists()) return;
  const Scene* scene = SceneManager::instance().activeScene();
  if (scene == preparedScene_) return;
  preparedScene_ = scene;
  SceneManager::instance().forEachObject([this](GameObject& o) {
    // Only the caching matters here, so the returned reference is ignored. Clips with the same
    // recipe and length find the first one's entry and are queued once.
    for (AudioClip* c : o.getComponents<AudioClip>()) entry(*c, true);
  });
}

// Voice 0 marks the main clip. The first match is enough, as started() releases an old main
// channel before taking a new one.
int MixerOutput::mainChannel(const AudioSource& source) const {
  for (std::size_t ch = 0; ch < channels_.size(); ++ch)
    if (channels_[ch].source == &source && channels_[ch].voice == 0) return static_cast<int>(ch);
  return -1;
}

std::vector<int> MixerOutput::channelsOf(const AudioSource& source) const {
  std::vector<int> out;
  for (std::size_t ch = 0; ch < channels_.size(); ++ch)
    if (channels_[ch].source == &source) out.push_back(static_cast<int>(ch));
  return out;
}

// Reads the volume from the device's table, not from `channels_`, so it reports what the callback
// will use; 0 when no output is open or the channel doesn't exist.
int MixerOutput::channelVolume(int channel) {
  if (!open_) return 0;
  Device::Lock lock(open_->id);
  const Device::Voice* v = open_->voice(channel);
  return v ? v->volume : 0;
}

bool MixerOutput::channelPlaying(int channel) {
  if (!open_) return false;
  Device::Lock lock(open_->id);
  const Device::Voice* v = open_->voice(channel);
  return v && v->pcm;
}

void MixerOutput::setVolume(int channel, int volume) {
  Device::Lock lock(device_->id);
  if (Device::Voice* v = device_->voice(channel)) v->volume = volume;
}

void MixerOutput::startCapture() {
  std::lock_guard<std::mutex> g(capture_->lock);
  capture_->samples.clear();
  capture_->on = true;
}

void MixerOutput::stopCapture() {
  std::lock_guard<std::mutex> g(capture_->lock);
  capture_->on = false;
}

std::size_t MixerOutput::capturedSamples() const {
  std::lock_guard<std::mutex> g(capture_->lock);
  return capture_->samples.size();
}

std::vector<std::int16_t> MixerOutput::captured() const {
  std::lock_guard<std::mutex> g(capture_->lock);
  return capture_->samples;
}

// Called from the callback with the device lock held, so the order is device lock, then capture
// lock. Code holding the capture lock must not ask for the device lock, or the two threads could
// block each other.
void MixerOutput::postMix(void* capture, unsigned char* stream, int bytes) {
  auto* cap = static_cast<Capture*>(capture);
  std::lock_guard<std::mutex> g(cap->lock);
  if (!cap->on || bytes <= 0) return;
  const auto* s = reinterpret_cast<const std::int16_t*>(stream);
  const std::size_t n = static_cast<std::size_t>(bytes) / sizeof(std::int16_t);
  // The inner min keeps the unsigned subtraction from wrapping. The limit is 220500 samples: with
  // 220000 recorded, `room` is 500 and a chunk of 512 loses its last 12.
  const std::size_t room = kCaptureLimit - std::min(kCaptureLimit, cap->samples.size());
  cap->samples.insert(cap->samples.end(), s, s + std::min(n, room));
}

// Finds or creates the cache entry. An unknown recipe is cached as well, with empty `pcm`, so
// started() gives it no channel; `warned_` limits the log to one line per recipe even when lengths
// differ. The returned reference survives later insertions, since the map holds each Clip through
// a pointer.
MixerOutput::Clip& MixerOutput::entry(const AudioClip& clip, bool later) {
  const std::string key = clipKey(clip);
  auto it = cache_.find(key);
  if (it != cache_.end()) return *it->second;
  auto c = std::make_unique<Clip>();
  if (!ClipSynth::knows(clip.synth)) {
    if (warned_.insert(clip.synth).second)
      Log::warn(where(clip) + ": AudioClip.synth '" + clip.synth + "' is not a sound recipe; the clip plays silence");
  } else if (later) {
    if (!worker_) worker_ = std::make_unique<Worker>();
    c->pending = worker_->add(clip.synth, clip.length);
  } else {
    c->pcm = ClipSynth::render(clip.synth, clip.length);
    finish(*c);
  }
  return *cache_.emplace(key, std::move(c)).first->second;
}

void MixerOutput::finish(Clip& c) { c.rendered = static_cast<float>(c.pcm.size()) / ClipSynth::kRate; }

const MixerOutput::Clip& MixerOutput::clipFor(const AudioClip& clip) {
  Clip& c = entry(clip, false);
  // A future is valid until get() takes its result, so this branch runs once per queued clip.
  // `pcm` is filled before a voice can point into it and must not be changed afterwards.
  if (c.pending.valid()) {
    c.pcm = c.pending.get();  // at most the rest of this one render
    finish(c);
  }
  return c;
}

// Returns a free channel, or -1 when all 256 are taken. The table doubles when full: 16 busy
// channels become 32, and the first new one, index 16, is returned.
int MixerOutput::reserve() {
  for (std::size_t ch = 0; ch < channels_.size(); ++ch)
    if (!channels_[ch].source) return static_cast<int>(ch);
  const int have = static_cast<int>(channels_.size());
  if (have < kMaxChannels) {
    const int got = std::min(kMaxChannels, std::max(kFirstChannels, have * 2));
    {
      // Resizing can move the voices while the callback walks them, hence the lock. `channels_`
      // needs none, but must end up the same size so that an index means the same in both tables.
      Device::Lock lock(device_->id);
      device_->voices.resize(static_cast<std::size_t>(got));
    }
    channels_.resize(static_cast<std::size_t>(got));
    return have;
  }
  if (!warnedFull_) {
    warnedFull_ = true;
    Log::warn("audio: all " + std::to_string(have) + " channels are busy; further sounds are dropped while they are");
  }
  return -1;
}

// Silences the voice before the channel is marked free. `channel` must be a valid index, because
// `channels_` is accessed unchecked.
void MixerOutput::release(int channel) {
  {
    Device::Lock lock(device_->id);
    if (Device::Voice* v = device_->voice(channel)) v->pcm = nullptr;
  }
  channels_[static_cast<std::size_t>(channel)] = {};
}

// A one-shot counts as playing while its id is still in the source's list, so the source decides
// when it ends, not the sample position.
bool MixerOutput::stillPlays(const Channel& c) const {
  if (c.voice == 0) return c.source->isPlaying();
  const auto& shots = c.source->oneShots();
  return std::any_of(shots.begin(), shots.end(), [&](const AudioSource::Voice& v) { return v.id == c.voice; });
}

// Computes the mixer volume from 0 to 128. In the fallback, a source volume of 0.8 and a listener
// volume of 0.5 give 0.4, which rounds from 51.2 to 51. A one-shot is looked up by id because its
// clip can differ from the source's main clip.
int MixerOutput::level(const Channel& c) const {
  const AudioSource& source = *c.source;
  const AudioClip* clip = source.clip;
  if (c.voice != 0)
    for (const AudioSource::Voice& v : source.oneShots())
      if (v.id == c.voice) clip = v.clip;
  // The engine's listener volume and mix, when there is one, so a sound started in the frame
  // the volume changed already plays at the new one.
  const float gain = AudioSystem::current() ? AudioSystem::current()->levelOf(source, clip)
                                      : unit(source.volume) * unit(listenerVolume_);
  return static_cast<int>(std::lround(gain * SDL_MIX_MAXVOLUME));
}

std::unique_ptr<AudioOutput> openMixerOutput() {
  if (auto out = MixerOutput::open()) return out;
  return std::make_unique<SilentOutput>();
}

}  // namespace engine

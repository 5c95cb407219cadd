#include "engine/audio/MixerOutput.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <functional>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {
namespace {

bool g_deviceOpen = false;  // SDL_mixer drives a single device per process
constexpr int kChunkSamples = 512;  // device buffer: about 23 ms at 22050 Hz
constexpr std::size_t kCaptureLimit = 10 * ClipSynth::kRate;  // samples

float unit(float v) { return v > 0.0f ? std::min(v, 1.0f) : 0.0f; }  // NaN -> 0

std::string clipKey(const AudioClip& clip) {
  const float len = unit(clip.length / ClipSynth::kMaxLength) * ClipSynth::kMaxLength;
  return clip.synth + "@" + std::to_string(std::lround(len * 1000.0f));
}

std::string where(const AudioClip& clip) {
  if (!clip.attached()) return "a clip";
  const Scene* scene = clip.gameObject().scene();
  return "scene '" + (scene ? scene->name() : std::string("?")) + "' " + clip.gameObject().path();
}

}  // namespace

struct MixerOutput::Worker {
  std::mutex lock;
  std::condition_variable wake;
  std::deque<std::packaged_task<std::vector<std::int16_t>()>> jobs;
  bool quit = false;
  std::thread thread{[this] { run(); }};

  ~Worker() {
    {
      std::lock_guard<std::mutex> g(lock);
      quit = true;
      jobs.clear();  // their futures report a broken promise; nobody waits on them any more
    }
    wake.notify_one();
    thread.join();
  }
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
        wake.wait(g, [this] { return quit || !jobs.empty(); });
        if (quit) return;
        job = std::move(jobs.front());
        jobs.pop_front();
      }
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
  // No format changes allowed: SDL converts for the hardware, so the synthesised PCM can be
  // handed to the mixer as it is.
  if (Mix_OpenAudioDevice(ClipSynth::kRate, AUDIO_S16SYS, 1, kChunkSamples, nullptr, 0) != 0) {
    Log::warn(std::string("audio: no sound device (") + Mix_GetError() + "); the game plays silently");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  g_deviceOpen = true;
  std::unique_ptr<MixerOutput> out(new MixerOutput());
  out->channels_.resize(static_cast<std::size_t>(std::max(0, Mix_AllocateChannels(kFirstChannels))));
  Mix_SetPostMix(&MixerOutput::postMix, out->capture_.get());
  Log::info(std::string("audio: ") + SDL_GetCurrentAudioDriver() + " device open, mono at " +
            std::to_string(ClipSynth::kRate) + " Hz");
  return out;
}

MixerOutput::~MixerOutput() {
  worker_.reset();
  Mix_SetPostMix(nullptr, nullptr);
  Mix_HaltChannel(-1);
  for (auto& entry : cache_)
    if (entry.second->chunk) Mix_FreeChunk(entry.second->chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_deviceOpen = false;
}

void MixerOutput::started(AudioSource& source, AudioClip& clip, bool main) {
  if (main) {
    const int old = mainChannel(source);
    if (old >= 0) release(old);
  } else if (source.oneShots().empty()) {
    return;
  }
  const Clip& c = clipFor(clip);
  if (!c.chunk) return;
  const int ch = reserve();
  if (ch < 0) return;
  channels_[ch] = {&source, main ? 0u : source.oneShots().back().id};
  Mix_Volume(ch, level(channels_[ch]));
  // A clip longer than its rendered part repeats it; the source's timing ends it.
  const bool repeat = (main && source.loop) || c.rendered + 1e-3f < clip.length;
  if (Mix_PlayChannel(ch, c.chunk, repeat ? -1 : 0) < 0) channels_[ch] = {};
}

void MixerOutput::stopped(AudioSource& source) {
  for (std::size_t ch = 0; ch < channels_.size(); ++ch)
    if (channels_[ch].source == &source) release(static_cast<int>(ch));
}

void MixerOutput::update(const std::vector<AudioSource*>&, float listenerVolume) {
  listenerVolume_ = listenerVolume;
  for (std::size_t ch = 0; ch < channels_.size(); ++ch) {
    const Channel& c = channels_[ch];
    if (!c.source) continue;
    if (!stillPlays(c)) release(static_cast<int>(ch));
    else Mix_Volume(static_cast<int>(ch), level(c));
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
    for (AudioClip* c : o.getComponents<AudioClip>()) entry(*c, true);
  });
}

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

int MixerOutput::channelVolume(int channel) { return Mix_Volume(channel, -1); }

bool MixerOutput::channelPlaying(int channel) { return Mix_Playing(channel) != 0; }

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

void MixerOutput::postMix(void* capture, unsigned char* stream, int bytes) {
  auto* cap = static_cast<Capture*>(capture);
  std::lock_guard<std::mutex> g(cap->lock);
  if (!cap->on || bytes <= 0) return;
  const auto* s = reinterpret_cast<const std::int16_t*>(stream);
  const std::size_t n = static_cast<std::size_t>(bytes) / sizeof(std::int16_t);
  const std::size_t room = kCaptureLimit - std::min(kCaptureLimit, cap->samples.size());
  cap->samples.insert(cap->samples.end(), s, s + std::min(n, room));
}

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

void MixerOutput::finish(Clip& c) {
  c.rendered = static_cast<float>(c.pcm.size()) / ClipSynth::kRate;
  if (!c.pcm.empty())
    c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.pcm.data()), static_cast<Uint32>(c.pcm.size() * sizeof(std::int16_t)));
}

const MixerOutput::Clip& MixerOutput::clipFor(const AudioClip& clip) {
  Clip& c = entry(clip, false);
  if (c.pending.valid()) {
    c.pcm = c.pending.get();  // at most the rest of this one render
    finish(c);
  }
  return c;
}

int MixerOutput::reserve() {
  for (std::size_t ch = 0; ch < channels_.size(); ++ch)
    if (!channels_[ch].source) return static_cast<int>(ch);
  const int have = static_cast<int>(channels_.size());
  if (have < kMaxChannels) {
    const int got = Mix_AllocateChannels(std::min(kMaxChannels, std::max(kFirstChannels, have * 2)));
    if (got > have) {
      channels_.resize(static_cast<std::size_t>(got));
      return have;
    }
  }
  if (!warnedFull_) {
    warnedFull_ = true;
    Log::warn("audio: all " + std::to_string(have) + " channels are busy; further sounds are dropped while they are");
  }
  return -1;
}

void MixerOutput::release(int channel) {
  Mix_HaltChannel(channel);
  channels_[static_cast<std::size_t>(channel)] = {};
}

bool MixerOutput::stillPlays(const Channel& c) const {
  if (c.voice == 0) return c.source->isPlaying();
  const auto& shots = c.source->oneShots();
  return std::any_of(shots.begin(), shots.end(), [&](const AudioSource::Voice& v) { return v.id == c.voice; });
}

int MixerOutput::level(const Channel& c) const {
  const AudioSource& source = *c.source;
  const AudioClip* clip = source.clip;
  if (c.voice != 0)
    for (const AudioSource::Voice& v : source.oneShots())
      if (v.id == c.voice) clip = v.clip;
  // The engine's listener volume and mix, when there is one, so a sound started in the frame
  // the volume changed already plays at the new one.
  const float gain = Engine::exists() ? Engine::current().audio().levelOf(source, clip)
                                      : unit(source.volume) * unit(listenerVolume_);
  return static_cast<int>(std::lround(gain * MIX_MAX_VOLUME));
}

std::unique_ptr<AudioOutput> openMixerOutput() {
  if (auto out = MixerOutput::open()) return out;
  return std::make_unique<SilentOutput>();
}

}  // namespace engine

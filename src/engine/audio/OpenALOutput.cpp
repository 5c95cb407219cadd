#include "engine/audio/OpenALOutput.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

constexpr float kEffectRamp = 20.0f;     // [gain per s]: a full swing in 50 ms
constexpr float kMusicRamp = 1.0f;       // [gain per s]: music fades over a second
constexpr float kEffectRelease = 50.0f;  // [gain per s]: a stopped effect is gone in 20 ms
constexpr int kStreamBuffers = 4;
constexpr int kStreamFrames = 16384;     // per buffer: 1.5 s queued in all at 44.1 kHz
constexpr int kSearchEvery = 4;          // [frames] between camera searches
constexpr int kMonoSources = 64;         // effects, the 3D ones
constexpr int kStereoSources = 4;        // music: two tracks crossfading, and room
// [world units per s] Faster than this between two frames is a jump (a camera cut, a
// teleport), not motion: the velocity carries on as it was, or the shift would chirp.
constexpr float kJumpSpeed = 60.0f;
// [world units per s^2] The velocity heard changes no faster than this, so a small cut (a
// camera a few units away) is a faint bend rather than a chirp; trains and cars on the road
// change speed far more slowly.
constexpr float kMostAcceleration = 50.0f;

float unit(float v) { return v > 0.0f ? std::min(v, 1.0f) : 0.0f; }  // NaN -> 0

ALenum formatOf(int channels) { return channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16; }

// The velocity heard of something moving at `before`, seen at `from` and then at `to` `dt` s
// later: a jump keeps `before`, and the change is held to kMostAcceleration.
Vec3 velocityOf(Vec3 before, Vec3 from, Vec3 to, float dt) {
  if (!(dt > 0.0f)) return before;
  const Vec3 v = (to - from) / dt;
  if (!(glm::length(v) < kJumpSpeed)) return before;
  const Vec3 change = v - before;
  const float most = kMostAcceleration * dt, length = glm::length(change);
  return length > most ? before + change * (most / length) : v;
}

float approach(float from, float to, float step) {
  return from < to ? std::min(to, from + step) : std::max(to, from - step);
}

// The enabled camera of an active object that fills the screen, highest depth first; nullptr
// when there is none (a menu without a 3D view: the listener stays where it was).
const Camera* findListenerCamera() {
  if (!SceneManager::exists()) return nullptr;
  const Camera* best = nullptr;
  std::function<void(const GameObject&)> walk = [&](const GameObject& o) {
    if (!o.activeInHierarchy()) return;
    if (const Camera* c = o.getComponent<Camera>(); c && c->enabled() && c->viewport.z >= 0.99f && c->viewport.w >= 0.99f &&
                                                    (!best || c->depth >= best->depth))
      best = c;
    for (const GameObject* child : o.children()) walk(*child);
  };
  if (const Scene* s = SceneManager::instance().activeScene())
    for (const GameObject* r : s->roots()) walk(*r);
  return best;
}

}  // namespace

struct OpenALOutput::Device {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool loopback = false;
  ~Device() {
    alcMakeContextCurrent(nullptr);
    if (context) alcDestroyContext(context);
    if (device) alcCloseDevice(device);
  }
};

// A file decoded while it plays: a ring of buffers queued on the voice's source.
struct OpenALOutput::Stream {
  std::unique_ptr<OggStream> file;
  bool loop = false;
  bool ended = false;
  ALuint buffers[kStreamBuffers] = {};
  std::vector<std::int16_t> scratch;

  ~Stream() { alDeleteBuffers(kStreamBuffers, buffers); }
  // Fills `b` and queues it; false at the end of a file that does not loop.
  bool fill(ALuint source, ALuint b) {
    if (ended) return false;
    scratch.resize(static_cast<std::size_t>(kStreamFrames * file->channels()));
    const std::size_t got = file->read(scratch.data(), kStreamFrames, loop);
    if (got == 0) {
      ended = true;
      return false;
    }
    alBufferData(b, formatOf(file->channels()), scratch.data(), static_cast<ALsizei>(got * file->channels() * 2),
                 file->rate());
    alSourceQueueBuffers(source, 1, &b);
    return true;
  }
  // The ring fills one buffer per frame from the start, so starting the music decodes only
  // its first piece.
  int unused = kStreamBuffers;
  void refill(ALuint source) {
    if (unused > 0) fill(source, buffers[kStreamBuffers - unused--]);
    ALint done = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &done);
    for (; done > 0; --done) {
      ALuint b = 0;
      alSourceUnqueueBuffers(source, 1, &b);
      fill(source, b);
    }
    // A frame longer than the queue (a slow scene load) lets it run dry: go on from here.
    ALint state = 0, queued = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    if (state == AL_STOPPED && queued > 0) alSourcePlay(source);
  }
};

bool OpenALOutput::init(bool loopback, int rate) {
  device_ = std::make_unique<Device>();
  device_->loopback = loopback;
  std::vector<ALCint> attrs;
  if (loopback) {
    device_->device = alcLoopbackOpenDeviceSOFT(nullptr);
    if (!device_->device) return false;
    attrs = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT, ALC_FREQUENCY, rate};
  } else {
    device_->device = alcOpenDevice(nullptr);
    if (!device_->device) return false;
  }
  // Each voice OpenAL keeps ready costs its mixer state up front, the more so for every effect
  // send it carries: no sends (the game uses no reverb), and the sources a busy level needs
  // at once (about 25) rather than its default of 256.
  attrs.insert(attrs.end(), {ALC_MONO_SOURCES, kMonoSources, ALC_STEREO_SOURCES, kStereoSources,
                             ALC_MAX_AUXILIARY_SENDS, 0});
  if (alcIsExtensionPresent(device_->device, "ALC_SOFT_output_limiter")) {
    attrs.push_back(ALC_OUTPUT_LIMITER_SOFT);
    attrs.push_back(ALC_TRUE);
  }
  attrs.push_back(0);
  device_->context = alcCreateContext(device_->device, attrs.data());
  if (!device_->context || !alcMakeContextCurrent(device_->context)) return false;
  ALCint freq = rate;
  alcGetIntegerv(device_->device, ALC_FREQUENCY, 1, &freq);
  rate_ = freq;
  const ALCchar* name = alcGetString(device_->device, ALC_DEVICE_SPECIFIER);
  deviceName_ = name ? name : "?";
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  applyDoppler();
  recorded_.rate = rate_;
  recorded_.channels = 2;
  return true;
}

std::unique_ptr<OpenALOutput> OpenALOutput::open() {
  std::unique_ptr<OpenALOutput> out(new OpenALOutput());
  if (!out->init(false, 0)) {
    Log::warn("audio: no sound device opens; the game plays silently");
    return nullptr;
  }
  Log::info("audio: OpenAL device \"" + out->deviceName_ + "\" open, stereo at " + std::to_string(out->rate_) + " Hz");
  return out;
}

std::unique_ptr<OpenALOutput> OpenALOutput::openRecorder(int rate) {
  std::unique_ptr<OpenALOutput> out(new OpenALOutput());
  if (!out->init(true, rate)) {
    Log::warn("audio: the recorder does not open; nothing is recorded");
    return nullptr;
  }
  return out;
}

OpenALOutput::~OpenALOutput() {
  for (auto& v : voices_) {
    alSourceStop(v->al);
    alSourcei(v->al, AL_BUFFER, 0);
    v->stream.reset();
    alDeleteSources(1, &v->al);
  }
  voices_.clear();
  for (auto& [file, b] : buffers_)
    if (b.al) alDeleteBuffers(1, &b.al);
}

const SoundEntry* OpenALOutput::entryFor(const AudioClip& clip) {
  const std::string& name = clip.soundName();
  const AudioSystem* audio = AudioSystem::current();
  const SoundEntry* e = audio ? audio->sounds().find(name) : nullptr;
  // An empty table was said once when it was read; the sounds it lacks need no line each.
  if (!e && audio && !audio->sounds().empty() && warned_.insert(name).second)
    Log::warn("audio: no sound \"" + name + "\" in the sound table; " + clipLabel(clip) + " plays silence");
  return e;
}

unsigned OpenALOutput::bufferFor(const SoundEntry& e, const std::string& sound) {
  auto it = buffers_.find(e.file);
  if (it != buffers_.end()) return it->second.al;
  Buffer b;
  Pcm pcm;
  std::string error;
  if (!readSoundFile(e.file, pcm, error)) {
    if (warned_.insert(sound).second) Log::warn("audio: sound \"" + sound + "\": " + e.file + ": " + error + "; it plays silence");
  } else if (!pcm.samples.empty()) {
    alGenBuffers(1, &b.al);
    alBufferData(b.al, formatOf(pcm.channels), pcm.samples.data(), static_cast<ALsizei>(pcm.samples.size() * 2), pcm.rate);
  }
  return buffers_.emplace(e.file, b).first->second.al;
}

void OpenALOutput::started(AudioSource& source, AudioClip& clip, bool main) {
  if (main) {
    for (auto& v : voices_)
      if (v->source == &source && v->id == 0) release(*v);
  } else if (source.oneShots().empty()) {
    return;
  }
  const SoundEntry* e = entryFor(clip);
  if (!e) return;
  auto v = std::make_unique<Voice>();
  v->source = &source;
  v->id = main ? 0u : source.oneShots().back().id;
  v->clip = &clip;
  v->sound = clip.soundName();
  v->music = AudioSystem::isMusic(clip);
  v->spatial = e->spatial;
  if (v->music) v->rampPerSecond = v->releasePerSecond = kMusicRamp;
  const bool loop = main && (source.loop || e->loop);
  unsigned buffer = 0;
  std::unique_ptr<Stream> stream;
  if (e->stream) {
    std::string error;
    auto file = OggStream::open(e->file, error);
    if (!file) {
      if (warned_.insert(v->sound).second) Log::warn("audio: sound \"" + v->sound + "\": " + e->file + ": " + error + "; it plays silence");
      return;
    }
    stream = std::make_unique<Stream>();
    stream->file = std::move(file);
    stream->loop = loop;
  } else if ((buffer = bufferFor(*e, v->sound)) == 0) {
    return;
  }
  alGetError();
  alGenSources(1, &v->al);
  if (alGetError() != AL_NO_ERROR) {
    if (!warnedFull_) Log::warn("audio: no OpenAL source is free; further sounds are dropped while all are busy");
    warnedFull_ = true;
    return;
  }
  alSourcef(v->al, AL_REFERENCE_DISTANCE, e->nearDistance);
  alSourcef(v->al, AL_MAX_DISTANCE, e->farDistance);
  alSourcef(v->al, AL_ROLLOFF_FACTOR, v->spatial ? 1.0f : 0.0f);
  alSourcei(v->al, AL_SOURCE_RELATIVE, v->spatial ? AL_FALSE : AL_TRUE);
  if (stream) {
    alGenBuffers(kStreamBuffers, stream->buffers);
    stream->refill(v->al);
    v->stream = std::move(stream);
  } else {
    alSourcei(v->al, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(v->al, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  }
  // Effects start at their level (the file has its own attack); music rises into the mix.
  steer(*v, 0.0f);
  v->gain = v->music ? 0.0f : v->target;
  alSourcef(v->al, AL_GAIN, v->gain);
  alSourcePlay(v->al);
  voices_.push_back(std::move(v));
}

void OpenALOutput::release(Voice& v) {
  v.releasing = true;
  v.source = nullptr;
  v.clip = nullptr;
  v.target = 0.0f;
}

void OpenALOutput::stopped(AudioSource& source) {
  for (auto& v : voices_)
    if (v->source == &source) release(*v);
}

bool OpenALOutput::stillPlays(const Voice& v) const {
  if (v.id == 0) return v.source->isPlaying() && v.source->clip == v.clip;
  const auto& shots = v.source->oneShots();
  return std::any_of(shots.begin(), shots.end(), [&](const AudioSource::Voice& s) { return s.id == v.id; });
}

void OpenALOutput::steer(Voice& v, float dt) {
  if (v.releasing) {
    v.gain = approach(v.gain, 0.0f, v.releasePerSecond * dt);
    alSourcef(v.al, AL_GAIN, v.gain);
    return;
  }
  const AudioSource& s = *v.source;
  const AudioSystem* audio = AudioSystem::current();
  const SoundEntry* e = audio ? audio->sounds().find(v.sound) : nullptr;
  const float soundGain = e ? e->gain : 1.0f;
  v.target = (audio ? audio->levelOf(s, v.clip) : unit(s.volume)) * soundGain;
  v.gain = approach(v.gain, v.target, v.rampPerSecond * dt);
  alSourcef(v.al, AL_GAIN, v.gain);
  const float pitch = s.pitch == s.pitch && s.pitch > 0.0f ? s.pitch : 1.0f;
  alSourcef(v.al, AL_PITCH, e ? std::clamp(pitch, e->pitchMin, e->pitchMax) : pitch);
  if (v.spatial && s.attached()) {
    const Vec3 p = s.placeAt ? s.placeAt->position() : s.gameObject().position();
    v.velocity = v.placed ? velocityOf(v.velocity, v.position, p, dt) : Vec3(0.0f);
    v.position = p;
    v.placed = true;
    alSource3f(v.al, AL_POSITION, p.x, p.y, p.z);
    alSource3f(v.al, AL_VELOCITY, v.velocity.x, v.velocity.y, v.velocity.z);
  }
}

void OpenALOutput::placeListener(float dt) {
  sincePlaced_ += dt;
  if (--framesToSearch_ > 0) return;
  framesToSearch_ = kSearchEvery;
  const Camera* cam = findListenerCamera();
  if (!cam) {
    // Nothing to hear from (a menu): standing still, so nothing is shifted.
    listenerVelocity_ = Vec3(0.0f);
    alListener3f(AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    listenerPlaced_ = false;
    return;
  }
  const GameObject& o = cam->gameObject();
  const Vec3 at = o.position();
  listenerVelocity_ = listenerPlaced_ ? velocityOf(listenerVelocity_, listener_, at, sincePlaced_) : Vec3(0.0f);
  listener_ = at;
  listenerPlaced_ = true;
  sincePlaced_ = 0.0f;
  const Vec3 f = o.forward(), u = o.up();
  const ALfloat orientation[6] = {f.x, f.y, f.z, u.x, u.y, u.z};
  alListener3f(AL_POSITION, listener_.x, listener_.y, listener_.z);
  alListener3f(AL_VELOCITY, listenerVelocity_.x, listenerVelocity_.y, listenerVelocity_.z);
  alListenerfv(AL_ORIENTATION, orientation);
}

void OpenALOutput::applyDoppler() {
  const AudioSystem* audio = AudioSystem::current();
  const float speed = audio ? audio->sounds().speedOfSound() : SoundTable::kSpeedOfSound;
  const float factor = audio ? audio->sounds().doppler() : 1.0f;
  if (speed == speedOfSound_ && factor == doppler_) return;
  speedOfSound_ = speed;
  doppler_ = factor;
  alSpeedOfSound(speed);
  alDopplerFactor(factor);
}

// A new music voice whose sound is still fading out from the scene before hands its source to
// that one, which rises back and plays on.
void OpenALOutput::carryMusic() {
  for (auto& f : voices_) {
    if (!f->fresh || !f->music || f->releasing) continue;
    for (auto& old : voices_) {
      if (old.get() == f.get() || !old->releasing || !old->music || old->sound != f->sound || old->gain <= 0.0f) continue;
      old->source = f->source;
      old->id = f->id;
      old->clip = f->clip;
      old->releasing = false;
      if (old->stream && f->stream) old->stream->loop = f->stream->loop;
      release(*f);
      f->gain = 0.0f;
      break;
    }
  }
  for (auto& v : voices_) v->fresh = false;
}

void OpenALOutput::update(const std::vector<AudioSource*>&, float) {
  const float dt = std::max(0.0f, Time::unscaledDeltaTime());
  applyDoppler();
  placeListener(dt);
  carryMusic();
  for (auto& v : voices_) {
    if (!v->releasing && !stillPlays(*v)) release(*v);
    steer(*v, dt);
    if (v->stream) v->stream->refill(v->al);
  }
  std::erase_if(voices_, [](const std::unique_ptr<Voice>& v) {
    ALint state = AL_STOPPED;
    alGetSourcei(v->al, AL_SOURCE_STATE, &state);
    const bool ranOut = state == AL_STOPPED && (!v->stream || v->stream->ended);
    if (!(v->releasing && v->gain <= 0.0f) && !ranOut) return false;
    alSourceStop(v->al);
    alSourcei(v->al, AL_BUFFER, 0);
    v->stream.reset();
    alDeleteSources(1, &v->al);
    return true;
  });
  if (device_->loopback) render(dt);
}

void OpenALOutput::render(float dt) {
  renderDebt_ += static_cast<double>(dt) * rate_;
  const auto frames = static_cast<std::size_t>(renderDebt_);
  if (frames == 0) return;
  renderDebt_ -= static_cast<double>(frames);
  const std::size_t at = recorded_.samples.size();
  recorded_.samples.resize(at + frames * 2);
  alcRenderSamplesSOFT(device_->device, recorded_.samples.data() + at, static_cast<ALCsizei>(frames));
}

std::vector<OpenALOutput::VoiceState> OpenALOutput::voicesOf(const AudioSource& source) const {
  std::vector<VoiceState> out;
  for (const auto& v : voices_) {
    if (v->source != &source) continue;
    VoiceState s{v->sound, v->id == 0, v->releasing, v->gain, v->target, 1.0f, v->spatial, Vec3(0.0f), Vec3(0.0f)};
    alGetSourcef(v->al, AL_PITCH, &s.pitch);
    alGetSource3f(v->al, AL_POSITION, &s.position.x, &s.position.y, &s.position.z);
    alGetSource3f(v->al, AL_VELOCITY, &s.velocity.x, &s.velocity.y, &s.velocity.z);
    out.push_back(s);
  }
  return out;
}

std::unique_ptr<AudioOutput> openSoundOutput() {
  if (auto out = OpenALOutput::open()) return out;
  return std::make_unique<SilentOutput>();
}

}  // namespace engine

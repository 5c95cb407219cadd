#pragma once
// Sound: a small channel mixer on an SDL audio device. Start-up for the windowed game (before the first scene loads):
//
//   engine.audio().adoptOutput(engine::openMixerOutput());
//
// openMixerOutput() opens the default device, or returns a SilentOutput after one log line when
// none opens (no sound card, no driver, a device already open): the game plays on in silence.
// Headless runs call neither. Tests use the dummy driver (SDL_AUDIODRIVER=dummy), which still
// runs the mixer in real time, so startCapture() can record what would be heard.
//
// The AudioSource state is the truth; this output follows it: a source's main clip plays on a
// channel of its own (looping when the source loops), each one-shot on another free channel,
// and a channel is halted as soon as its source stops, ends, is disabled or destroyed. Each
// frame every channel gets volume x listener volume. Clips are rendered by ClipSynth and cached
// per recipe and length: every clip of a scene (active objects or not) is queued on the
// scene's first frame for a worker thread, so neither that frame nor play waits for synthesis
// (a clip played before the worker reached it is rendered at once); a clip made later, when
// first played. A clip longer than ClipSynth::kMaxLength loops its rendered
// part until its source's timing ends it.
#include <cstddef>
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"

namespace engine {

class Scene;

class MixerOutput final : public AudioOutput {
 public:
  static constexpr int kFirstChannels = 16;
  static constexpr int kMaxChannels = 256;

  // The device as mono 16-bit at ClipSynth::kRate (SDL converts for the hardware); nullptr,
  // after one log line, when it cannot open. One MixerOutput exists at a time.
  static std::unique_ptr<MixerOutput> open();
  ~MixerOutput() override;
  MixerOutput(const MixerOutput&) = delete;
  MixerOutput& operator=(const MixerOutput&) = delete;

  void started(AudioSource& source, AudioClip& clip, bool main) override;
  void stopped(AudioSource& source) override;
  void update(const std::vector<AudioSource*>& sources, float listenerVolume) override;

  // Inspection, for tests and benchmarks.
  int mainChannel(const AudioSource& source) const;         // -1 when its clip has no channel
  std::vector<int> channelsOf(const AudioSource& source) const;  // main and one-shots
  static int channelVolume(int channel);                    // 0..128 as the mixer holds it
  static bool channelPlaying(int channel);
  int channelCount() const { return static_cast<int>(channels_.size()); }
  std::size_t cachedClips() const { return cache_.size(); }

  // Records the mixed stream (mono samples) from the device thread, up to 10 s of it.
  void startCapture();  // clears what was recorded
  void stopCapture();
  std::size_t capturedSamples() const;
  std::vector<std::int16_t> captured() const;

 private:
  MixerOutput();

  struct Capture {
    mutable std::mutex lock;
    bool on = false;
    std::vector<std::int16_t> samples;
  };
  static void postMix(void* capture, unsigned char* stream, int bytes);  // device thread

  struct Clip {
    std::vector<std::int16_t> pcm;  // owned here: a playing channel points into it; empty: silence
    float rendered = 0.0f;          // [s] of sound in pcm
    std::future<std::vector<std::int16_t>> pending;  // being rendered off the main thread
  };
  struct Channel {
    const AudioSource* source = nullptr;  // null: free
    std::uint32_t voice = 0;              // 0: the source's main clip, else the one-shot's id
  };

  const Clip& clipFor(const AudioClip& clip);
  Clip& entry(const AudioClip& clip, bool later);  // later: render on the worker
  void finish(Clip& c);
  int reserve();
  void release(int channel);
  bool stillPlays(const Channel& c) const;
  int level(const Channel& channel) const;
  void prepareScene();  // renders every clip of a newly active scene

  std::vector<Channel> channels_;  // index = mixer channel
  std::map<std::string, std::unique_ptr<Clip>> cache_;  // by recipe and length in [ms]
  // Renders queued clips one after another, so a scene's sounds never hold up its first frame.
  struct Worker;
  std::unique_ptr<Worker> worker_;
  std::set<std::string> warned_;   // recipes already logged as unknown
  bool warnedFull_ = false;
  float listenerVolume_ = 1.0f;
  const Scene* preparedScene_ = nullptr;
  std::unique_ptr<Capture> capture_ = std::make_unique<Capture>();
  struct Device;
  std::unique_ptr<Device> device_;
  static Device* open_;  // the device of the MixerOutput that exists, for the static inspection calls
  void setVolume(int channel, int volume);
};

// The windowed game's entry: a MixerOutput, or a SilentOutput when no device opens.
std::unique_ptr<AudioOutput> openMixerOutput();

}  // namespace engine

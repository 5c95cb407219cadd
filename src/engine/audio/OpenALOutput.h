#pragma once
// Sound through OpenAL Soft. Start-up for the windowed game (before the first scene loads):
//
//   engine.audio().loadSounds(assets + "/sounds/index.json");
//   engine.audio().adoptOutput(engine::openSoundOutput());
//
// openSoundOutput() opens the default device (OpenAL picks the backend; ALSOFT_DRIVERS=null
// plays into nothing, =wave writes the mix to the file its config names), or returns a
// SilentOutput after one log line when none opens. Headless runs attach none, unless they
// record: openRecorder() renders the mix frame by frame on the game's own clock into memory
// (OpenAL's loopback device), so a recording is the same at any --dt and any machine speed.
//
// The AudioSource state is the truth; this output follows it. Each playing clip (a source's
// main clip, each one-shot) is one OpenAL source playing the file its sound names in the
// table: loaded whole and kept, or streamed when the table says so (music). Every frame each
// one gets volume x mix x the sound's gain, its pitch (held to the sound's range) and, for a
// 3D sound, its object's position and velocity; the listener sits on the active camera (the
// enabled full-screen camera of highest depth) and moves with it, so a sound passing by, or
// passed by the train, drops in pitch (the Doppler shift, at the table's speed of sound).
// Gains move by ramps, never jumps: an effect in 50 ms, music in 1 s, so the music of two
// scenes crossfades. A clip that ends or stops fades out over 20 ms (music over 1 s). The
// device's soft limiter keeps the sum out of clipping.
// A scene that starts the same music as the scene before (the menus' track) takes over the
// playing one, so it plays on rather than starting again.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundFile.h"
#include "engine/core/Math.h"

namespace engine {

class OpenALOutput final : public AudioOutput {
 public:
  // nullptr, after one log line, when no device opens.
  static std::unique_ptr<OpenALOutput> open();
  static std::unique_ptr<OpenALOutput> openRecorder(int rate = 44100);  // stereo 16-bit
  ~OpenALOutput() override;
  OpenALOutput(const OpenALOutput&) = delete;
  OpenALOutput& operator=(const OpenALOutput&) = delete;

  void started(AudioSource& source, AudioClip& clip, bool main) override;
  void stopped(AudioSource& source) override;
  void update(const std::vector<AudioSource*>& sources, float listenerVolume) override;

  // Inspection, for tests, benchmarks and the log.
  struct VoiceState {
    std::string sound;
    bool main = false;
    bool releasing = false;  // fading out after its source stopped it
    float gain = 0.0f;       // as set on the OpenAL source
    float target = 0.0f;     // where the ramp is going
    float pitch = 1.0f;
    bool spatial = false;
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};  // [world units per s], for the Doppler shift
  };
  std::vector<VoiceState> voicesOf(const AudioSource& source) const;
  std::size_t voiceCount() const { return voices_.size(); }
  std::size_t loadedFiles() const { return buffers_.size(); }
  Vec3 listenerPosition() const { return listener_; }
  Vec3 listenerVelocity() const { return listenerVelocity_; }
  std::string deviceName() const { return deviceName_; }
  int rate() const { return rate_; }

  // The recorder's mix so far (stereo). Empty for a device.
  const Pcm& recorded() const { return recorded_; }
  void clearRecording() { recorded_.samples.clear(); }

 private:
  OpenALOutput() = default;
  bool init(bool loopback, int rate);

  struct Stream;
  struct Voice {
    const AudioSource* source = nullptr;  // null once released: never read again
    std::uint32_t id = 0;                 // 0: the source's main clip
    const AudioClip* clip = nullptr;      // valid while source is
    std::string sound;
    unsigned al = 0;                      // the OpenAL source
    float gain = 0.0f;
    float target = 0.0f;
    float rampPerSecond = 20.0f;
    float releasePerSecond = 50.0f;
    bool releasing = false;
    bool spatial = false;
    bool music = false;
    bool fresh = true;  // started since the last update
    bool placed = false;    // position holds where a 3D voice was last frame
    Vec3 position{0.0f};    // [world units]
    Vec3 velocity{0.0f};    // [world units per s]
    std::unique_ptr<Stream> stream;
  };
  struct Buffer {
    unsigned al = 0;  // 0: the file could not be read; the sound is silent
  };

  const SoundEntry* entryFor(const AudioClip& clip);
  unsigned bufferFor(const SoundEntry& e, const std::string& sound);
  void release(Voice& v);
  bool stillPlays(const Voice& v) const;
  void steer(Voice& v, float dt);  // gain ramp, pitch, position
  void placeListener(float dt);
  void applyDoppler();  // the table's speed of sound and Doppler factor, when they change
  void carryMusic();
  void render(float dt);

  std::vector<std::unique_ptr<Voice>> voices_;
  std::map<std::string, Buffer> buffers_;  // by file
  std::set<std::string> warned_;           // sounds already logged as missing or broken
  bool warnedFull_ = false;
  struct Device;
  std::unique_ptr<Device> device_;
  std::string deviceName_;
  int rate_ = 0;
  Vec3 listener_{0.0f};
  Vec3 listenerVelocity_{0.0f};  // [world units per s]
  bool listenerPlaced_ = false;  // listener_ holds a camera's place
  float sincePlaced_ = 0.0f;     // [s] since the listener was last placed
  float speedOfSound_ = -1.0f;   // [world units per s] as told to OpenAL; -1: not yet
  float doppler_ = -1.0f;
  // The camera is looked for every few frames (a walk of the active objects); only its pose is
  // kept, so an object destroyed meanwhile is never read.
  int framesToSearch_ = 0;
  Pcm recorded_;
  double renderDebt_ = 0.0;  // [frames] not yet rendered
};

// The windowed game's entry: an OpenALOutput, or a SilentOutput when no device opens.
std::unique_ptr<AudioOutput> openSoundOutput();

}  // namespace engine

#pragma once
// Advances every enabled AudioSource (frame step 6) and, when an output is attached, tells it
// what starts and stops. Headless runs attach none: sources keep their state and timing only.
// Every sound started is one trace line in the log file: sound: "CLIP" started on /OBJECT.
//
// The windowed game loads the sound table and attaches a sound device before it loads the
// first scene:
//   engine.audio().loadSounds(assets + "/sounds/index.json");
//   engine.audio().adoptOutput(engine::openSoundOutput());   // see audio/OpenALOutput.h
// Sources that were already playing when an output is attached stay unheard until played again.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/SoundTable.h"

namespace engine {

class AudioSource;
class AudioClip;

// A sound output (OpenAL Soft in the windowed game). Optional. It follows the sources' state and
// never changes it.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // main: the source's own clip (restarts it); otherwise a one-shot, which is then
  // source.oneShots().back().
  virtual void started(AudioSource& source, AudioClip& clip, bool main) = 0;
  virtual void stopped(AudioSource& source) = 0;  // everything of that source; also when it leaves
  // Once per frame after the sources advanced: end what they ended, apply volume x listenerVolume.
  virtual void update(const std::vector<AudioSource*>& sources, float listenerVolume) = 0;
};

// Plays nothing: what the game gets when no sound device opens.
class SilentOutput final : public AudioOutput {
 public:
  void started(AudioSource&, AudioClip&, bool) override {}
  void stopped(AudioSource&) override {}
  void update(const std::vector<AudioSource*>&, float) override {}
};

// The name a clip goes by in logs and prints: its clipName, else its object's name.
std::string clipLabel(const AudioClip& clip);

class AudioSystem {
 public:
  // The running engine's, or nullptr (no engine, or while it is torn down); set by runtime/Engine.cpp.
  static AudioSystem* current();
  void update(float dt);  // unscaled seconds: sound plays on while the game is paused
  float listenerVolume() const { return listenerVolume_; }
  void setListenerVolume(float v) { listenerVolume_ = v > 0 ? (v > 1 ? 1 : v) : 0; }  // NaN -> 0
  // The player's mix, under the listener volume (the home screen's sound toggle): every
  // sound plays at source volume x listener x master x its channel. A clip whose sound's name
  // begins with "music" is on the music channel, one beginning with "say." (an announcement)
  // on the announcements channel; everything else is an effect.
  struct Mix {
    float master = 1.0f;   // [0, 1]
    float music = 1.0f;    // [0, 1]
    float effects = 1.0f;  // [0, 1]
    float announcements = 1.0f;  // [0, 1]; 0 when the player turned them off
  };
  const Mix& mix() const { return mix_; }
  void setMix(const Mix& m);  // each clamped to [0, 1], NaN -> 1
  static bool isMusic(const AudioClip& clip);
  static bool isAnnouncement(const AudioClip& clip);
  // The sound table every output plays from (and clips made at run time take their length
  // from). A missing or broken table is one log line; every sound is then silent.
  bool loadSounds(const std::string& indexPath);
  SoundTable& sounds() { return sounds_; }
  const SoundTable& sounds() const { return sounds_; }
  // The level `clip` plays at from `source`, [0, 1] (what a sound device is told).
  float levelOf(const AudioSource& source, const AudioClip* clip) const;
  void setOutput(AudioOutput* out);                  // not owned; must outlive its use
  void adoptOutput(std::unique_ptr<AudioOutput> out);  // owned; closed with the engine
  AudioOutput* output() const { return output_; }

  // AudioSource side.
  void add(AudioSource* s);
  void remove(AudioSource* s);
  void started(AudioSource& s, AudioClip* clip, bool main);
  void stopped(AudioSource& s);
  const std::vector<AudioSource*>& sources() const { return sources_; }

 private:
  float listenerVolume_ = 1.0f;
  Mix mix_;
  SoundTable sounds_;
  std::vector<AudioSource*> sources_;
  AudioOutput* output_ = nullptr;
  std::unique_ptr<AudioOutput> owned_;
};

}  // namespace engine

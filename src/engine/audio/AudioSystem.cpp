/*
 * Keeps the list of enabled sources, advances them on update and passes their starts and stops to
 * the output, if one is attached. output_ is the output in use; owned_ is filled only by
 * adoptOutput and decides whether this class frees it.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void AudioSystem::setOutput(AudioOutput* out) {
  // Passing the adopted output again keeps it alive; any other value, null included, frees it.
  if (owned_ && owned_.get() != out) owned_.reset();
  output_ = out;
}

void AudioSystem::adoptOutput(std::unique_ptr<AudioOutput> out) {
  // Cleared first, so output_ does not point at the old output while the next line destroys it.
  output_ = nullptr;
  owned_ = std::move(out);
  output_ = owned_.get();
}

void AudioSystem::add(AudioSource* s) {
  if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}

void AudioSystem::remove(AudioSource* s) {
  std::erase(sources_, s);
  if (output_) output_->stopped(*s);
}

void AudioSystem::started(AudioSource& s, AudioClip* clip, bool main) {
  if (!clip) return;
  Log::trace("sound: \"" + clipLabel(*clip) + "\" started on " + s.gameObject().path());
  if (output_) output_->started(s, *clip, main);
}

std::string clipLabel(const AudioClip& clip) {
  if (!clip.clipName.empty()) return clip.clipName;
  return clip.attached() ? clip.gameObject().name() : std::string();
}

void AudioSystem::stopped(AudioSource& s) {
  if (output_) output_->stopped(s);
}

namespace {
// v == v fails only for NaN.
float unitOrOne(float v) { return v == v ? (v < 0 ? 0 : v > 1 ? 1 : v) : 1.0f; }
}  // namespace

void AudioSystem::setMix(const Mix& m) {
  mix_ = {unitOrOne(m.master), unitOrOne(m.music), unitOrOne(m.effects), unitOrOne(m.announcements)};
}

bool AudioSystem::isMusic(const AudioClip& clip) { return clip.soundName().rfind("music", 0) == 0; }
bool AudioSystem::isAnnouncement(const AudioClip& clip) { return clip.soundName().rfind("say.", 0) == 0; }

bool AudioSystem::loadSounds(const std::string& indexPath) {
  std::string error;
  const bool ok = sounds_.load(indexPath, error);
  // A load can also succeed with a message, which the second branch logs while the sounds stay
  // usable.
  if (!ok) Log::warn("audio: " + error + "; every sound is silent");
  else if (!error.empty()) Log::warn("audio: " + error);
  return ok;
}

float AudioSystem::levelOf(const AudioSource& source, const AudioClip* clip) const {
  // A NaN volume is silent here, whereas a NaN in the mix becomes 1. Example: volume 0.5, listener
  // 1, master 0.8 and music 0.5 give a music clip 0.2.
  const float v = source.volume == source.volume ? std::clamp(source.volume, 0.0f, 1.0f) : 0.0f;
  const float channel = !clip                  ? mix_.effects
                        : isMusic(*clip)        ? mix_.music
                        : isAnnouncement(*clip) ? mix_.announcements
                                                : mix_.effects;
  return v * listenerVolume_ * mix_.master * channel;
}

void AudioSystem::update(float dt) {
  // Sources go first, so the output sees what ended in this update.
  for (AudioSource* s : sources_) s->advance(dt);
  if (output_) output_->update(sources_, listenerVolume_);
}

}  // namespace engine

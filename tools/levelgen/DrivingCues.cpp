/*
 * Adds one object to the scene: a StopCue component with two audio sources and two clips as
 * children, tied together by fixed ids. As the ids are constant, a scene can take the cues once.
 */
#include "DrivingCues.h"

namespace levelgen {

namespace {

Obj clip(const std::string& id, const std::string& synth, double length) {
  Json c = component("AudioClip");
  c["clipName"] = synth;
  c["sound"] = synth;
  c["length"] = length;
  return Obj(id, synth + "Clip").add(std::move(c));
}

Obj source(const std::string& id, const std::string& name, double volume) {
  Json a = component("AudioSource");
  // The source starts without a clip: StopCue refers to the clips itself, as `tone` and `beep`.
  a["clip"] = nullptr;
  a["volume"] = volume;
  return Obj(id, name).add(std::move(a));
}

}  // namespace

void addDrivingCues(Json& gameplay, const std::string& levelManagerId) {
  Json cue = component("StopCue");
  cue["levels_manager"] = ref(levelManagerId, "LevelObjectivesManager");
  cue["toneSource"] = ref("stopcue_tone", "AudioSource");
  cue["beepSource"] = ref("stopcue_beep", "AudioSource");
  cue["tone"] = ref("clip_stoptone", "AudioClip");
  cue["beep"] = ref("clip_speedbeep", "AudioClip");
  cue["beepInterval"] = 3.0;  // once as the limit is passed, then at most every 3 s
  Obj o("stopcue", "DrivingCues");
  o.add(std::move(cue));
  // The children carry the ids that the references above name; change both together.
  o.child(source("stopcue_tone", "ToneSource", 0.5)).child(source("stopcue_beep", "BeepSource", 0.6));
  o.child(clip("clip_stoptone", "rise", 0.8)).child(clip("clip_speedbeep", "beep", 0.12));
  gameplay["objects"].push_back(o.json());
}

}  // namespace levelgen

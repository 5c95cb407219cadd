/*
 * Hangs wheels and sound on a vehicle the caller passes in, as child objects plus components that
 * point at them by id. A WheelSet holds the layout: railWheels and steamWheels derive one from a
 * car's length, and addWheels turns it into pivots, with one reference wheel and the rest listed
 * as its copies. For a train, the lead car's kind picks an engine clip, and the clip in turn picks
 * the pitch and volume range. Ids are built from the caller's prefix, so each vehicle needs a
 * prefix of its own.
 */
#include "Wheels.h"

#include <algorithm>

namespace levelgen {
namespace {

Json mesh(const std::string& shape, double r, double g, double b) {
  Json m = component("MeshRenderer");
  m["mesh"] = shape;
  m["color"] = rgba(r, g, b);
  return m;
}

// The pivot sits at the hub and carries no scale, so it can turn without distorting its children.
// The cylinder is rolled 90 degrees to lay its axis along x, which makes its y scale the width.
// The spoke bar stands 0.04 out of each tyre face; without it a plain round tyre would show no
// rotation.
Obj wheel(const std::string& id, const std::string& name, double x, double z, const WheelSet& w) {
  Obj pivot(id, name);
  pivot.pos({x, w.height, z});
  Obj tyre(id + "_tyre", "Tyre");
  tyre.rot({0, 0, 90}).scale({w.diameter, w.width, w.diameter}).add(mesh("cylinder", 0.12, 0.13, 0.15));
  Obj spoke(id + "_spoke", "Spoke");
  spoke.scale({w.width + 0.08, w.diameter * 0.86, 0.14}).add(mesh("box", 0.55, 0.55, 0.58));
  pivot.child(std::move(tyre)).child(std::move(spoke));
  return pivot;
}

}  // namespace

void addWheels(Obj& vehicle, const std::string& prefix, const WheelSet& w) {
  std::vector<std::string> copies, steered;
  std::string reference;
  int i = 0;
  for (double z : w.axles) {
    for (double x : w.sides) {
      const std::string id = prefix + "_wheel" + std::to_string(i);
      Obj o = wheel(id, "Wheel" + std::to_string(i), x, z, w);
      // The first wheel of the first axle is the reference and the only one given a WheelSpin.
      if (i == 0) {
        Json spin = component("WheelSpin");
        spin["radius"] = tidy(w.diameter / 2);
        o.add(std::move(spin));
        reference = id;
      } else {
        copies.push_back(id);
      }
      vehicle.child(std::move(o));
      ++i;
    }
  }
  // Numbering carries on from the fixed axles, which keeps the ids unique: two axles with two
  // sides make wheels 0 to 3, so steering starts at 4.
  for (double z : w.steered) {
    for (double x : w.sides) {
      const std::string id = prefix + "_wheel" + std::to_string(i);
      vehicle.child(wheel(id, "SteeredWheel" + std::to_string(i), x, z, w));
      steered.push_back(id);
      ++i;
    }
  }
  // With no fixed axles there is no reference to copy, so any steered wheels stay but no
  // RotationForWheel is added.
  if (reference.empty()) return;
  Json r = component("RotationForWheel");
  // Qualified because a std::string argument also brings std::ref into an unqualified lookup.
  r["Wheeeel"] = levelgen::ref(reference);
  r["wheeelarray"] = refs(copies);
  r["FrontWheelArray"] = refs(steered);
  // After the wheels in update order, so the copies turn in the same frame as the reference.
  vehicle.child(Obj(prefix + "_wheelcopy", "WheelCopy").add(std::move(r)));
}

WheelSet railWheels(double length) {
  WheelSet w;
  // For a length of 20 the axles fall at 8.2, 6.6, -6.6 and -8.2, each pair centred on the bogie
  // frames at length / 2 - 2.6. The lead car's sparks repeat the 1.8 and 1.6, so change them
  // together.
  const double axle = length / 2 - 1.8;
  w.axles = {axle, axle - 1.6, -axle + 1.6, -axle};
  // One wheelset a pivot, its tyres on the rails, inside the bogie frames and the body: a wheel
  // object of its own for each rail doubled what every car holds in memory.
  w.width = 1.6;
  return w;
}

WheelSet steamWheels(double length) {
  WheelSet w;
  w.diameter = 1.5;
  // Half the diameter, which puts the bottom of the wheel at y = 0.
  w.height = 0.75;
  w.width = 1.6;
  // From a length of 8 up this stays 0.5, giving axles at 0.5, -0.8 and -2.1 with the coupling rod
  // centred on the middle one; a length of 7 gives 0. The sparks use the same formula.
  const double lead = std::min(0.5, length / 2 - 3.5);
  w.axles = {lead, lead - 1.3, lead - 2.6};
  return w;
}

void addRunningSound(Obj& vehicle, const std::string& prefix, const std::string& clipId, double volume,
                     const RunningVoice& voice) {
  const std::string id = prefix + "_engine";
  Json source = component("AudioSource");
  source["clip"] = levelgen::ref(clipId, "AudioClip");
  source["loop"] = true;
  source["volume"] = volume;
  source["playOnAwake"] = false;  // VehicleSound starts it once the vehicle rolls
  vehicle.child(Obj(id, "EngineSound").add(std::move(source)));
  Json sound = component("VehicleSound");
  sound["source"] = levelgen::ref(id, "AudioSource");
  // A top speed of zero or less leaves out the whole pitch and volume range; the fade time is
  // decided separately.
  if (voice.topSpeed > 0) {
    sound["topSpeed"] = voice.topSpeed;
    sound["pitchAtRest"] = voice.pitchAtRest;
    sound["pitchAtTop"] = voice.pitchAtTop;
    sound["volumeAtRest"] = voice.volumeAtRest;
    sound["volumeAtTop"] = voice.volumeAtTop;
  }
  if (voice.fadeTime > 0) sound["fadeTime"] = voice.fadeTime;
  vehicle.add(std::move(sound));
}

std::string engineClipFor(const std::string& leadKind) {
  if (leadKind == "steam") return "clip_engine_steam";
  if (leadKind == "diesel" || leadKind == "railcar") return "clip_engine_diesel";
  return "clip_engine_electric";  // electric, metro and bullet cabs
}

namespace {
struct EngineVoice {
  double pitchAtRest, pitchAtTop, volumeAtRest, volumeAtTop;
};
// A steam engine's chuffs quicken the most; a diesel's note climbs with its revs; an
// electric's whine rises from near silence.
EngineVoice voiceOf(const std::string& clip) {
  // These names must match what engineClipFor returns, since an unmatched clip silently gets the
  // last voice.
  if (clip == "clip_engine_steam") return {0.6, 2.6, 0.55, 1.0};
  if (clip == "clip_engine_diesel") return {0.75, 1.9, 0.6, 1.0};
  return {0.7, 2.2, 0.35, 1.0};
}

Json soundSource(const std::string& clipId, bool loop, double volume) {
  Json a = component("AudioSource");
  a["clip"] = clipId.empty() ? Json(nullptr) : levelgen::ref(clipId, "AudioClip");
  a["loop"] = loop;
  a["volume"] = volume;
  a["playOnAwake"] = false;
  return a;
}
}  // namespace

void addTrainSound(Obj& lead, const std::string& prefix, const std::string& leadKind, double topSpeed) {
  const std::string clip = engineClipFor(leadKind);
  const EngineVoice v = voiceOf(clip);
  const std::string running = prefix + "_engine", idle = prefix + "_idle", squeal = prefix + "_squeal",
                    clicks = prefix + "_clicks";
  lead.child(Obj(running, "EngineSound").add(soundSource(clip, true, 0.7)));
  // Same clip as the running sound, scaled to its resting level: 0.7 * 0.55 = 0.385 for steam.
  lead.child(Obj(idle, "IdleSound").add(soundSource(clip, true, 0.7 * v.volumeAtRest)));
  lead.child(Obj(squeal, "BrakeSqueal").add(soundSource("clip_squeal", true, 0.8)));
  // Under the first bogie, where the wheels meet the joints.
  lead.child(Obj(clicks, "WheelClicks").pos({0, 0.4, 3.0}).add(soundSource("", false, 0.8)));
  Json sound = component("VehicleSound");
  sound["source"] = levelgen::ref(running, "AudioSource");
  sound["topSpeed"] = topSpeed;
  sound["pitchAtRest"] = v.pitchAtRest;
  sound["pitchAtTop"] = v.pitchAtTop;
  sound["volumeAtRest"] = v.volumeAtRest;
  sound["volumeAtTop"] = v.volumeAtTop;
  sound["idle"] = levelgen::ref(idle, "AudioSource");
  sound["squeal"] = levelgen::ref(squeal, "AudioSource");
  sound["fullSqueal"] = 0.6;
  sound["clicks"] = levelgen::ref(clicks, "AudioSource");
  sound["clickClip"] = levelgen::ref("clip_clack", "AudioClip");
  sound["jointSpacing"] = 13.0;
  lead.add(std::move(sound));
}

}  // namespace levelgen

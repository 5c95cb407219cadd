#pragma once
// The sounds by name: what a clip's `sound` plays. Read from assets/sounds/index.json, which
// tools/soundgen writes at build time from the designers' content/sounds.json (every entry
// there either names a recording of theirs or a recipe that soundgen renders, plus the station
// announcements it speaks). A name the table does not know plays silence.
//
//   {"sounds": {"horn": {"file": "rendered/horn.wav", "length": 2.0, "gain": 0.8,
//                        "loop": false, "pitch": [0.5, 2.0], "3d": true, "near": 8, "far": 400,
//                        "stream": false}}}
//
// `file` is relative to the folder of the index. `length` [s] is the file's, so that headless
// runs time a clip made from the table (an announcement) as long as it sounds. Beside
// "sounds", optional: "speedOfSound" [world units per s] and "doppler" (OpenAL's Doppler
// factor, 0 for none) for the pitch shift of what moves.
#include <map>
#include <string>
#include <string_view>

namespace engine {

struct SoundEntry {
  std::string file;        // full path
  float length = 0.0f;     // [s]
  float gain = 1.0f;       // [0, 1], times the source's volume
  bool loop = false;       // a loop the scene did not ask for: the designer's choice per sound
  float pitchMin = 0.5f;   // the range a source's pitch is held to
  float pitchMax = 2.0f;
  bool spatial = false;    // placed at its object and heard from the listener
  float nearDistance = 6.0f;   // [world units] full gain up to here
  float farDistance = 400.0f;  // [world units] no further fall beyond
  bool stream = false;     // decoded while it plays (music), not loaded whole
};

class SoundTable {
 public:
  // Replaces the table with the index at `path`; false (and an empty table) with `error`
  // set when it is missing or broken. A bad entry is skipped with one line in `error`.
  bool load(const std::string& path, std::string& error);
  bool parse(std::string_view json, const std::string& folder, std::string& error);

  const SoundEntry* find(std::string_view name) const;
  void add(const std::string& name, SoundEntry e) { entries_[name] = std::move(e); }
  std::size_t size() const { return entries_.size(); }
  static constexpr float kSpeedOfSound = 343.3f;  // [world units per s] when a unit is a metre
  float speedOfSound() const { return speedOfSound_; }  // [world units per s]
  float doppler() const { return doppler_; }
  bool empty() const { return entries_.empty(); }

 private:
  std::map<std::string, SoundEntry, std::less<>> entries_;
  float speedOfSound_ = kSpeedOfSound;
  float doppler_ = 1.0f;
};

// The announcement names soundgen renders for a station: "say.next:NAME" ("Next stop: NAME."),
// "say.arrive:NAME" ("NAME.") and the one "say.last" ("This is the last stop.").
std::string nextStopSound(std::string_view station);
std::string arrivalSound(std::string_view station);
inline constexpr const char* kLastStopSound = "say.last";

}  // namespace engine

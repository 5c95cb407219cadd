#pragma once
// What soundgen does, as a library for its tests: reads content/sounds.json (and the station
// names of content/gameplay/stations.json), renders every recipe entry and every announcement
// into assets/sounds/rendered/, and writes the game's table assets/sounds/index.json.
#include <stdexcept>
#include <string>
#include <vector>

#include "Recipes.h"

namespace soundgen {

struct SoundError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Options {
  std::string content;  // the content/ folder
  std::string sounds;   // the assets/sounds/ folder
  std::string espeak = "espeak-ng";  // the program that speaks the announcements
  bool quiet = false;
};

struct Summary {
  int rendered = 0;   // files written this time
  int kept = 0;       // files already there from an earlier run of the same soundgen
  int spoken = 0;     // announcements written
  int entries = 0;    // names in the index
  int removed = 0;    // files of an earlier run under rendered/ that the index no longer names
  std::vector<std::string> notes;  // one line per thing left out (no espeak-ng, ...)
};

// Throws SoundError naming the file and entry for a broken table.
Summary build(const Options& o);

// A station name as a file name: lower-case letters and digits, other runs become one '-'.
std::string slug(const std::string& name);
// "Next stop: NAME.", "NAME.", "This is the last stop."
std::string nextStopText(const std::string& station);
std::string arrivalText(const std::string& station);

bool writeOgg(const std::string& path, const Rendered& r, float quality);
bool writeWav(const std::string& path, const Rendered& r);

}  // namespace soundgen

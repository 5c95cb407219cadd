/*
 * Turns a JSON index of sounds into a lookup table from name to playback settings. load() reads
 * the file and hands its text and folder to parse(), which clears the table, takes the global
 * settings and passes each entry through readEntry(). A bad entry costs only itself: its reason is
 * appended to the error text and parsing goes on, so a true result can still come with a message.
 */
#include "engine/audio/SoundTable.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine {
namespace {

using Json = nlohmann::json;

// A missing key, a wrong type or a non-finite value gives the fallback, so callers only have to
// limit the range.
float number(const Json& o, const char* key, float fallback) {
  const auto it = o.find(key);
  if (it == o.end() || !it->is_number()) return fallback;
  const float v = it->get<float>();
  return std::isfinite(v) ? v : fallback;
}

bool flag(const Json& o, const char* key, bool fallback) {
  const auto it = o.find(key);
  return it != o.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

// One entry, or an error naming what is wrong with it.
bool readEntry(const Json& o, const std::string& folder, SoundEntry& e, std::string& why) {
  if (!o.is_object()) return why = "is not an object", false;
  const auto file = o.find("file");
  if (file == o.end() || !file->is_string() || file->get<std::string>().empty()) return why = "has no file", false;
  const std::string f = file->get<std::string>();
  // front() relies on the empty check above. Two dots are refused anywhere, even inside a name
  // such as a..b.wav.
  if (f.find("..") != std::string::npos || f.front() == '/') return why = "file must stay inside the sounds folder", false;
  e.file = folder.empty() ? f : folder + "/" + f;
  e.length = std::max(0.0f, number(o, "length", 0.0f));
  e.gain = std::clamp(number(o, "gain", 1.0f), 0.0f, 1.0f);
  e.loop = flag(o, "loop", false);
  e.spatial = flag(o, "3d", false);
  e.stream = flag(o, "stream", false);
  e.nearDistance = std::max(0.1f, number(o, "near", e.nearDistance));
  // Never below near: with near 500 and no far, the default 400 is raised to 500.
  e.farDistance = std::max(e.nearDistance, number(o, "far", e.farDistance));
  if (const auto p = o.find("pitch"); p != o.end()) {
    if (!p->is_array() || p->size() != 2 || !(*p)[0].is_number() || !(*p)[1].is_number())
      return why = "pitch must be [low, high]", false;
    e.pitchMin = (*p)[0].get<float>();
    e.pitchMax = (*p)[1].get<float>();
    if (!(e.pitchMin > 0.0f) || !(e.pitchMax >= e.pitchMin)) return why = "pitch must be 0 < low <= high", false;
  }
  return true;
}

}  // namespace

bool SoundTable::parse(std::string_view text, const std::string& folder, std::string& error) {
  entries_.clear();
  speedOfSound_ = kSpeedOfSound;
  doppler_ = 1.0f;
  // Exceptions are off, so broken text comes back as a discarded value; the last argument allows
  // comments in the index.
  const Json doc = Json::parse(text, nullptr, false, true);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("sounds") || !doc["sounds"].is_object()) {
    error = "not a sound table (an object with \"sounds\")";
    return false;
  }
  error.clear();
  speedOfSound_ = number(doc, "speedOfSound", kSpeedOfSound);
  if (!(speedOfSound_ >= 1.0f)) {
    error = "speedOfSound must be at least 1, 343.3 used";
    speedOfSound_ = kSpeedOfSound;
  }
  doppler_ = std::clamp(number(doc, "doppler", 1.0f), 0.0f, 4.0f);
  for (const auto& [name, o] : doc["sounds"].items()) {
    SoundEntry e;
    std::string why;
    // The entry joins the table only once complete, so a failure halfway leaves nothing of it
    // behind.
    if (readEntry(o, folder, e, why)) entries_[name] = std::move(e);
    else error += (error.empty() ? "" : "; ") + ("sound \"" + name + "\" " + why + ", skipped");
  }
  return true;
}

bool SoundTable::load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    entries_.clear();
    error = "cannot read " + path;
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  const auto slash = path.find_last_of('/');
  // Gives assets/sounds for assets/sounds/index.json. Without a slash the folder is empty and
  // readEntry() uses file names as they stand.
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
  if (!parse(text.str(), folder, error)) {
    error = path + ": " + error;
    return false;
  }
  if (!error.empty()) error = path + ": " + error;
  return true;
}

const SoundEntry* SoundTable::find(std::string_view name) const {
  // std::less<> lets the map compare a string_view without building a string. The next parse()
  // invalidates the returned pointer.
  const auto it = entries_.find(name);
  return it == entries_.end() ? nullptr : &it->second;
}

std::string nextStopSound(std::string_view station) { return "say.next:" + std::string(station); }
std::string arrivalSound(std::string_view station) { return "say.arrive:" + std::string(station); }

}  // namespace engine

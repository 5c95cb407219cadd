/*
 * Turns the text of levels.json into a checked level table and answers level questions from one
 * installed copy. readLevelsFile() loads the text and parseLevels() checks it and builds the
 * table. installLevels() then stores that table where levels() and the header's free functions
 * look, so level lookups find no layout until it has run.
 */
#include "progress/GameData.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace progress::data {

namespace {

constexpr int kMaxLevelsPerMode = 1000;  // a level button each: bounds a bad file's work
constexpr int kMaxMinutes = 600;

// A function-local static is built on first use, so the table exists however early it is asked
// for.
LevelTable& installed() {
  static LevelTable table;
  return table;
}

// Reads the number as long long first, so one too big for int is refused instead of cut down.
// `out` changes only on success.
bool whole(const nlohmann::json& j, const char* key, int lo, int hi, int& out) {
  if (!j.is_object() || !j.contains(key) || !j[key].is_number_integer()) return false;
  const long long v = j[key].get<long long>();
  if (v < lo || v > hi) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

std::optional<int> LevelTable::layoutOfLevel(int level) const {
  if (level < 1 || level > levelCount()) return std::nullopt;
  // With 10 levels in each mode, level 10 gives place 9 and level 13 gives 13 - 10 - 1 = 2. The
  // range check above comes first, so these subtractions cannot overflow.
  const int place = level <= levelsPerMode[0] ? level - 1 : level - levelsPerMode[0] - 1;
  // installLevels() checks nothing, so a table not made by parseLevels() may hold fewer layouts
  // than levels.
  if (place >= static_cast<int>(layouts.size())) return std::nullopt;
  return place;
}

std::optional<Layout> LevelTable::layoutFor(int level) const {
  const auto k = layoutOfLevel(level);
  if (!k) return std::nullopt;
  return layouts[static_cast<std::size_t>(*k)];
}

int LevelTable::levelsInMode(int mode) const {
  return mode >= 0 && mode < kModes ? levelsPerMode[static_cast<std::size_t>(mode)] : 0;
}

int LevelTable::firstLevelOfMode(int mode) const {
  if (mode == 0) return 1;
  if (mode == 1) return levelsPerMode[0] + 1;
  return 0;
}

bool parseLevels(const std::string& text, LevelTable& out, std::string& error) {
  // With exceptions off, bad JSON comes back as a discarded value.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = "not a JSON object";
    return false;
  }
  LevelTable t;
  // value() needs an object, hence the test above. A missing key gives null, which fails the array
  // test.
  const nlohmann::json& perMode = j.value("levelsPerMode", nlohmann::json());
  if (!perMode.is_array() || perMode.size() != kModes) {
    error = "\"levelsPerMode\" must list the levels of the two modes";
    return false;
  }
  for (std::size_t m = 0; m < kModes; ++m) {
    if (!perMode[m].is_number_integer() || perMode[m].get<long long>() < 1 ||
        perMode[m].get<long long>() > kMaxLevelsPerMode) {
      error = "\"levelsPerMode\"[" + std::to_string(m) + "] must be 1 to " + std::to_string(kMaxLevelsPerMode);
      return false;
    }
    t.levelsPerMode[m] = perMode[m].get<int>();
  }
  const nlohmann::json& layouts = j.value("layouts", nlohmann::json());
  // The modes share layouts: with 10 and 8 levels, 10 are wanted and the last two serve mode 0
  // alone.
  const std::size_t wanted = static_cast<std::size_t>(std::max(t.levelsPerMode[0], t.levelsPerMode[1]));
  if (!layouts.is_array() || layouts.size() != wanted) {
    error = "\"layouts\" must hold " + std::to_string(wanted) + " layouts, one per level of the larger mode";
    return false;
  }
  for (std::size_t k = 0; k < layouts.size(); ++k) {
    Layout l{};
    if (!whole(layouts[k], "path", 1, 2, l.path) || !whole(layouts[k], "startNode", 0, 1 << 20, l.startNode) ||
        !whole(layouts[k], "minutes", 1, kMaxMinutes, l.timeLimitMinutes)) {
      error = "layout " + std::to_string(k) + " needs a path 1 or 2, a startNode and minutes 1 to " +
              std::to_string(kMaxMinutes);
      return false;
    }
    t.layouts.push_back(l);
  }
  // Assigned last, so a failed parse leaves the caller's table as it was.
  out = std::move(t);
  return true;
}

std::string levelsJson(const LevelTable& table) {
  nlohmann::json j;
  j["levelsPerMode"] = table.levelsPerMode;
  j["layouts"] = nlohmann::json::array();
  for (const Layout& l : table.layouts)
    j["layouts"].push_back({{"path", l.path}, {"startNode", l.startNode}, {"minutes", l.timeLimitMinutes}});
  return j.dump(1) + "\n";
}

bool readLevelsFile(const std::string& assetsDir, LevelTable& out, std::string& error) {
  const std::string path = assetsDir + "/levels.json";
  std::ifstream in(path);
  if (!in) {
    error = "no " + path;
    return false;
  }
  std::stringstream text;
  // An empty file yields empty text, which parseLevels() refuses as no JSON object.
  text << in.rdbuf();
  if (parseLevels(text.str(), out, error)) return true;
  error = path + ": " + error;
  return false;
}

const LevelTable& levels() { return installed(); }
// Replaces the table in place: references from levels() then show the new one, but references into
// its old layouts are no longer valid.
void installLevels(LevelTable table) { installed() = std::move(table); }

}  // namespace progress::data

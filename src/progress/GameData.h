#pragma once
// The facts the game's rules fix about trains, and the level table every build carries.
// The levels are content: levelgen writes them from content/gameplay/layouts.json into the
// build's assets/levels.json, the game installs that table once at startup (tests: their main)
// and components, levelgen and the tests all read it from here. The game keeps no copy of
// the counts of its own.
//
// Levels are numbered from 1: mode 0's come first, then mode 1's. The i-th level of either
// mode (counting from 0) starts from layout i (its path, start node and time limit).
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace progress::data {

inline constexpr int kModes = 2;
inline constexpr int kTrains = 12;
inline constexpr int kCameraViews = 4;

// Displayed speed per world unit per [s]; speed limits are in displayed units.
inline constexpr float kDisplayFactor = 15.0f;

// The route bar runs down this many bar units (the checkpoint chain's length) per world unit
// the train travels; levelgen lays each route's chain that much longer than the route.
inline constexpr float kRouteBarRate = 1.55f;

struct Layout {
  int path;              // 1 = Path1, 2 = Path2
  int startNode;         // node index on that path
  int timeLimitMinutes;  // the countdown's start
};

struct LevelTable {
  std::array<int, kModes> levelsPerMode{};  // each at least 1 in a build
  std::vector<Layout> layouts;              // as many as the larger mode has levels

  int levelCount() const { return levelsPerMode[0] + levelsPerMode[1]; }
  // Any int is safe (no overflow): nothing outside 1..levelCount().
  std::optional<int> layoutOfLevel(int level) const;
  std::optional<Layout> layoutFor(int level) const;
  // 0 for levels up to mode 0's last, 1 above it.
  int modeOfLevel(int level) const { return level > levelsPerMode[0] ? 1 : 0; }
  int levelsInMode(int mode) const;     // 0 for no mode
  int firstLevelOfMode(int mode) const;  // the number of its level 1; 0 for no mode
};

// Reads the text of a levels file; false with the reason when it is not a sound table.
bool parseLevels(const std::string& text, LevelTable& out, std::string& error);
std::string levelsJson(const LevelTable& table);
// ASSETS/levels.json into `out`; false with the reason (a missing file is one).
bool readLevelsFile(const std::string& assetsDir, LevelTable& out, std::string& error);

// The installed table: empty (no levels) until installLevels.
const LevelTable& levels();
void installLevels(LevelTable table);

inline std::optional<int> layoutOfLevel(int level) { return levels().layoutOfLevel(level); }
inline std::optional<Layout> layoutFor(int level) { return levels().layoutFor(level); }
inline int modeOfLevel(int level) { return levels().modeOfLevel(level); }
inline int levelCount() { return levels().levelCount(); }
inline int levelsInMode(int mode) { return levels().levelsInMode(mode); }
inline int firstLevelOfMode(int mode) { return levels().firstLevelOfMode(mode); }

// Trains 0..6 are offered in mode 0, 7..11 in mode 1.
struct TrainSlice {
  int first;
  int count;
};
inline constexpr std::array<TrainSlice, kModes> kModeTrains{{{0, 7}, {7, 5}}};

constexpr std::optional<TrainSlice> trainsOfMode(int mode) {
  if (mode < 0 || mode >= kModes) return std::nullopt;
  return kModeTrains[static_cast<std::size_t>(mode)];
}

constexpr bool validTrain(int t) { return t >= 0 && t < kTrains; }

}  // namespace progress::data

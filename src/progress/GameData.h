#pragma once
// The facts the game's rules fix about levels and trains, kept once. Components, levelgen
// and the tests all read them from here; levelgen stops the build when content/ disagrees.
// What a designer tunes freely (track shape, scenery, station looks, prices) lives in content/.
//
// Levels are numbered 1..20: levels 1..10 are mode 0, 11..20 mode 1, and level L and L + 10
// share layout L - 1 (its path, start node and time limit).
#include <array>
#include <optional>

namespace progress::data {

inline constexpr int kLevels = 20;
inline constexpr int kLayouts = 10;
inline constexpr int kLevelsPerMode = 10;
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

inline constexpr std::array<Layout, kLayouts> kLayoutTable{{
    {1, 146, 5}, {2, 90, 5}, {1, 242, 4}, {2, 123, 8}, {1, 247, 8},
    {2, 343, 8}, {1, 247, 8}, {2, 90, 8},  {1, 247, 8}, {2, 213, 8},
}};

// Layout index of a level, or nothing outside 1..20. Safe for any int (no overflow).
constexpr std::optional<int> layoutOfLevel(int level) {
  if (level < 1 || level > kLevels) return std::nullopt;
  return (level - 1) % kLayouts;
}

constexpr std::optional<Layout> layoutFor(int level) {
  auto k = layoutOfLevel(level);
  if (!k) return std::nullopt;
  return kLayoutTable[static_cast<std::size_t>(*k)];
}

// The mode a level belongs to, and a level's number within its mode (1..10).
constexpr int modeOfLevel(int level) { return level > kLevelsPerMode ? 1 : 0; }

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

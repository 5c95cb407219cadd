// levelgen's spacing of a route's stops: the first zone at least 30 past the start, every zone
// at least 40 past the end of the one before. Zones of 60 (mode 0) and 45 (mode 1).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Content.h"
#include "Stations.h"

namespace {

namespace fs = std::filesystem;

struct Route {
  const char* what;
  double first, second;  // the two stops' `ahead` in level 1 (mode 0)
  const char* fault;     // nullptr: accepted; else a part of the message
};

class StationGap : public ::testing::TestWithParam<Route> {};

TEST_P(StationGap, IsCheckedAtItsEdges) {
  const Route& r = GetParam();
  const fs::path dir = fs::temp_directory_path() / ("nextstop_gap_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // Level 2 (mode 1) is a longer route of other stations on the same layout.
  std::ofstream(dir / "stations.json") << R"({"zoneLength": [60, 45], "platformExtra": 14, "levels": [
    {"level": 1, "accent": [1, 0, 0], "stops": [
      {"name": "A", "ahead": )" << r.first << R"(, "kind": "pickup", "side": 1},
      {"name": "B", "ahead": )" << r.second << R"(, "kind": "drop", "side": 1}]},
    {"level": 2, "accent": [0, 0, 1], "stops": [
      {"name": "C", "ahead": 100, "kind": "pickup", "side": 1},
      {"name": "D", "ahead": 300, "kind": "none", "side": 1},
      {"name": "E", "ahead": 900, "kind": "drop", "side": 1}]}]})";
  progress::data::LevelTable table;
  table.levelsPerMode = {1, 1};
  table.layouts = {{1, 10, 5}};
  std::string error;
  try {
    levelgen::loadStations(dir.string(), table);
  } catch (const levelgen::ContentError& e) {
    error = e.what();
  }
  fs::remove_all(dir);
  if (!r.fault) EXPECT_EQ(error, "");
  else EXPECT_NE(error.find(r.fault), std::string::npos) << error;
}

// Zone ends: a stop at `ahead` covers ahead - 30 .. ahead + 30.
INSTANTIATE_TEST_SUITE_P(Routes, StationGap,
                         ::testing::Values(Route{"FirstZoneThirtyPastTheStart", 60, 200, nullptr},
                                           Route{"FirstZoneTooNearTheStart", 59.5, 200, "is too near the start"},
                                           Route{"FortyBetweenTheZones", 60, 160, nullptr},
                                           Route{"ShortOfFortyBetweenTheZones", 60, 159.5,
                                                 "is too near the stop before it"},
                                           Route{"SecondStopBehindTheFirst", 200, 100,
                                                 "is too near the stop before it"}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace

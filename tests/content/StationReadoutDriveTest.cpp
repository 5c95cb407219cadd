// Level 1 of the shipped game driven as a player who overshoots: the autopilot serves Maple
// Cross, then the player takes over at full throttle through Brookfield, the last stop, and
// into the standing train past it. The station readout falls at the pace of the speed (no
// jumps as the car passes the track's nodes), says "AT STATION" in the zone and "PASSED"
// with the distance once beyond it (not the way on round the loop); the result learns the
// crash and that one station of two was served.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "support/ChildProcess.h"

namespace {

using nlohmann::json;

TEST(StationReadoutDrive, FallsWithTheSpeedSaysPassedAndTheResultCountsTheStations) {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "readout-drive";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  json script = json::array({{{"at", 110}, {"call", "#autopilot"}, {"component", "Autopilot"}, {"method", "engage"},
                              {"arg", false}},
                             {{"at", 110.1}, {"slider", "#ui_throttle"}, {"value", 1}}});
  for (int t = 150; t <= 180; ++t) script.push_back({{"at", t}, {"print", "#ui_station_metres"}});
  std::ofstream(dir / "script.json") << script.dump();
  const auto r = testsupport::runProgram(
      {NEXTSTOP_BINARY, "--headless", "--autopilot", "--scene", "GamePlay", "--set-int", "Level=1", "--set-int",
       "tutorial=1", "--set-int", "SelectedCArs=0", "--prefs", (dir / "prefs.db").string(), "--script",
       (dir / "script.json").string(), "--until-scene", "LevelEnd", "--seconds", "200", "--dt", "0.1",
       "--dump-prefs"});
  std::map<int, std::string> shown;  // by second
  json prefs;
  for (const std::string& line : r.outLines()) {
    const json j = json::parse(line, nullptr, false);
    if (j.is_discarded()) continue;
    if (j.contains("prefs")) prefs = j["prefs"];
    else if (j.contains("text") && j["text"].is_string()) shown[j["at"].get<int>()] = j["text"].get<std::string>();
  }
  ASSERT_FALSE(prefs.is_null()) << r.err;

  // Full throttle on this train is 60 km/h: 16.7 m a second.
  int ahead = 0, atStation = 0, passed = 0, lastPassed = 0;
  for (auto it = shown.begin(); it != shown.end(); ++it) {
    const std::string& s = it->second;
    SCOPED_TRACE(std::to_string(it->first) + " s: " + s);
    const auto next = std::next(it);
    if (!s.empty() && std::isdigit(static_cast<unsigned char>(s[0])) && next != shown.end() &&
        !next->second.empty() && std::isdigit(static_cast<unsigned char>(next->second[0]))) {
      const int fell = std::stoi(s) - std::stoi(next->second);
      EXPECT_GT(fell, 13);
      EXPECT_LT(fell, 20);
      ++ahead;
    }
    if (s == "AT STATION") ++atStation;
    if (s.rfind("PASSED ", 0) == 0) {
      const int by = std::stoi(s.substr(7));
      EXPECT_GE(by, lastPassed);
      EXPECT_LT(by, 400) << "the distance behind, not the way round the loop";
      lastPassed = by;
      ++passed;
    }
  }
  EXPECT_GT(ahead, 5);
  EXPECT_GT(atStation, 5);
  EXPECT_GT(passed, 0);
  EXPECT_EQ(prefs["LevelEndCause"]["string"], "crash");
  EXPECT_EQ(prefs["LevelEndStations"]["int"], 1);
  EXPECT_EQ(prefs["LevelEndStationsTotal"]["int"], 2);
}

}  // namespace

// The crossing of level 2 in the shipped gameplay scene, played by the game itself: a train
// that runs the closed signal pays 100 coins, the autopilot that waits for the road traffic
// earns 100.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "support/ChildProcess.h"

namespace {

struct Drive {
  const char* name;
  nlohmann::json script;
  double seconds;
  float coins;  // at the end, from 300
};
void PrintTo(const Drive& c, std::ostream* os) { *os << c.name; }

class ShippedCrossing : public ::testing::TestWithParam<Drive> {};

nlohmann::json engage(double at, bool on) {
  return {{"at", at}, {"call", "#autopilot"}, {"component", "Autopilot"}, {"method", "engage"}, {"arg", on}};
}

float coinsAfter(const Drive& d) {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / (std::string("crossing-") + d.name);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "script.json") << d.script.dump();
  const auto r = testsupport::runProgram({NEXTSTOP_BINARY, "--headless", "--scene", "GamePlay", "--set-int", "Level=2",
                                          "--set-int", "tutorial=1", "--set-float", "TotalCoins=300", "--prefs",
                                          (dir / "prefs.db").string(), "--script", (dir / "script.json").string(),
                                          "--seconds", std::to_string(d.seconds), "--dump-prefs"});
  const auto lines = r.outLines();
  if (lines.empty()) {
    ADD_FAILURE() << "no output; stderr: " << r.err;
    return -1;
  }
  const auto prefs = nlohmann::json::parse(lines.back()).at("prefs");
  return prefs.at("TotalCoins").at("float").get<float>();
}

}  // namespace

TEST_P(ShippedCrossing, TheJudgeMarkerSettlesTheCoins) {
  EXPECT_FLOAT_EQ(coinsAfter(GetParam()), GetParam().coins);
}

// The autopilot drives to the first station and away; the signal closes at about 68 s.
INSTANTIATE_TEST_SUITE_P(
    Level2, ShippedCrossing,
    ::testing::Values(Drive{"AutopilotWaits", nlohmann::json::array({engage(0.1, true)}), 125, 400},
                      Drive{"FullThrottleRunsIt",
                            nlohmann::json::array({engage(0.1, true), engage(66, false),
                                                   {{"at", 66.1}, {"slider", "#ui_throttle"}, {"value", 1}}}),
                            95, 200}),
    [](const auto& info) { return std::string(info.param.name); });

// The bus of level 2's crossing in the shipped gameplay scene: it waits with its engine quiet,
// crosses once the train has passed (about 75 s to 89 s, the autopilot driving) with its
// running sound on and its wheels turning together, and falls quiet again when it stops.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "support/ChildProcess.h"

namespace {

const std::string kBus = "/LevelObjectivesManager/Levels/Level_2_Objectives/Crossings/Crossing 1/Bus";
const double kTimes[] = {65, 70, 80, 82, 95};

using Prints = std::map<std::pair<double, std::string>, nlohmann::json>;  // (at, path) -> print

Prints run() {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "road-vehicle";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  nlohmann::json script = nlohmann::json::array(
      {{{"at", 0.1}, {"call", "#autopilot"}, {"component", "Autopilot"}, {"method", "engage"}, {"arg", true}}});
  for (double t : kTimes)
    for (const char* part : {"", "/EngineSound", "/Wheel0", "/Wheel1", "/Wheel3"})
      script.push_back({{"at", t}, {"print", kBus + part}});
  std::ofstream(dir / "script.json") << script.dump();
  const auto r = testsupport::runProgram({NEXTSTOP_BINARY, "--headless", "--scene", "GamePlay", "--set-int", "Level=2",
                                          "--set-int", "tutorial=1", "--prefs", (dir / "prefs.db").string(),
                                          "--script", (dir / "script.json").string(), "--seconds", "96"});
  Prints out;
  for (const std::string& line : r.outLines()) {
    const auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_object() && j.contains("path")) out[{j.at("at").get<double>(), j.at("path").get<std::string>()}] = j;
  }
  EXPECT_FALSE(out.empty()) << "stderr: " << r.err;
  return out;
}

bool engineRunning(const Prints& p, double at) {
  const auto it = p.find({at, kBus + "/EngineSound"});
  if (it == p.end() || it->second.at("sounds").empty()) {
    ADD_FAILURE() << "no running sound printed at " << at;
    return false;
  }
  return it->second.at("sounds")[0].at("playing").get<bool>();
}

nlohmann::json rotation(const Prints& p, double at, const std::string& wheel) {
  const auto it = p.find({at, kBus + "/" + wheel});
  if (it == p.end()) {
    ADD_FAILURE() << wheel << " not printed at " << at;
    return {};
  }
  return it->second.at("rotation");
}

}  // namespace

TEST(ShippedRoadVehicle, RunsItsEngineAndTurnsItsWheelsOnlyWhileItDrives) {
  const Prints p = run();
  EXPECT_FALSE(engineRunning(p, 70)) << "waiting at the crossing";
  EXPECT_TRUE(engineRunning(p, 80)) << "crossing";
  EXPECT_FALSE(engineRunning(p, 95)) << "parked past the crossing";

  EXPECT_EQ(rotation(p, 65, "Wheel0"), rotation(p, 70, "Wheel0")) << "a waiting bus does not turn its wheels";
  // Printed rotations are world angles; every wheel turns with the reference.
  EXPECT_NE(rotation(p, 80, "Wheel0"), rotation(p, 82, "Wheel0"));
  for (const char* wheel : {"Wheel1", "Wheel3"}) {
    EXPECT_EQ(rotation(p, 82, wheel), rotation(p, 82, "Wheel0")) << wheel;
  }
  EXPECT_EQ(rotation(p, 95, "Wheel0"), rotation(p, 95, "Wheel1"));
}

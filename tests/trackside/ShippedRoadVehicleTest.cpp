// The bus of level 2's crossing in the shipped gameplay scene: it waits with its engine quiet,
// crosses once the train has passed (about 68 s to 81 s, the autopilot driving) with its
// running sound on and its wheels turning together, and falls quiet again when it stops.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "support/ChildProcess.h"

namespace {

const std::string kBus = "/LevelObjectivesManager/Levels/Level_2_Objectives/Crossings/Crossing 1/Bus";
const double kTimes[] = {55, 62, 72, 74, 90};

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
                                          "--script", (dir / "script.json").string(), "--seconds", "91"});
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
  EXPECT_FALSE(engineRunning(p, 62)) << "waiting at the crossing";
  EXPECT_TRUE(engineRunning(p, 72)) << "crossing";
  EXPECT_FALSE(engineRunning(p, 90)) << "parked past the crossing";

  EXPECT_EQ(rotation(p, 55, "Wheel0"), rotation(p, 62, "Wheel0")) << "a waiting bus does not turn its wheels";
  // Printed rotations are world angles; every wheel turns with the reference.
  EXPECT_NE(rotation(p, 72, "Wheel0"), rotation(p, 74, "Wheel0"));
  for (const char* wheel : {"Wheel1", "Wheel3"}) {
    const nlohmann::json a = rotation(p, 74, wheel), b = rotation(p, 74, "Wheel0");
    ASSERT_EQ(a.size(), b.size()) << wheel;
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i].get<double>(), b[i].get<double>(), 1e-3) << wheel;
  }
  EXPECT_EQ(rotation(p, 90, "Wheel0"), rotation(p, 90, "Wheel1"));
}

// The bus of level 2's crossing in the shipped gameplay scene, the autopilot driving: it waits
// with its engine quiet, crosses once the train has passed with its running sound on and its
// wheels turning together, and its engine dies away when it stops. The bus is printed every
// second, so the test does not depend on when the route brings the train past.
#include <gtest/gtest.h>

#include <map>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "support/ChildProcess.h"

namespace {

const std::string kBus = "/LevelObjectivesManager/Levels/Level_2_Objectives/Crossings/Crossing 1/Bus";
constexpr int kFirst = 30, kLast = 130;  // [s] printed

struct Sample {
  float speed = 0;  // the bus's path follower
  bool engine = false;
  nlohmann::json wheel0, wheel1, wheel3;  // world rotations
};

std::map<int, Sample> run() {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "road-vehicle";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  nlohmann::json script = nlohmann::json::array(
      {{{"at", 0.1}, {"call", "#autopilot"}, {"component", "Autopilot"}, {"method", "engage"}, {"arg", true}}});
  for (int t = kFirst; t <= kLast; ++t)
    for (const char* part : {"", "/EngineSound", "/Wheel0", "/Wheel1", "/Wheel3"})
      script.push_back({{"at", t}, {"print", kBus + part}});
  std::ofstream(dir / "script.json") << script.dump();
  const auto r = testsupport::runProgram({NEXTSTOP_BINARY, "--headless", "--scene", "GamePlay", "--set-int", "Level=2",
                                          "--set-int", "tutorial=1", "--prefs", (dir / "prefs.db").string(),
                                          "--script", (dir / "script.json").string(), "--seconds",
                                          std::to_string(kLast + 1)});
  std::map<int, Sample> out;
  for (const std::string& line : r.outLines()) {
    const auto j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_object() || !j.contains("path")) continue;
    Sample& s = out[static_cast<int>(j.at("at").get<double>() + 0.5)];
    const std::string part = j.at("path").get<std::string>().substr(kBus.size());
    if (part.empty()) {
      for (const auto& c : j.at("components"))
        if (c.value("type", "") == "WayPath") s.speed = c.value("speed", 0.0f);
    } else if (part == "/EngineSound") {
      s.engine = !j.at("sounds").empty() && j.at("sounds")[0].at("playing").get<bool>();
    } else {
      (part == "/Wheel0" ? s.wheel0 : part == "/Wheel1" ? s.wheel1 : s.wheel3) = j.at("rotation");
    }
  }
  EXPECT_EQ(out.size(), std::size_t(kLast - kFirst + 1)) << "stderr: " << r.err;
  return out;
}

void expectSameAngles(const nlohmann::json& a, const nlohmann::json& b, const std::string& what) {
  ASSERT_EQ(a.size(), b.size()) << what;
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i].get<double>(), b[i].get<double>(), 1e-3) << what;
}

}  // namespace

TEST(ShippedRoadVehicle, RunsItsEngineAndTurnsItsWheelsOnlyWhileItDrives) {
  const std::map<int, Sample> samples = run();
  int waited = 0, drove = 0, parked = 0;
  const Sample* before = nullptr;
  for (const auto& [t, s] : samples) {
    SCOPED_TRACE(testing::Message() << "at " << t << " s, speed " << s.speed);
    // Its engine dies away over less than a second once it stops: a sample in that time may
    // still hear it.
    const bool justStopped = before && before->speed > 1.0f && s.speed <= 1.0f;
    if (!justStopped) {
      EXPECT_EQ(s.engine, s.speed > 1.0f) << "the engine runs while the bus drives";
    }
    expectSameAngles(s.wheel1, s.wheel0, "Wheel1 copies the reference");
    expectSameAngles(s.wheel3, s.wheel0, "Wheel3 copies the reference");
    if (before && before->speed == 0.0f && s.speed == 0.0f)
      expectSameAngles(s.wheel0, before->wheel0, "a standing bus keeps its wheels still");
    if (before && before->speed > 1.0f && s.speed > 1.0f) {
      EXPECT_NE(s.wheel0, before->wheel0) << "a driving bus turns them";
    }
    if (s.speed > 1.0f) ++drove;
    else if (drove == 0) ++waited;
    else ++parked;
    before = &s;
  }
  EXPECT_GT(waited, 0) << "it waits for the train first";
  EXPECT_GT(drove, 2) << "then crosses";
  EXPECT_GT(parked, 0) << "and stops past the crossing";
}

#pragma once
// Runs the headless runner in-process on the fixture assets and keeps what it wrote.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "app/RunnerProbe.h"
#include "support/ChildProcess.h"

namespace apptest {

inline std::string fixture(const std::string& name) { return std::string(NEXTSTOP_FIXTURES) + "/runner/" + name; }
inline std::string fixtureAssets() { return fixture("assets"); }

// A fresh path under the test temp folder, removed first.
inline std::string tempPath(const std::string& stem) {
  static int counter = 0;
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info ? info->name() : "t") + "-" + std::to_string(getpid()) + "-" +
                     std::to_string(counter++) + "-" + stem;
  for (char& c : name)
    if (c == '/') c = '_';
  std::filesystem::path p = std::filesystem::path(::testing::TempDir()) / ("nextstop-runner-" + name);
  std::error_code ec;
  std::filesystem::remove(p, ec);
  return p.string();
}

// A script file for --script, under the test temp folder.
inline std::string writeScript(const std::string& text) {
  const std::string path = tempPath("script.json");
  std::ofstream(path) << text;
  return path;
}

struct RunOutput {
  int code = -1;
  std::string out;
  std::string err;
  std::vector<std::string> log;
  app::RunReport report;

  std::vector<std::string> outLines() const { return testsupport::splitLines(out); }
  std::vector<nlohmann::json> json() const {
    std::vector<nlohmann::json> v;
    for (const auto& l : outLines()) v.push_back(nlohmann::json::parse(l));
    return v;
  }
  bool logged(const std::string& fragment) const {
    for (const auto& l : log)
      if (l.find(fragment) != std::string::npos) return true;
    return false;
  }
};

// Headless, on the fixture assets, with a fresh store unless the args name one.
inline RunOutput runHeadless(std::vector<std::string> args, std::function<void(engine::Engine&)> setup = {}) {
  registerProbe();
  args.insert(args.begin(), "--headless");
  if (std::find(args.begin(), args.end(), "--assets") == args.end()) {
    args.push_back("--assets");
    args.push_back(fixtureAssets());
  }
  if (std::find(args.begin(), args.end(), "--prefs") == args.end()) {
    args.push_back("--prefs");
    args.push_back(tempPath("prefs.db"));
  }
  RunOutput r;
  app::ParseResult p = app::parseCommandLine(args, std::nullopt);
  EXPECT_TRUE(p.ok()) << p.error;
  std::ostringstream out, err;
  engine::LogCapture cap;
  {
    app::HeadlessRunner runner(p.options, out, err);
    if (setup) runner.setSetup(setup);
    r.code = runner.run();
    r.report = runner.report();
  }
  r.out = out.str();
  r.err = err.str();
  r.log = cap.lines();
  return r;
}

// The first component of `type` in a print line's "components".
inline nlohmann::json componentIn(const nlohmann::json& printed, const std::string& type) {
  for (const auto& c : printed.at("components"))
    if (c.value("type", "") == type) return c;
  return nullptr;
}

}  // namespace apptest

// The level designers' checker as they run it after a content change: every shipped scene is
// clean (exit 0), and each small broken fixture of tests/fixtures/rules gives exactly its one
// line (exit 1). Loading the same fixture logs that line once and goes on.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/scene/SceneLoader.h"
#include "support/ChildProcess.h"

namespace {

namespace fs = std::filesystem;

const fs::path kRules = fs::path(NEXTSTOP_FIXTURES) / "rules";

std::vector<std::string> shippedSceneFiles() {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(fs::path(NEXTSTOP_ASSETS_DIR) / "scenes"))
    if (e.path().extension() == ".json") out.push_back(e.path().string());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(SceneCheckTool, PassesEveryShippedScene) {
  const fs::path tool = testsupport::toolBinary("scenecheck");
  if (!fs::is_regular_file(tool)) GTEST_SKIP() << "scenecheck is not built at " << tool;
  std::vector<std::string> argv{tool.string()};
  for (const std::string& f : shippedSceneFiles()) argv.push_back(f);
  // argv already holds the tool itself, so more than one entry means at least one scene was found.
  // Without this an empty folder would leave the exit code saying nothing about scenes.
  ASSERT_GT(argv.size(), 1u);
  const auto r = testsupport::runProgram(argv);
  EXPECT_EQ(r.code, 0) << r.out << r.err;
}

struct RuleCase {
  const char* file;
  const char* line;  // after "FILE: "
};
// Both rule tests walk this table, so a message changed in one place must stay the same for the
// tool and the loader. A new fixture has to break one rule only, because both tests compare the
// complete output.
const RuleCase kRuleCases[] = {
    {"missing_ref.json", "/Train: Camera_Views.positioner: is missing"},
    {"short_list.json", "/Train: Camera_Views.views: has 3 entries, at least 4 expected"},
    {"index_out_of_range.json", "/Car: WayPath.currentNodeIndex: is -3, expected at least 0"},
};

TEST(SceneCheckTool, ABrokenFieldRuleIsOneLine) {
  const fs::path tool = testsupport::toolBinary("scenecheck");
  if (!fs::is_regular_file(tool)) GTEST_SKIP() << "scenecheck is not built at " << tool;
  for (const RuleCase& c : kRuleCases) {
    SCOPED_TRACE(c.file);
    const std::string file = (kRules / c.file).string();
    const auto r = testsupport::runProgram({tool.string(), file});
    EXPECT_EQ(r.code, 1);
    // The whole output is compared, so a second fault or any extra text fails as surely as a wrong
    // message.
    EXPECT_EQ(r.out, file + ": " + c.line + "\n");
  }
}

TEST(SceneLoaderRules, ABrokenFieldRuleIsLoggedOnceAndTheSceneLoads) {
  for (const RuleCase& c : kRuleCases) {
    SCOPED_TRACE(c.file);
    const std::string file = (kRules / c.file).string();
    // The capture has to exist before the load, since the fault is logged while the scene is being
    // loaded. The expected line is the tool's line without its newline, and the scene must still
    // come back non-null.
    engine::LogCapture cap;
    engine::SceneLoadResult r = engine::loadSceneFile(file, "Rules");
    ASSERT_NE(r.scene, nullptr) << r.error();
    EXPECT_EQ(cap.lines(), std::vector<std::string>{file + ": " + c.line});
  }
}

}  // namespace

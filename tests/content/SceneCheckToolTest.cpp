// The shipped gameplay scenes pass the level designers' checker as they would run it after a
// content change: the built scenecheck tool on both files, exit status 0.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/ChildProcess.h"

namespace {

namespace fs = std::filesystem;

TEST(SceneCheckTool, PassesTheGamePlayAndLevelEndScenes) {
  const fs::path tool = testsupport::toolBinary("scenecheck");
  if (!fs::is_regular_file(tool)) GTEST_SKIP() << "scenecheck is not built at " << tool;
  const fs::path scenes = fs::path(NEXTSTOP_SOURCE_DIR) / "assets" / "scenes";
  const auto r = testsupport::runProgram({tool.string(), (scenes / "GamePlay.json").string(), (scenes / "LevelEnd.json").string()});
  EXPECT_EQ(r.code, 0) << r.out << r.err;
}

}  // namespace

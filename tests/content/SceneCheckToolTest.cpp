// The shipped gameplay scenes pass the level designers' checker as they would run it after a
// content change: the built scenecheck tool on both files, exit status 0.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// The tool is built beside the game: <build>/tools/scenecheck/scenecheck.
fs::path sceneCheckBinary() { return fs::path(NEXTSTOP_BINARY).parent_path() / "tools" / "scenecheck" / "scenecheck"; }

TEST(SceneCheckTool, PassesTheGamePlayAndLevelEndScenes) {
  const fs::path tool = sceneCheckBinary();
  if (!fs::is_regular_file(tool)) GTEST_SKIP() << "scenecheck is not built at " << tool;
  const fs::path scenes = fs::path(NEXTSTOP_SOURCE_DIR) / "assets" / "scenes";
  const fs::path out = fs::temp_directory_path() / ("nextstop_scenecheck_" + std::to_string(::getpid()) + ".txt");
  const std::string cmd = quote(tool.string()) + " " + quote((scenes / "GamePlay.json").string()) + " " +
                          quote((scenes / "LevelEnd.json").string()) + " >" + quote(out.string()) + " 2>&1 </dev/null";
  const int status = std::system(cmd.c_str());
  std::ifstream in(out);
  const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  fs::remove(out);
  ASSERT_TRUE(WIFEXITED(status)) << said;
  EXPECT_EQ(WEXITSTATUS(status), 0) << said;
}

}  // namespace

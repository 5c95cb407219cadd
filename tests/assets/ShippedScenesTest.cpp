// Walks every scene file the game ships: each one in the build exists, loads with no fault of
// form or data, and plays a few seconds headless with an empty store and with a typical one.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/registry/Registry.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneLoader.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Checks the shipped scenes from both sides: the first test goes from the build's scene list to
// the files, the parameterised ones from the files on disk to loading and playing each. A scene
// file that the build does not list is therefore tested too.
const fs::path kAssets = fs::path(NEXTSTOP_ASSETS_DIR);

// Runs while tests are being registered. With the error code, an unreadable folder gives an empty
// list instead of an exception; sorting fixes the order, which directory iteration leaves open.
std::vector<std::string> shippedScenes() {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(kAssets / "scenes", ec))
    if (e.path().extension() == ".json") out.push_back(e.path().stem().string());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(ShippedScenes, EverySceneOfTheBuildHasItsFile) {
  BuildSettings b;
  std::string err;
  ASSERT_TRUE(loadBuildSettings((kAssets / "build.json").string(), b, err)) << err;
  ASSERT_FALSE(b.scenes.empty());
  for (const std::string& s : b.scenes) EXPECT_TRUE(fs::is_regular_file(kAssets / "scenes" / (s + ".json"))) << s;
}

class ShippedScene : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedScene, LoadsWithoutFaults) {
  const std::string file = (kAssets / "scenes" / (GetParam() + ".json")).string();
  SceneLoadResult r = loadSceneFile(file, GetParam(), false);
  ASSERT_NE(r.scene, nullptr) << r.error();
  std::string all;
  for (const SceneFault& f : r.faults) all += f.line() + "\n";
  EXPECT_TRUE(r.faults.empty()) << all;
}

TEST_P(ShippedScene, PlaysAFewSecondsWithAnEmptyAndATypicalStore) {
  for (bool typical : {false, true}) {
    SCOPED_TRACE(typical ? "typical store" : "empty store");
    LogCapture quiet;
    Engine e;
    std::string err;
    ASSERT_TRUE(installSceneFiles(e.scenes(), kAssets.string(), err)) << err;
    if (typical) {
      // Set before the load, so that components waking with the scene already find these values.
      Prefs::setInt("Level", 1);
      Prefs::setInt("mode", 0);
      Prefs::setInt("SelectedCArs", 0);
    }
    ASSERT_TRUE(e.scenes().loadSceneNow(GetParam(), err)) << err;
    // 90 steps of 1/30 s make 3 s of play.
    for (int i = 0; i < 90; ++i) e.frame(1.0 / 30);
  }
}

// The scene name becomes part of the test name, so file names may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Assets, ShippedScene, ::testing::ValuesIn(shippedScenes()),
                         [](const auto& info) { return info.param; });

}  // namespace

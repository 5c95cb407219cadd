// Any int stored as "Level" is safe in every scene that reads it: no overflow (the sanitizer
// build aborts on one), one log line where the level names nothing.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "app/RunnerHarness.h"

namespace {

const std::string kAssets = std::string(NEXTSTOP_ASSETS_DIR);

TEST(StoredLevel, ExtremeValuesReachTheResultScreenAndTheGameSafely) {
  for (const char* scene : {"LevelEnd", "GamePlay", "LevelSelection"}) {
    for (int mode : {0, 1}) {
      for (long long level : {static_cast<long long>(INT_MIN), 0LL, static_cast<long long>(INT_MAX)}) {
        SCOPED_TRACE(std::string(scene) + " mode " + std::to_string(mode) + " level " + std::to_string(level));
        const auto r = apptest::runHeadless(
            {"--assets", kAssets, "--scene", scene, "--seconds", "0.5", "--set-int", "Level=" + std::to_string(level),
             "--set-int", "mode=" + std::to_string(mode), "--set-int", "unlocking_c_pref=" + std::to_string(INT_MIN + 10),
             "--set-int", "unlocking_p_pref=" + std::to_string(INT_MAX), "--set-string", "LevelEnd=complete"});
        EXPECT_EQ(r.code, 0) << r.err;
      }
    }
  }
}

}  // namespace

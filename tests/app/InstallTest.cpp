// cmake --install into a fresh prefix gives a game that runs from there: its own assets, a
// desktop entry and an icon, with no source tree or NEXTSTOP_ASSETS to lean on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/ChildProcess.h"

namespace fs = std::filesystem;

namespace {

TEST(Install, TheInstalledGameStartsOnHomeFromItsOwnAssets) {
  const fs::path prefix = fs::path(::testing::TempDir()) / ("nextstop-install-" + std::to_string(::getpid()));
  fs::remove_all(prefix);
  const auto install =
      testsupport::runProgram({NEXTSTOP_CMAKE, "--install", NEXTSTOP_BUILD_DIR, "--prefix", prefix.string()});
  ASSERT_EQ(install.code, 0) << install.out << install.err;
  for (const char* f : {"bin/nextstop", "share/nextstop/assets/build.json", "share/nextstop/assets/scenes/Home.json",
                        "share/nextstop/assets/scenes/Startup.json", "share/nextstop/assets/ads/cards.json",
                        "share/applications/nextstop.desktop", "share/icons/hicolor/scalable/apps/nextstop.svg"})
    EXPECT_TRUE(fs::is_regular_file(prefix / f)) << f;

  // From another working directory, with the variable that would point elsewhere unset.
  const fs::path prefs = prefix / "prefs.db";
  const fs::path script = prefix / "look.json";
  std::ofstream(script) << R"([{"at": 0.5, "print": "/HomeCanvas"}])";
  const auto run = testsupport::runProgram({"env", "-u", "NEXTSTOP_ASSETS", "-C", ::testing::TempDir(),
                                            (prefix / "bin/nextstop").string(), "--headless", "--prefs",
                                            prefs.string(), "--seconds", "1", "--script", script.string()});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find("\"scene\":\"Home\""), std::string::npos) << run.out;
  EXPECT_EQ(run.err.find("no "), std::string::npos) << run.err;
  fs::remove_all(prefix);
}

}  // namespace

// A second start of the windowed game on a store that a running game holds: it asks that game to
// come forward and exits, or, when nothing answers (a headless run holds the store), says the
// game is already running. The running side is played here by the test process itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/platform/SingleInstance.h"
#include "engine/prefs/PrefsStore.h"
#include "support/ChildProcess.h"

namespace {

namespace fs = std::filesystem;

fs::path scratch(const std::string& name) {
  const fs::path d = fs::path(::testing::TempDir()) / ("second-start-" + std::to_string(::getpid()) + "-" + name);
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

TEST(SecondStart, ARunningGameIsAskedToComeForwardAndTheSecondExitsZero) {
  const fs::path dir = scratch("raise");
  const std::string store = (dir / "prefs.db").string();
  engine::SingleInstance running(store);
  ASSERT_TRUE(running.listen());
  EXPECT_FALSE(running.showRequested());

  const auto second = testsupport::runProgram({NEXTSTOP_BINARY, "--prefs", store, "--seconds", "5"});
  EXPECT_EQ(second.code, 0) << second.err;
  EXPECT_NE(second.err.find("already running; its window was brought to the front"), std::string::npos)
      << second.err;
  EXPECT_TRUE(running.showRequested());
  EXPECT_FALSE(running.showRequested()) << "one request, answered once";
  EXPECT_FALSE(fs::exists(store)) << "the second start never touched the store";
  fs::remove_all(dir);
}

TEST(SecondStart, AStoreHeldWithoutAWindowToRaiseIsNamedAndExitsTwo) {
  const fs::path dir = scratch("held");
  const std::string store = (dir / "prefs.db").string();
  std::string error;
  auto held = engine::PrefsStore::open(store, error);
  ASSERT_TRUE(held) << error;

  const auto second = testsupport::runProgram({NEXTSTOP_BINARY, "--prefs", store, "--seconds", "5"});
  EXPECT_EQ(second.code, 2);
  EXPECT_NE(second.err.find("in use by another running Next Stop"), std::string::npos) << second.err;
  held.reset();
  fs::remove_all(dir);
}

// The channel follows the store, not the spelling of its path: a symlinked folder reaches the
// same game, another store does not.
TEST(SecondStart, TheChannelIsNamedAfterTheStoresCanonicalPath) {
  const fs::path dir = scratch("names");
  fs::create_directories(dir / "real");
  fs::create_directory_symlink(dir / "real", dir / "link");
  const engine::SingleInstance a((dir / "real/prefs.db").string());
  const engine::SingleInstance b((dir / "link/prefs.db").string());
  const engine::SingleInstance c((dir / "real/../real/./prefs.db").string());
  const engine::SingleInstance other((dir / "real/other.db").string());
  EXPECT_EQ(a.name(), b.name());
  EXPECT_EQ(a.name(), c.name());
  EXPECT_NE(a.name(), other.name());

  engine::SingleInstance first((dir / "real/prefs.db").string());
  ASSERT_TRUE(first.listen());
  engine::SingleInstance twin((dir / "link/prefs.db").string());
  EXPECT_FALSE(twin.listen()) << "one listener per store";
  EXPECT_TRUE(twin.askRunningToShow());
  EXPECT_TRUE(first.showRequested());
  fs::remove_all(dir);
}

}  // namespace

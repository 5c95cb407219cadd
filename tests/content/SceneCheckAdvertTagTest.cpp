// scenecheck ties the start-up object to the build: its tag must be the build setting
// advertManagerTag (a renamed tag on either side leaves the game without its advert timer), and
// the first scene of the build must hold that object.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/ChildProcess.h"

namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = fs::path(NEXTSTOP_FIXTURES) / "advert";
const fs::path kShipped = fs::path(NEXTSTOP_ASSETS_DIR) / "scenes";

TEST(SceneCheckAdvertTag, ARenamedTagOnEitherSideIsOneLine) {
  const fs::path tool = testsupport::toolBinary("scenecheck");
  if (!fs::is_regular_file(tool)) GTEST_SKIP() << "scenecheck is not built at " << tool;
  struct Case {
    const char* name;
    fs::path scene;
    const char* build;  // empty: the build.json beside the scene's folder
    int code;
    const char* line;  // after "FILE: "; empty: "ok"
  };
  const Case cases[] = {
      {"scene renamed", kFixtures / "scenes" / "Startup.json", "", 1,
       "/AdManager: tag: is \"AdsManager\", but the build setting advertManagerTag is \"AdManager\""},
      {"setting renamed", kShipped / "Startup.json", "renamed-build.json", 1,
       "/AdManager: tag: is \"AdManager\", but the build setting advertManagerTag is \"Adverts\""},
      {"a later scene needs no timer", kShipped / "Home.json", "renamed-build.json", 0, ""},
      {"the first scene does", kShipped / "Home.json", "home-first-build.json", 1,
       "the first scene of the build holds no AdCacheTimer"},
      {"as shipped", kShipped / "Startup.json", "", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> argv{tool.string()};
    if (*c.build) argv.insert(argv.end(), {"--build", (kFixtures / c.build).string()});
    argv.push_back(c.scene.string());
    const auto r = testsupport::runProgram(argv);
    EXPECT_EQ(r.code, c.code) << r.err;
    EXPECT_EQ(r.out, c.scene.string() + ": " + (*c.line ? c.line : "ok") + "\n");
  }
}

TEST(SceneCheckAdvertTag, AnUnreadableBuildFileIsBadUsage) {
  const fs::path tool = testsupport::toolBinary("scenecheck");
  if (!fs::is_regular_file(tool)) GTEST_SKIP() << "scenecheck is not built at " << tool;
  const std::string missing = (kFixtures / "no-such-build.json").string();
  const auto r = testsupport::runProgram({tool.string(), "--build", missing, (kShipped / "Startup.json").string()});
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find(missing), std::string::npos) << r.err;
}

}  // namespace

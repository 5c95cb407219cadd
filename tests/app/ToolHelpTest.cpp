// The game and its tools answer --help and --version the way a packager's scripts expect:
// exit 0, the text on standard output, nothing on standard error.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/ChildProcess.h"

namespace {

namespace fs = std::filesystem;

struct ToolCase {
  const char* name;
  fs::path binary;
};

std::vector<ToolCase> tools() {
  return {{"nextstop", NEXTSTOP_BINARY},
          {"levelgen", testsupport::toolBinary("levelgen")},
          {"scenecheck", testsupport::toolBinary("scenecheck")}};
}

TEST(ToolCommandLine, HelpAndVersionExitZeroOnStandardOutput) {
  for (const ToolCase& t : tools()) {
    SCOPED_TRACE(t.name);
    ASSERT_TRUE(fs::is_regular_file(t.binary)) << t.binary;
    const auto help = testsupport::runProgram({t.binary.string(), "--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find(t.name), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("--version"), std::string::npos) << help.out;
    EXPECT_EQ(help.err, "");

    const auto version = testsupport::runProgram({t.binary.string(), "--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, std::string(t.name) + " " + NEXTSTOP_VERSION + "\n");
    EXPECT_EQ(version.err, "");
  }
}

}  // namespace

// The level generator as the build runs it: the same content gives the same bytes (and the
// scene the build shipped), and content that breaks a rule stops it with one line naming the
// file and the entry, before anything is written.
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

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

fs::path levelgenBinary() { return fs::path(NEXTSTOP_BINARY).parent_path() / "tools" / "levelgen" / "levelgen"; }
fs::path shippedContent() { return fs::path(NEXTSTOP_SOURCE_DIR) / "content" / "gameplay"; }

struct ToolRun {
  int exitCode = -1;
  std::string stderrText;
};

class LevelgenTool : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::is_regular_file(levelgenBinary())) GTEST_SKIP() << "levelgen is not built at " << levelgenBinary();
    dir_ = fs::temp_directory_path() / ("nextstop_levelgen_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "content");
    for (const auto& e : fs::directory_iterator(shippedContent())) fs::copy_file(e.path(), dir_ / "content" / e.path().filename());
  }
  void TearDown() override { fs::remove_all(dir_); }

  ToolRun generate(const fs::path& out) const {
    const fs::path err = dir_ / "stderr.txt";
    const std::string cmd = quote(levelgenBinary().string()) + " " + quote((dir_ / "content").string()) + " " +
                            quote(out.string()) + " 2>" + quote(err.string()) + " </dev/null";
    const int status = std::system(cmd.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(err)};
  }

  // Replaces the first `from` in one content file; fails the test when the content moved on.
  void edit(const std::string& file, const std::string& from, const std::string& to) const {
    const fs::path p = dir_ / "content" / file;
    std::string text = readFile(p);
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << file << " no longer contains " << from;
    text.replace(at, from.size(), to);
    std::ofstream(p, std::ios::binary) << text;
  }

  fs::path dir_;
};

TEST_F(LevelgenTool, SameContentGivesTheSameBytesAsTheShippedScene) {
  const ToolRun a = generate(dir_ / "a.json");
  const ToolRun b = generate(dir_ / "b.json");
  ASSERT_EQ(a.exitCode, 0) << a.stderrText;
  ASSERT_EQ(b.exitCode, 0) << b.stderrText;
  const std::string first = readFile(dir_ / "a.json");
  EXPECT_FALSE(first.empty());
  EXPECT_TRUE(first == readFile(dir_ / "b.json")) << "two runs on the same content differ";
  EXPECT_TRUE(first == readFile(fs::path(NEXTSTOP_SOURCE_DIR) / "assets" / "scenes" / "GamePlay.json"))
      << "the built GamePlay.json is not what content/ generates";
}

struct BrokenContent {
  const char* name;
  const char* file;
  const char* from;
  const char* to;
  const char* message;  // the whole line levelgen prints
};

class LevelgenBrokenContent : public LevelgenTool, public ::testing::WithParamInterface<BrokenContent> {};

TEST_P(LevelgenBrokenContent, StopsWithOneLineAndWritesNothing) {
  const BrokenContent& c = GetParam();
  edit(c.file, c.from, c.to);
  const fs::path out = dir_ / "out.json";
  const ToolRun r = generate(out);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.stderrText, std::string("levelgen: ") + c.message + "\n");
  EXPECT_FALSE(fs::exists(out));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelgenBrokenContent,
    ::testing::Values(
        BrokenContent{"OpenLoop", "track.json", R"({"straight": 220, "rise": 4})", R"({"straight": 230, "rise": 4})",
                      "track.json: Path1: the segments do not close the loop (end is 10.000000 units from the start)"},
        BrokenContent{"MissingPath", "track.json", R"("name": "Path2")", R"("name": "Path3")",
                      R"(track.json: the paths "Path1" and "Path2" are both needed)"},
        BrokenContent{"MissingKey", "track.json", R"("nodeSpacing": 3.0,)", "", R"(track.json: missing "nodeSpacing")"},
        BrokenContent{"StartNodeOffTheTrack", "layouts.json", R"("startNode": 146)", R"("startNode": 9999)",
                      "layouts.json: layouts[0]: start node 9999 is not on Path1"},
        BrokenContent{"NoRoomBehindTheStart", "layouts.json", R"("startNode": 146)", R"("startNode": 1)",
                      "layouts.json: layouts[0]: the track behind node 1 of Path1 is not a level straight as long "
                      "as the longest train"},
        BrokenContent{"PlatformOffTheTrack", "scenery.json", R"("node": 160)", R"("node": 5000)",
                      "scenery.json: platforms[0]: no node 5000 on Path1"},
        BrokenContent{"UnknownCarKind", "trains.json", R"("electric 13")", R"("monorail 13")",
                      R"(trains.json: Red Commuter: unknown car kind "monorail")"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelgenTool, UnreadableJsonNamesTheFile) {
  edit("layouts.json", R"("layouts")", R"("layouts)");
  const ToolRun r = generate(dir_ / "out.json");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.stderrText.rfind("levelgen: layouts.json: [json.exception.parse_error", 0), 0u) << r.stderrText;
}

}  // namespace

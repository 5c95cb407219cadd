// The examples of README.md and content/README.md, run as written (the build folder's
// binaries for build/dev/, a scratch folder for every file they write), so the documents stay
// true when paths or outputs change.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include <nlohmann/json.hpp>

#include "support/ChildProcess.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testsupport::readWholeFile;

const fs::path kSource = NEXTSTOP_SOURCE_DIR;
const fs::path kBuild = fs::path(NEXTSTOP_BINARY).parent_path();

// The text between `from` and the next `until` after it; empty when `from` is not there.
std::string between(const std::string& text, const std::string& from, const std::string& until) {
  const auto a = text.find(from);
  if (a == std::string::npos) return {};
  const auto b = text.find(until, a + from.size());
  return text.substr(a + from.size(), b == std::string::npos ? std::string::npos : b - a - from.size());
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) text.replace(at, from.size(), to);
  return text;
}

// A shell run in a scratch folder whose home holds the store and the pictures.
testsupport::ProgramRun shell(const std::string& script, const fs::path& dir) {
  fs::create_directories(dir);
  std::ofstream(dir / "example.sh") << script;
  return testsupport::runProgram({"env", "-u", "NEXTSTOP_ASSETS", "HOME=" + dir.string(),
                                  "XDG_DATA_HOME=" + (dir / "data").string(),
                                  "XDG_PICTURES_DIR=" + (dir / "pictures").string(), "bash",
                                  "-c", "cd " + testsupport::shellQuote(dir.string()) + " && bash -e example.sh"});
}

class ReadmeExamples : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("nextstop_readme_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

// What a script action complains about when the path or the action is wrong.
void expectNoSkippedAction(const std::string& err) {
  for (const char* complaint : {"no object matches", "skipped", "not moved", "not clicked", "bad script"})
    EXPECT_EQ(err.find(complaint), std::string::npos) << complaint << " in:\n" << err;
}

TEST_F(ReadmeExamples, TheHeadlessRunDrivesTheTrain) {
  const std::string block = between(readWholeFile(kSource / "README.md"), "## Running without a window", "```\n\n");
  const std::string script = between(block, "```sh\n", "```");
  ASSERT_NE(script.find("./build/dev/nextstop --headless"), std::string::npos) << block;
  const auto r = shell(replaced(script, "./build/dev/nextstop", NEXTSTOP_BINARY), dir_);
  ASSERT_EQ(r.code, 0) << r.err;
  expectNoSkippedAction(r.err);
  const auto lines = r.outLines();
  ASSERT_EQ(lines.size(), 3u) << r.out;  // two prints and the store
  const json before = json::parse(lines[0]), after = json::parse(lines[1]);
  const auto& a = before["position"];
  const auto& b = after["position"];
  const double moved = std::hypot(b[0].get<double>() - a[0].get<double>(), b[2].get<double>() - a[2].get<double>());
  EXPECT_GT(moved, 20.0) << "the train did not drive:\n" << lines[0] << "\n" << lines[1];
  EXPECT_NE(lines[2].find("\"prefs\""), std::string::npos);
}

TEST_F(ReadmeExamples, EveryScriptActionFindsItsObject) {
  const std::string bullet = between(readWholeFile(kSource / "README.md"), "- `--script FILE`:", "\n- ");
  std::string actions;
  const std::regex action(R"(`(\{"at": [^`]*\})`)");
  for (auto it = std::sregex_iterator(bullet.begin(), bullet.end(), action); it != std::sregex_iterator(); ++it)
    actions += (actions.empty() ? "" : ",\n") + (*it)[1].str();
  ASSERT_FALSE(actions.empty()) << bullet;
  fs::create_directories(dir_);
  // The level opens on its objective: OK first, then the README's actions.
  std::ofstream(dir_ / "actions.json") << R"([{"at": 0.5, "click": "#dlg_objective_ok"},)" << actions << "]";
  const auto r = shell(std::string(NEXTSTOP_BINARY) +
                           " --headless --scene GamePlay --set-int tutorial=1 --seconds 13 --script actions.json\n",
                       dir_);
  EXPECT_EQ(r.code, 0) << r.err;
  expectNoSkippedAction(r.err);
  EXPECT_FALSE(r.outLines().empty()) << "the print action printed nothing";
  EXPECT_TRUE(fs::is_regular_file(dir_ / "far.png")) << "the screenshot action wrote nothing";
}

// content/README: `levelgen --where 3` prints what the document shows, and the menus command
// builds (into a scratch folder rather than the build's own scenes).
TEST_F(ReadmeExamples, TheLevelgenCommandsOfTheContentReadme) {
  const std::string doc = readWholeFile(kSource / "content" / "README.md");
  const std::string where = "build/dev/tools/levelgen/levelgen --where 3 content/gameplay";
  ASSERT_NE(doc.find("`" + where + "`"), std::string::npos);
  const auto r = shell("cd " + testsupport::shellQuote(kSource.string()) + "\n" +
                           replaced(where, "build/dev/", kBuild.string() + "/") + "\n",
                       dir_);
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string shown = between(between(doc, "`" + where + "`", "## layouts.json"), "```\n", "```");
  ASSERT_FALSE(shown.empty());
  std::istringstream lines(shown);
  for (std::string line; std::getline(lines, line);)
    if (line.find("...") == std::string::npos) EXPECT_NE(r.out.find(line), std::string::npos) << line << "\nnot in:\n" << r.out;

  const std::string menus = "build/dev/tools/levelgen/levelgen --menus content build/dev/assets/scenes";
  ASSERT_NE(doc.find("`" + menus + "`"), std::string::npos);
  const std::string scenes = (dir_ / "scenes").string();
  const auto m = shell("cd " + testsupport::shellQuote(kSource.string()) + "\n" +
                           replaced(replaced(menus, "build/dev/assets/scenes", scenes), "build/dev/", kBuild.string() + "/") +
                           "\n",
                       dir_);
  EXPECT_EQ(m.code, 0) << m.err;
  EXPECT_TRUE(fs::is_regular_file(fs::path(scenes) / "LevelSelection.json"));
}

}  // namespace

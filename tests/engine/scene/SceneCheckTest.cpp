/*
 * Tests scene checking at two levels. The fixture tests call checkSceneFile and checkSceneJson and
 * compare the returned faults as printed lines, empty reference slots included. The last test
 * writes small files to a temporary directory, starts the scenecheck program on them through run
 * and compares exit status and output. That program is a separate process, so types registered by
 * the fixture do not reach it.
 */
#include "engine/scene/SceneCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/scene/SceneTestTypes.h"
#include "support/ChildProcess.h"

using namespace engine;

namespace {

class SceneCheckTest : public ::testing::Test {
 protected:
  void SetUp() override { scenetest::registerSceneTestTypes(); }
};

std::vector<std::string> lines(const std::vector<SceneFault>& faults) {
  std::vector<std::string> out;
  for (const auto& f : faults) out.push_back(f.line());
  return out;
}

TEST_F(SceneCheckTest, CleanFileHasNoFault) {
  EXPECT_EQ(lines(checkSceneFile(scenetest::fixturePath("basic.json"))), std::vector<std::string>{});
}

// An unknown type does not stop the check. The lines come in stages and not in file order: the
// type in /A/B, then the reference in /A, then the empty slots. The null inside the Nope component
// gives no line.
TEST_F(SceneCheckTest, ReportsEveryFaultAndEmptySlots) {
  const auto got = lines(checkSceneJson(R"({"objects": [
      {"id": "a", "name": "A", "components": [
        {"type": "TestThing", "target": {"ref": "gone"}, "objects": [null, {"ref": "a"}, null],
         "weights": [1], "names": ["x"]},
        {"type": "TestThing", "things": [null]}],
       "children": [{"name": "B", "components": [{"type": "TestOther"}, {"type": "Nope", "objects": [null]}]}]}]})",
                                         "s.json"));
  EXPECT_EQ(got, (std::vector<std::string>{
                     "s.json: /A/B: components[1].type: unknown component type 'Nope'",
                     "s.json: /A: components[0].target: no object with id 'gone' in this file",
                     "s.json: /A: components[0].objects[0]: empty slot",
                     "s.json: /A: components[0].objects[2]: empty slot",
                     "s.json: /A: components[1].things[0]: empty slot",
                 }));
}

TEST_F(SceneCheckTest, FormFaultItCannotGoPastIsTheOnlyOne) {
  // Columns count from 1: the ']' found where null should have ended is the 17th character.
  EXPECT_EQ(lines(checkSceneJson("{\"objects\": [nul]}", "s.json")),
            std::vector<std::string>{"s.json: not valid JSON at line 1, column 17: syntax error while parsing value "
                                     "- invalid literal; last read: '\"objects\": [nul]'"});
  EXPECT_EQ(lines(checkSceneFile("/nonexistent.json")),
            std::vector<std::string>{"/nonexistent.json: cannot read the file"});
}

TEST_F(SceneCheckTest, FixtureWithDataFaultsListsThemAndItsEmptySlot) {
  const std::string f = scenetest::fixturePath("datafaults.json");
  const auto got = lines(checkSceneFile(f));
  // Seven data faults plus one empty slot, which comes last.
  ASSERT_EQ(got.size(), 8u);
  EXPECT_EQ(got.back(), f + ": /A: components[0].objects[1]: empty slot");
}

// The tool itself: its exit status and its "ok" line. Only the registered engine and game
// types exist there, so the fixtures (test types) do not load; a plain scene does.
int run(std::vector<std::string> args, std::string& output) {
  args.insert(args.begin(), testsupport::toolBinary("scenecheck").string());
  const testsupport::ProgramRun r = testsupport::runProgram(args);
  output = r.out;
  return r.code;
}

TEST(SceneCheckTool, ExitStatusTellsCleanFaultyAndBadUsage) {
  if (!std::filesystem::exists(testsupport::toolBinary("scenecheck"))) GTEST_SKIP() << "scenecheck not built";
  const auto dir = std::filesystem::temp_directory_path() / ("nextstop-scenecheck-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string good = (dir / "good.json").string();
  const std::string bad = (dir / "bad.json").string();
  // The unnamed stream is destroyed at the end of the statement, which closes the file before the
  // tool opens it.
  std::ofstream(good) << R"({"objects": [{"name": "A", "children": [{"name": "B"}]}]})";
  std::ofstream(bad) << R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})";
  std::string out;
  EXPECT_EQ(run({good}, out), 0);
  EXPECT_EQ(out, good + ": ok\n");
  // One faulty file sets the status to 1 for the whole run, but the good file still gets its ok
  // line.
  EXPECT_EQ(run({good, bad}, out), 1);
  EXPECT_EQ(out, good + ": ok\n" + bad + ": /A: components[0].type: unknown component type 'Nope'\n");
  EXPECT_EQ(run({}, out), 2);
  // An unknown option gives 2 even with a good file beside it.
  EXPECT_EQ(run({"--frobnicate", good}, out), 2);
  std::filesystem::remove_all(dir);
}

}  // namespace

// Installing as a packager or a player does (scripts/install-build, what `make install` runs)
// gives a game that runs from its prefix with its own assets, icons, man page and metainfo, and
// `scripts/uninstall` takes exactly that away again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/ChildProcess.h"

namespace fs = std::filesystem;

namespace {

const fs::path kScripts = fs::path(NEXTSTOP_SOURCE_DIR) / "scripts";

// The process id keeps parallel runs apart, and leftovers of an earlier run are removed first.
// canonical() needs an existing path, so it comes after the folder is made; it resolves symbolic
// links, so the tests hand the scripts a real path.
fs::path freshPrefix(const std::string& name) {
  const fs::path p = fs::path(::testing::TempDir()) / ("nextstop-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(p);
  fs::create_directories(p);
  return fs::canonical(p);
}

// Lists folders as well as files, so an empty folder left behind by the uninstall counts as a
// leftover too.
std::vector<fs::path> everythingUnder(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& e : fs::recursive_directory_iterator(dir)) out.push_back(e.path());
  return out;
}

TEST(Install, TheInstalledGameStartsFromItsPrefixAndUninstallLeavesThePrefixEmpty) {
  const fs::path prefix = freshPrefix("install");
  const auto install = testsupport::runProgram({(kScripts / "install-build").string(), NEXTSTOP_BUILD_DIR, prefix.string()});
  ASSERT_EQ(install.code, 0) << install.out << install.err;
  for (const char* f : {"bin/nextstop", "share/nextstop/assets/build.json", "share/nextstop/assets/scenes/Home.json",
                        "share/nextstop/assets/scenes/Startup.json", "share/nextstop/assets/ads/cards.json",
                        "share/applications/nextstop.desktop", "share/icons/hicolor/scalable/apps/nextstop.svg",
                        "share/icons/hicolor/48x48/apps/nextstop.png", "share/icons/hicolor/512x512/apps/nextstop.png",
                        "share/man/man6/nextstop.6", "share/metainfo/io.github.nextstop.NextStop.metainfo.xml",
                        "share/doc/NextStop/LICENSE", "share/doc/NextStop/THIRD_PARTY.md",
                        "share/nextstop/install_manifest.txt"})
    EXPECT_TRUE(fs::is_regular_file(prefix / f)) << f;

  // From another working directory, with the variable that would point elsewhere unset.
  const fs::path scratch = freshPrefix("install-run");
  const fs::path prefs = scratch / "prefs.db";
  const fs::path script = scratch / "look.json";
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before the game starts.
  std::ofstream(script) << R"([{"at": 0.5, "print": "/HomeCanvas"}])";
  // env -u drops the variable and -C changes the working directory, so neither can lead the game
  // to its assets. The print at 0.5 s falls within the 1 s run.
  const auto run = testsupport::runProgram({"env", "-u", "NEXTSTOP_ASSETS", "-C", ::testing::TempDir(),
                                            (prefix / "bin/nextstop").string(), "--headless", "--prefs",
                                            prefs.string(), "--seconds", "1", "--script", script.string()});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find("\"scene\":\"Home\""), std::string::npos) << run.out;
  // A broad net: any message with "no " in it fails the test, such as "no object matches the
  // path".
  EXPECT_EQ(run.err.find("no "), std::string::npos) << run.err;

  const auto uninstall = testsupport::runProgram({(kScripts / "uninstall").string(), prefix.string()});
  EXPECT_EQ(uninstall.code, 0) << uninstall.out << uninstall.err;
  // The prefix folder itself must survive; only its contents go.
  EXPECT_TRUE(fs::is_directory(prefix));
  EXPECT_EQ(everythingUnder(prefix), std::vector<fs::path>{});
  fs::remove_all(prefix);
  fs::remove_all(scratch);
}

// A record that names a file outside the prefix (edited, or copied from another prefix) removes
// nothing at all; a prefix with no record is named.
TEST(Install, UninstallRemovesNothingOutsideThePrefix) {
  const fs::path prefix = freshPrefix("uninstall-guard");
  const fs::path outside = freshPrefix("uninstall-outside");
  std::ofstream(outside / "precious.txt") << "keep";
  std::ofstream(prefix / "mine.txt") << "x";
  fs::create_directories(prefix / "share/nextstop");
  struct Case {
    std::string line;
    const char* message;
  };
  // The two prefixes are sibling folders, so the second path leads to the same precious file as
  // the first. It begins with the prefix's own text, though, so comparing beginnings alone would
  // let it through.
  for (const Case& c : {Case{(outside / "precious.txt").string(), "outside"},
                        Case{(prefix / ".." / outside.filename() / "precious.txt").string(), "'..'"}}) {
    SCOPED_TRACE(c.line);
    // Opening the stream truncates the record, so each case starts anew. mine.txt is a rightful
    // entry and stands first: a script that deleted line by line would have removed it before
    // reaching the bad line, so its survival shows that the whole record is checked beforehand.
    std::ofstream(prefix / "share/nextstop/install_manifest.txt") << (prefix / "mine.txt").string() << "\n"
                                                                  << c.line << "\n";
    const auto r = testsupport::runProgram({(kScripts / "uninstall").string(), prefix.string()});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_TRUE(fs::exists(outside / "precious.txt"));
    EXPECT_TRUE(fs::exists(prefix / "mine.txt")) << "nothing removed at all";
  }
  // Only the record goes; mine.txt and the share/nextstop folder stay, so it is the missing record
  // that makes the script refuse, not an empty prefix.
  fs::remove(prefix / "share/nextstop/install_manifest.txt");
  const auto none = testsupport::runProgram({(kScripts / "uninstall").string(), prefix.string()});
  EXPECT_EQ(none.code, 2);
  EXPECT_NE(none.err.find("nothing of Next Stop is installed"), std::string::npos) << none.err;
  fs::remove_all(prefix);
  fs::remove_all(outside);
}

}  // namespace

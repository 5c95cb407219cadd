// The preferences file: damaged files, the instance lock, its folder, and crashes mid-save.
#include <signal.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/prefs/PrefsTestFiles.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::PrefsStore;
using prefs_test::namesStartingWith;
using prefs_test::openOk;
using prefs_test::readFile;
using prefs_test::TempDir;
using prefs_test::writeFile;

// Creates an SQLite file that did not come from the store, for the cases that must be refused. A
// failed ASSERT leaves this helper and not the calling test, so the caller still goes on to open
// whatever is at the path.
void makeDatabase(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// A real store of several pages, cut to `size` bytes.
void truncatedStore(const std::string& path, std::uintmax_t size) {
  {
    // The inner scope closes the store before the file is cut, so nothing is open on it and
    // closing cannot write the lost part back. The 300 values alone come to 18,000 bytes, well
    // past the sizes the cases cut to.
    auto s = openOk(path);
    for (int i = 0; i < 300; ++i) s->setString("key" + std::to_string(i), std::string(60, 'x'));
    ASSERT_TRUE(s->save());
  }
  // resize_file would lengthen a shorter file with zeros instead of cutting it, which would be
  // another kind of damage, so the size is checked first.
  ASSERT_GT(fs::file_size(path), size);
  fs::resize_file(path, size);
}

// Writes bytes at an offset of an existing file.
void overwrite(const std::string& path, std::uintmax_t offset, const std::string& bytes) {
  // Opening for both reading and writing keeps the existing contents. Opening for output alone
  // would empty the file first, and the damage would no longer be a few bytes.
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(static_cast<std::streamoff>(offset));
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A path that is no store: refused with one message naming it, and left exactly as it was.
struct RefusedCase {
  const char* name;
  // Runs in a fresh, empty folder, so it has to create everything that should be at the path,
  // including any neighbouring files.
  std::function<void(const std::string& path)> make;
  const char* reason;  // part of the message
};

// The cases fall into three kinds: bytes that are not a database, paths that are not a regular
// file, and real databases whose tables are not the store's. The last kind matters because SQLite
// opens them without complaint, so the refusal has to come from looking at the tables.
const RefusedCase kRefusedCases[] = {
    {"garbage bytes", [](const std::string& p) { writeFile(p, std::string(5000, '#') + "not a database"); },
     "not an SQLite database"},
    {"garbage with its journal files",
     [](const std::string& p) {
       // SQLite uses the -wal and -shm names for the files beside a database in WAL mode. Opening
       // the path through SQLite could delete or rewrite them, so they are part of what must stay
       // unchanged.
       writeFile(p, std::string(5000, '#'));
       writeFile(p + "-wal", "old journal");
       writeFile(p + "-shm", "old index");
     },
     "not an SQLite database"},
    {"a text file", [](const std::string& p) { writeFile(p, "Dear diary,\nthe 8:15 was late again.\n"); },
     "not an SQLite database"},
    {"a folder",
     [](const std::string& p) {
       fs::create_directory(p);
       writeFile(p + "/inside", "x");
     },
     "it is a folder"},
    {"a device", [](const std::string& p) { fs::create_symlink("/dev/null", p); }, "it is a device"},
    {"a symlink loop",
     [](const std::string& p) {
       // The path points to its .b neighbour and that one points back, so following the links
       // never reaches a file.
       fs::create_symlink(p + ".b", p);
       fs::create_symlink(p, p + ".b");
     },
     "symlink loop"},
    {"a table of another layout", [](const std::string& p) { makeDatabase(p, "CREATE TABLE prefs(a, b)"); },
     "another layout"},
    {"a key that is no primary key",
     [](const std::string& p) { makeDatabase(p, "CREATE TABLE prefs(key TEXT, type TEXT, value)"); },
     "another layout"},
    {"another program's database",
     [](const std::string& p) { makeDatabase(p, "CREATE TABLE scores(x); INSERT INTO scores VALUES(1)"); },
     "without a preferences table"},
};

// Everything under a folder, names and bytes, to show a refused open touched nothing.
std::map<std::string, std::string> snapshot(const std::string& dir) {
  // Maps each full path to its contents, so a file added, removed, renamed or rewritten makes two
  // snapshots differ. Times and modes are not recorded, and a change in those alone goes
  // unnoticed.
  std::map<std::string, std::string> out;
  for (auto it = fs::recursive_directory_iterator(dir, fs::directory_options::none); it != fs::end(it); ++it) {
    std::error_code ec;
    const std::string name = it->path().string();
    // Links are tested first and recorded by their target. Following them instead would miss a
    // link replaced by an equal file, and would fail on the looped pair.
    if (it->is_symlink(ec)) {
      out[name] = "-> " + fs::read_symlink(it->path(), ec).string();
      it.disable_recursion_pending();
    } else {
      out[name] = it->is_regular_file(ec) ? readFile(name) : std::string("folder");
    }
  }
  return out;
}

// A refusal is reported through the error string alone: the text must start with the path, give
// the reason and end by saying the path was left, while the log stays empty. The capture starts
// after the case is made, so it covers just the open.
TEST(PrefsStoreRefusedPath, IsLeftAsItWasWithOneMessage) {
  for (const RefusedCase& c : kRefusedCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.file("prefs.db");
    c.make(path);
    const auto before = snapshot(dir.path());
    LogCapture cap;
    std::string error;
    EXPECT_EQ(PrefsStore::open(path, error), nullptr);
    EXPECT_EQ(error.find("refused " + path + ": "), 0u) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_NE(error.find(", not a store; left as it is"), std::string::npos) << error;
    EXPECT_TRUE(cap.lines().empty());
    // Comparing inside EXPECT_TRUE keeps a failure short; EXPECT_EQ would print both maps with
    // their thousands of bytes.
    EXPECT_TRUE(snapshot(dir.path()) == before) << "the refused path was changed";
  }
}

// A store of ours that fails its checks, or an empty file: moved aside, a fresh store starts.
struct DamagedCase {
  const char* name;
  std::function<void(const std::string& path)> make;
  const char* reason;  // part of the log line
};

// The two cuts damage different things. 6144 bytes leave one 4096-byte page and half of the next,
// so the header is whole but pages are missing; 60 bytes end inside SQLite's 100-byte file header,
// after its 16-byte signature.
const DamagedCase kDamagedCases[] = {
    {"truncated store", [](const std::string& p) { truncatedStore(p, 6144); }, "malformed"},
    {"header cut short", [](const std::string& p) { truncatedStore(p, 60); }, "malformed"},
    // Holds nothing, but is replaced with its line like the others, not used silently.
    {"empty file", [](const std::string& p) { writeFile(p, ""); }, "empty (0 bytes)"},
};

// Unlike a refusal, damage does not fail the open: the caller gets a working store, and the log
// line tells where the old file went. The second half saves and reopens to show that the
// replacement holds data and is not itself taken for damaged.
TEST(PrefsStoreDamagedFile, IsMovedAsideAndAFreshStoreStarts) {
  for (const DamagedCase& c : kDamagedCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::string path = dir.file("prefs.db");
    c.make(path);
    // The save in truncatedStore leaves this copy, from which lost rows would be filled in. The
    // empty-file case has none, and remove then just returns false.
    fs::remove(path + ".last-good");  // this case is about the file alone
    // Has to be read before the open, which moves this file and puts a new one under the same
    // name.
    std::string before = readFile(path);

    LogCapture cap;
    auto s = openOk(path);
    ASSERT_NE(s, nullptr);

    auto aside = namesStartingWith(dir.path(), "prefs.db.corrupt-");
    // An ASSERT, because the next line indexes the first entry and must not run on an empty list.
    ASSERT_EQ(cap.lines().size(), 1u);
    const std::string& line = cap.lines()[0];
    EXPECT_NE(line.find(path), std::string::npos) << line;
    EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    EXPECT_NE(line.find("kept "), std::string::npos) << line;
    std::string main;
    // Journal files may have been moved along with the database under the same prefix, so the name
    // without -wal or -shm is picked as the database itself.
    for (const auto& n : aside)
      if (n.find("-wal") == std::string::npos && n.find("-shm") == std::string::npos) main = n;
    ASSERT_FALSE(main.empty());
    EXPECT_NE(line.find(dir.file(main)), std::string::npos) << line;
    EXPECT_TRUE(readFile(dir.file(main)) == before) << "the damaged file is kept byte for byte";

    // The fresh store is a working one.
    s->setInt("coins", 500);
    ASSERT_TRUE(s->save());
    // The old store must be gone before the path is opened again, since a second open in the same
    // process is refused while the first is alive.
    s.reset();
    cap.clear();
    s = openOk(path);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getInt("coins"), 500);
    EXPECT_TRUE(cap.lines().empty());
  }
}

// The page number of the middle leaf of the table (SQLite's dbstat view, when built in), else 0.
int middleLeaf(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_stmt* st = nullptr;
  std::vector<int> leaves;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, "SELECT pageno FROM dbstat WHERE name = 'prefs' AND pagetype = 'leaf' ORDER BY path", -1,
                         &st, nullptr) == SQLITE_OK)
    while (sqlite3_step(st) == SQLITE_ROW) leaves.push_back(sqlite3_column_int(st, 0));
  // The statement goes before the connection, because sqlite3_close refuses to close while a
  // statement is still open. Finalizing a null statement does nothing.
  sqlite3_finalize(st);
  sqlite3_close(db);
  return leaves.size() < 3 ? 0 : leaves[leaves.size() / 2];
}

// One good store is built once, then copied and damaged twice, first without and then with its
// last-good copy beside it. Both runs must open with one log line; they differ in whether the rows
// of the damaged page come back.
TEST(PrefsStoreDamagedFile, OneDamagedPageCostsOnlyItsRowsAndTheLastGoodCopyFillsThemIn) {
  TempDir dir;
  const std::string path = dir.file("prefs.db");
  {
    auto s = openOk(path);
    // Counting from 1000 gives every key the same length, so key1000 to key1299 sort in number
    // order. With the float below, the store holds 301 rows.
    for (int i = 0; i < 300; ++i) s->setString("key" + std::to_string(1000 + i), std::string(60, 'x'));
    // Expected back in both runs, so this row must not be on the middle leaf that gets damaged.
    s->setFloat("TotalCoins", 750.0f);
    ASSERT_TRUE(s->save());
  }
  ASSERT_TRUE(fs::exists(path + ".last-good")) << "every save leaves a last-good copy";
  // Pages are numbered from 1, so page 5 starts at byte 4 * 4096 = 16384. The loop below uses this
  // to find the byte it changes, which ties the test to a page size of 4096.
  const int page = middleLeaf(path);
  if (page == 0) GTEST_SKIP() << "this SQLite has no dbstat view to find a leaf page";
  const std::string copy = readFile(path + ".last-good");

  for (const bool withCopy : {false, true}) {
    SCOPED_TRACE(withCopy ? "with the last-good copy" : "without a copy");
    TempDir d2;
    const std::string p2 = d2.file("prefs.db");
    // Just the main file is copied, so the closed store must have all its rows in it and none
    // waiting in a journal.
    fs::copy_file(path, p2);
    if (withCopy) writeFile(p2 + ".last-good", copy);
    // One flipped byte: the leaf's page type, so SQLite reports it damaged when it is read.
    overwrite(p2, static_cast<std::uintmax_t>(page - 1) * 4096, std::string(1, '\x01'));

    LogCapture cap;
    auto s = openOk(p2);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(cap.lines().size(), 1u);
    const std::string& line = cap.lines()[0];
    EXPECT_NE(line.find("moved it to"), std::string::npos) << line;
    const std::size_t kept = s->entries().size();
    if (withCopy) {
      EXPECT_EQ(kept, 301u) << "the lost rows come back from the last-good copy";
      EXPECT_NE(line.find(" taken from the last-good copy"), std::string::npos) << line;
      // Without this check a line reporting that nothing was taken would also match the search
      // above.
      EXPECT_EQ(line.find(", 0 taken"), std::string::npos) << line;
    } else {
      // Together the two bounds accept between 1 and 50 lost rows out of 301, which leaves room
      // for how many rows fit on a page.
      EXPECT_GT(kept, 250u) << "only the damaged page's rows are lost";
      EXPECT_LT(kept, 301u);
      EXPECT_NE(line.find("kept " + std::to_string(kept) + " rows, lost "), std::string::npos) << line;
      EXPECT_EQ(line.find("lost 0"), std::string::npos) << line;
    }
    EXPECT_EQ(s->getFloat("TotalCoins"), 750.0f);
    const auto aside = namesStartingWith(d2.path(), "prefs.db.corrupt-");
    const auto mainFiles = std::count_if(aside.begin(), aside.end(), [](const std::string& n) {
      return n.find("-wal") == std::string::npos && n.find("-shm") == std::string::npos;
    });
    EXPECT_EQ(mainFiles, 1) << "the damaged file is kept beside";
  }
}

// An ordinary user for the scope when the tests run as root, so that file modes bind.
class AsOrdinaryUser {
 public:
  // Root ignores file modes, so a read-only file would still be writable to it. seteuid changes
  // the effective user and leaves the real one as root, which is what lets the destructor switch
  // back.
  AsOrdinaryUser() : root_(::geteuid() == 0) {
    if (root_) {
      EXPECT_EQ(::seteuid(65534), 0);
    }
  }
  ~AsOrdinaryUser() {
    if (root_) {
      EXPECT_EQ(::seteuid(0), 0);
    }
  }
  AsOrdinaryUser(const AsOrdinaryUser&) = delete;
  AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

 private:
  // Remembered from the constructor, because by the time of the destructor the effective user is
  // no longer root and cannot tell whether there is anything to undo.
  bool root_;
};

// Covers a locked file in a writable folder and a folder that is locked as well. The open must
// succeed in both, and a store that cannot be written must not be mistaken for a damaged one and
// moved aside.
TEST(PrefsStoreReadOnly, AStoreThatCannotBeWrittenIsReadAsItIsAndLeftAlone) {
  for (const bool folderToo : {false, true}) {
    SCOPED_TRACE(folderToo ? "file and folder read-only" : "file read-only");
    TempDir dir;
    const std::string path = dir.file("prefs.db");
    {
      auto s = openOk(path);
      s->setFloat("TotalCoins", 1250.0f);
      s->setInt("Subway Train2_Item_Cash", 1);
      ASSERT_TRUE(s->save());
    }
    ::chmod(path.c_str(), 0444);
    ::chmod(dir.path().c_str(), folderToo ? 0555 : 0777);
    // Taken while still running as the original user and after the modes are set, so the later
    // comparison covers just what the open store did.
    const auto before = snapshot(dir.path());
    {
      // Declared before the store, so it is destroyed after it: the store also closes as the
      // ordinary user, and a write on closing would meet the same modes.
      AsOrdinaryUser user;
      LogCapture cap;
      std::string error;
      auto s = PrefsStore::open(path, error);
      ASSERT_NE(s, nullptr) << error;
      EXPECT_TRUE(s->readOnly());
      EXPECT_EQ(cap.count("cannot be written: progress will not be kept"), 1);
      EXPECT_FALSE(cap.contains("moved it to"));
      EXPECT_EQ(s->getFloat("TotalCoins"), 1250.0f) << "the progress reads as stored";
      EXPECT_EQ(s->getInt("Subway Train2_Item_Cash"), 1);
      s->setFloat("TotalCoins", 250.0f);
      EXPECT_TRUE(s->save()) << "the game plays on; the change lives in memory";
      EXPECT_EQ(s->getFloat("TotalCoins"), 250.0f);
    }
    ::chmod(dir.path().c_str(), 0700);
    // When the folder is writable, files beside the store may come and go, so in that run just the
    // store's own bytes and the absence of a moved copy are checked.
    if (folderToo) {
      EXPECT_TRUE(snapshot(dir.path()) == before) << "nothing moved, nothing written";
    }
    EXPECT_TRUE(readFile(path) == before.at(path)) << "the store is untouched";
    EXPECT_TRUE(namesStartingWith(dir.path(), "prefs.db.corrupt-").empty());
  }
}

// The leftover .creating file must neither block the next open nor be taken for a store. The open
// clears it away and puts a complete, non-empty file under the real name.
TEST(PrefsStoreCreate, AKillWhileANewStoreIsMadeLeavesNoEmptyFile) {
  TempDir dir;
  const std::string path = dir.file("prefs.db");
  // What a kill mid-way through the making leaves: the half-made file under its own name.
  writeFile(path + ".creating", "");
  auto s = openOk(path);
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(fs::exists(path + ".creating"));
  EXPECT_GT(fs::file_size(path), 0u) << "the store is in place whole";
}

// Both files carry SQLite's signature, so they count as damaged stores and are moved, where plain
// garbage would be refused. The two moves follow closely, so the names given to the copies must
// differ even then.
TEST(PrefsStoreDamagedFile, AnEarlierCopyIsNeverOverwritten) {
  TempDir dir;
  std::string path = dir.file("prefs.db");
  // Databases by their header, damaged past it.
  const std::string one = std::string("SQLite format 3\0", 16) + std::string(5000, '1');
  // The explicit length of 16 keeps the zero byte that ends the signature; built from the bare
  // literal, the string would stop before it.
  const std::string two = std::string("SQLite format 3\0", 16) + std::string(5000, '2');
  writeFile(path, one);
  openOk(path).reset();
  // Clears away the fresh store that the first open left, so the second damaged file takes its
  // place.
  fs::remove(path);
  writeFile(path, two);
  openOk(path).reset();

  auto aside = namesStartingWith(dir.path(), "prefs.db.corrupt-");
  ASSERT_EQ(aside.size(), 2u);
  // A set, because a folder listing comes in no particular order.
  std::set<std::string> contents{readFile(dir.file(aside[0])), readFile(dir.file(aside[1]))};
  EXPECT_TRUE(contents == (std::set<std::string>{one, two}));
}

// Two levels are missing here, so making just the last folder would not be enough.
TEST(PrefsStoreFolder, IsCreatedWhenMissing) {
  TempDir dir;
  std::string path = dir.file("a/b/prefs.db");
  auto s = openOk(path);
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(fs::is_regular_file(path));
}

// A regular file stands where the folder should be, so no folder can be made there, and the error
// has to name that place.
TEST(PrefsStoreFolder, ThatCannotBeMadeIsAnError) {
  TempDir dir;
  writeFile(dir.file("plain"), "a file, not a folder");
  std::string error;
  auto s = PrefsStore::open(dir.file("plain/prefs.db"), error);
  EXPECT_EQ(s, nullptr);
  EXPECT_NE(error.find(dir.file("plain")), std::string::npos) << error;
}

// Sets an environment variable for one scope.
class ScopedEnv {
 public:
  // A null value removes the variable, which differs from setting it to an empty string. The name
  // is kept as a pointer and must outlive this object; the old value is copied, since setenv may
  // invalidate what getenv returned.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  // Empty when the variable was not set before, so the destructor removes it again and does not
  // leave an empty string behind.
  std::optional<std::string> old_;
};

TEST(PrefsStoreFolder, DefaultPathFollowsTheDataHome) {
  TempDir dir;
  {
    ScopedEnv xdg("XDG_DATA_HOME", dir.file("data").c_str());
    EXPECT_EQ(PrefsStore::defaultPath(), dir.file("data/nextstop/prefs.db"));
    auto s = openOk(PrefsStore::defaultPath());
    EXPECT_TRUE(fs::is_directory(dir.file("data/nextstop")));
  }
  ScopedEnv home("HOME", dir.path().c_str());
  // An unset and an empty XDG_DATA_HOME must both fall back to the folder under HOME. HOME is
  // replaced for the whole loop, so the result does not depend on who runs the test.
  for (const char* unset : {static_cast<const char*>(nullptr), ""}) {
    ScopedEnv xdg("XDG_DATA_HOME", unset);
    EXPECT_EQ(PrefsStore::defaultPath(), dir.file(".local/share/nextstop/prefs.db"));
  }
}

// The lock has to hold between two stores of one process as well as between processes. It lasts as
// long as the store object, so the path opens again once the first is gone.
TEST(PrefsStoreLock, ASecondOpenInTheSameProcessIsRefused) {
  TempDir dir;
  std::string path = dir.file("prefs.db");
  auto first = openOk(path);
  std::string error;
  auto second = PrefsStore::open(path, error);
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(error, "the preferences file " + path + " is in use by another running Next Stop");
  // The refused open leaves the first store working.
  first->setInt("n", 1);
  EXPECT_TRUE(first->save());
  first.reset();
  auto third = openOk(path);
  EXPECT_EQ(third->getInt("n"), 1);
}

TEST(PrefsStoreLock, IsKeyedOnTheRealFileHoweverThePathIsSpelt) {
  TempDir dir;
  const std::string path = dir.file("prefs.db");
  auto first = openOk(path);
  // Has to exist, or the path going through sub/.. would not resolve to the file at all.
  fs::create_directory(dir.file("sub"));
  fs::create_symlink(path, dir.file("link.db"));
  for (const std::string& other : {dir.file("link.db"), dir.file("sub/../prefs.db"), dir.file("./prefs.db")}) {
    SCOPED_TRACE(other);
    std::string error;
    EXPECT_EQ(PrefsStore::open(other, error), nullptr);
    EXPECT_NE(error.find("in use by another running Next Stop"), std::string::npos) << error;
  }
  first.reset();
  auto viaLink = openOk(dir.file("link.db"));
  ASSERT_NE(viaLink, nullptr);
  // The store reports the resolved path and not the link it was opened by.
  EXPECT_EQ(viaLink->path(), fs::canonical(path).string());
  EXPECT_TRUE(fs::is_symlink(dir.file("link.db"))) << "the link stays a link";
}

// The helper program saving in a loop (tools/prefs-crash-child); reads what it reports.
class SavingChild {
 public:
  // Starts the program with its standard output on a pipe. Both pipe ends close on exec, but the
  // copy made by dup2 does not inherit that flag and stays open. Without the program's path at
  // build time nothing is started and started() stays false; a program that cannot be run exits
  // with 127 instead.
  explicit SavingChild(const std::string& path) {
#ifdef NEXTSTOP_PREFS_CRASH_CHILD
    const char* program = NEXTSTOP_PREFS_CRASH_CHILD;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(fds[1], STDOUT_FILENO);
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a failed test
      ::execl(program, program, path.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    // The parent has just closed its own write end. Had it kept that, reading would not end when
    // the child dies, and kill() would wait forever.
    out_ = fds[0];
#else
    (void)path;
#endif
  }
  ~SavingChild() {
    kill();
    if (out_ >= 0) ::close(out_);
  }
  SavingChild(const SavingChild&) = delete;
  SavingChild& operator=(const SavingChild&) = delete;

  bool started() const { return pid_ > 0; }
  int lastReported() const { return last_; }
  int reports() const { return reports_; }

  // Reads until the child has reported `count` saves; false when it ended first.
  bool waitForReports(int count) {
    // One read can bring several reports, so the count may go past what was asked for. A count of
    // 0 returns at once, perhaps before the child has opened the store.
    while (reports_ < count)
      if (!readSome()) return false;
    return true;
  }

  // SIGKILL, then collect whatever it reported before it died. Returns its wait status.
  int kill() {
    // Makes a second call harmless, as when a test kills the child and the destructor does so
    // again: the stored status is returned and no signal goes to an old process id.
    if (pid_ <= 0) return status_;
    ::kill(pid_, SIGKILL);
    // Reports written before the death are still in the pipe and count as promises of a finished
    // save, so they are read to the end.
    while (readSome()) {
    }
    ::waitpid(pid_, &status_, 0);
    pid_ = -1;
    return status_;
  }
  int status() const { return status_; }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  // Holds the start of a line whose end has not arrived yet.
  std::string pending_;
  int last_ = 0;
  int reports_ = 0;
  int status_ = 0;

  // Blocks until something arrives and returns false at the end of the output, on an error or when
  // no child was started. Reading "12\n13\n1" adds two reports, sets the last to 13 and keeps the
  // "1" for the next call.
  bool readSome() {
    if (out_ < 0) return false;
    char buf[4096];
    ssize_t n = ::read(out_, buf, sizeof buf);
    if (n <= 0) return false;
    pending_.append(buf, static_cast<size_t>(n));
    for (size_t nl; (nl = pending_.find('\n')) != std::string::npos; pending_.erase(0, nl + 1)) {
      last_ = std::stoi(pending_.substr(0, nl));
      ++reports_;
    }
    return true;
  }
};

TEST(PrefsStoreLock, AStoreHeldByAnotherProcessIsRefusedUntilItDies) {
  TempDir dir;
  std::string path = dir.file("prefs.db");
  SavingChild child(path);
  ASSERT_TRUE(child.started()) << "the helper prefs-crash-child is not built";
  // The first report shows that the child has the store open; opening earlier could win the race
  // and take the lock from it.
  ASSERT_TRUE(child.waitForReports(1));
  std::string error;
  EXPECT_EQ(PrefsStore::open(path, error), nullptr);
  EXPECT_NE(error.find("in use by another running Next Stop"), std::string::npos) << error;
  child.kill();
  auto s = openOk(path);  // a killed holder leaves no lock behind
  ASSERT_NE(s, nullptr);
  // The stored number may be higher than the last report, because the child can die after a save
  // but before telling of it.
  EXPECT_GE(s->getInt("n"), child.lastReported());
}

// All 40 rounds use the same file, so each child starts from what the last kill left. A reported
// save must be found again, the keys must agree with one another, and the open must log nothing,
// since a kill is not damage.
TEST(PrefsStoreCrash, EverySavedValueSurvivesAKill) {
  TempDir dir;
  std::string path = dir.file("prefs.db");
  std::mt19937 rng(20240611u);  // fixed rng start value: the same kill pattern every run
  std::uniform_int_distribution<int> reportsBeforeKill(0, 12);
  std::uniform_int_distribution<int> extraMicros(0, 1500);
  int lastKnown = 0;  // the highest save any child reported
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    {
      SavingChild child(path);
      ASSERT_TRUE(child.started()) << "the helper prefs-crash-child is not built";
      ASSERT_TRUE(child.waitForReports(reportsBeforeKill(rng))) << "the child ended, status " << child.kill();
      // Spread the kill over every phase of a save, not only just after a report.
      std::this_thread::sleep_for(std::chrono::microseconds(extraMicros(rng)));
      int status = child.kill();
      // Makes sure the child died by this signal; one that had ended by itself would not have been
      // killed mid-save.
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended, status " << status;
      lastKnown = std::max(lastKnown, child.lastReported());
    }
    LogCapture cap;
    auto s = openOk(path);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(cap.lines().empty()) << cap.lines()[0];
    int n = s->getInt("n");
    ASSERT_GE(n, lastKnown);
    // One save is one transaction: the other keys belong to the same n.
    EXPECT_EQ(s->getInt("minus"), -n);
    EXPECT_EQ(s->getFloat("half"), static_cast<float>(n) * 0.5f);
    // Zero means no save was finished yet, as when an early round kills the child before its first
    // one, and there is no text to compare.
    if (n > 0) {
      EXPECT_EQ(s->getString("text"), "save " + std::to_string(n));
    }
    // What was read back is on disk too, so the next round may not fall below it even if that save
    // was never reported.
    lastKnown = n;
  }
  EXPECT_GT(lastKnown, 40);  // the kills did land amid real saving
}

}  // namespace

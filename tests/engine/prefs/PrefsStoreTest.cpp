// The preferences store's values: typed reads, type replacement, what a save keeps.
#include "engine/prefs/PrefsStore.h"

#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/prefs/PrefsTestFiles.h"

namespace {

using engine::LogCapture;
using engine::PrefsStore;
using prefs_test::openOk;
using prefs_test::TempDir;

// Exercises a key-value store of ints, floats and strings, first purely in memory and then through
// an SQLite file in a temporary folder. The file tests mostly take one path: open, write, save,
// destroy the store, open the same file again and compare, so that the values read back come from
// disk. One table of typed cases gives the expected reads for both the in-memory and the reopened
// store. Failed writes are provoked by a second connection that holds the write lock, and unusable
// rows are inserted with raw SQL before the store opens.
void write(PrefsStore& s, const std::string& key, const PrefsStore::Value& v) {
  if (auto* i = std::get_if<int>(&v)) s.setInt(key, *i);
  if (auto* f = std::get_if<float>(&v)) s.setFloat(key, *f);
  if (auto* str = std::get_if<std::string>(&v)) s.setString(key, *str);
}

// Copies the bytes so that floats can be compared by representation. With == a NaN never equals
// itself and -0.0f equals 0.0f, so neither could be checked.
std::uint32_t bitsOf(float f) {
  std::uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

float fromBits(std::uint32_t b) {
  float f;
  std::memcpy(&f, &b, sizeof f);
  return f;
}

class PrefsStoreFile : public ::testing::Test {
 protected:
  // Must stay above path, whose initializer calls dir.file(); members are initialized in order of
  // declaration.
  TempDir dir;
  std::string path = dir.file("prefs.db");
  // The reset has to come first. With a plain assignment openOk would run while the old store
  // still had the file open.
  void reopen(std::unique_ptr<PrefsStore>& s) {
    s.reset();
    s = openOk(path);
  }
};

// Every read of one written value, with these defaults.
constexpr int kIntDefault = -7;
constexpr float kFloatDefault = 2.5f;
const std::string kStringDefault = "none";

struct TypedCase {
  const char* name;
  PrefsStore::Value written;
  int asInt;
  float asFloat;
  std::string asString;
};

// The defaults -7, 2.5 and "none" occur in no row as a written value, so a default can't pass for
// a stored one. The zero and empty rows show that such a value still counts as present, and "7"
// that digits in a string are not parsed into a number.
const TypedCase kTypedCases[] = {
    {"int", 42, 42, kFloatDefault, kStringDefault},
    {"int zero", 0, 0, kFloatDefault, kStringDefault},
    {"float", 1.25f, kIntDefault, 1.25f, kStringDefault},
    {"float zero", 0.0f, kIntDefault, 0.0f, kStringDefault},
    {"string of digits", std::string("7"), kIntDefault, kFloatDefault, "7"},
    {"empty string", std::string(), kIntDefault, kFloatDefault, ""},
};

// Expects c.written to be stored under "k" already. Just one of the three typed reads returns the
// stored value; the other two fall back to their defaults.
void expectReads(const PrefsStore& s, const TypedCase& c) {
  SCOPED_TRACE(c.name);
  EXPECT_TRUE(s.hasKey("k"));
  EXPECT_EQ(s.getInt("k", kIntDefault), c.asInt);
  EXPECT_EQ(s.getFloat("k", kFloatDefault), c.asFloat);
  EXPECT_EQ(s.getString("k", kStringDefault), c.asString);
  // Variant equality compares the held type before the value, so an int 0 would not pass for a
  // float 0.0f.
  EXPECT_EQ(s.get("k"), c.written);
}

TEST(PrefsStoreTyped, MissingKeyReadsAsTheDefault) {
  PrefsStore s;
  EXPECT_FALSE(s.hasKey("k"));
  EXPECT_EQ(s.getInt("k", kIntDefault), kIntDefault);
  EXPECT_EQ(s.getFloat("k", kFloatDefault), kFloatDefault);
  EXPECT_EQ(s.getString("k", kStringDefault), kStringDefault);
  EXPECT_EQ(s.getInt("k"), 0);
  EXPECT_EQ(s.getFloat("k"), 0.0f);
  EXPECT_EQ(s.getString("k"), "");
  // The untyped read is the one that tells a missing key from a stored zero or empty string.
  EXPECT_FALSE(s.get("k").has_value());
}

TEST(PrefsStoreTyped, AKeyOfAnotherTypeReadsAsTheDefault) {
  for (const TypedCase& c : kTypedCases) {
    PrefsStore s;
    write(s, "k", c.written);
    expectReads(s, c);
  }
}

// Six mismatched reads, three for each of two keys, may give only two lines. Each line names the
// stored value and the default that the caller got: 0 for "Level", 1 for "coins".
TEST(PrefsStoreTyped, AReadOfTheWrongTypeSaysOnceWhatTheStoreHolds) {
  PrefsStore s;
  s.setString("Level", "three");
  s.setFloat("coins", 12.5f);
  LogCapture cap;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(s.getInt("Level"), 0);
    EXPECT_EQ(s.getInt("coins", 1), 1);
  }
  // A read of the right type still works after the mismatches, and the line count below shows that
  // it logs nothing.
  EXPECT_EQ(s.getString("Level"), "three");
  ASSERT_EQ(cap.lines().size(), 2u);
  EXPECT_TRUE(cap.contains("prefs: \"Level\" holds the string \"three\", not an int; read as 0"));
  EXPECT_TRUE(cap.contains("prefs: \"coins\" holds the float 12.5, not an int; read as 1"));
}

TEST_F(PrefsStoreFile, TypesSurviveSaveAndReopen) {
  // All rows share one file, so from the second row on the write also replaces the value saved by
  // the row before.
  for (const TypedCase& c : kTypedCases) {
    auto s = openOk(path);
    write(*s, "k", c.written);
    ASSERT_TRUE(s->save());
    reopen(s);
    expectReads(*s, c);
  }
}

TEST_F(PrefsStoreFile, AWriteWithAnotherTypeReplacesTheType) {
  const PrefsStore::Value kinds[] = {5, 0.75f, std::string("Train 3")};
  for (const auto& first : kinds) {
    for (const auto& second : kinds) {
      // Skipping equal types leaves six ordered pairs out of nine, each type replaced by both
      // others.
      if (first.index() == second.index()) continue;
      SCOPED_TRACE(std::to_string(first.index()) + " then " + std::to_string(second.index()));
      auto s = openOk(path);
      write(*s, "SelectedCArs", first);
      ASSERT_TRUE(s->save());  // the first type is on disk before it is replaced
      write(*s, "SelectedCArs", second);
      EXPECT_EQ(s->get("SelectedCArs"), second);
      ASSERT_TRUE(s->save());
      reopen(s);
      EXPECT_EQ(s->get("SelectedCArs"), second);
    }
  }
}

TEST_F(PrefsStoreFile, NumbersRoundTripExactly) {
  const std::uint32_t floatBits[] = {
      bitsOf(0.1f), bitsOf(1.0f / 3.0f), bitsOf(-0.0f), bitsOf(std::numeric_limits<float>::denorm_min()),
      bitsOf(std::numeric_limits<float>::max()), bitsOf(std::numeric_limits<float>::lowest()),
      bitsOf(std::numeric_limits<float>::infinity()), bitsOf(-std::numeric_limits<float>::infinity()),
      0x7fc00001u /* a NaN with a payload */, 0xffffffffu /* all bits set: a NaN */};
  const int ints[] = {INT_MIN, INT_MAX, -1, 0, 500};
  {
    auto s = openOk(path);
    // The bit pattern is part of the key, so values that compare equal or not at all still get
    // keys of their own.
    for (std::uint32_t b : floatBits) s->setFloat("f" + std::to_string(b), fromBits(b));
    for (int i : ints) s->setInt("i" + std::to_string(i), i);
    ASSERT_TRUE(s->save());
  }
  auto s = openOk(path);
  for (std::uint32_t b : floatBits) {
    auto v = s->get("f" + std::to_string(b));
    // Checks the held type first, because std::get<float> throws on another alternative.
    ASSERT_TRUE(v && std::holds_alternative<float>(*v)) << b;
    EXPECT_EQ(bitsOf(std::get<float>(*v)), b);
  }
  // 12345 is not among the ints, so a lost key fails even where the stored value is 0.
  for (int i : ints) EXPECT_EQ(s->getInt("i" + std::to_string(i), 12345), i);
}

TEST_F(PrefsStoreFile, KeysAndValuesAreStoredLiterally) {
  // Each text serves as a key and inside a value. The length 10 keeps the characters after the
  // embedded nul, which would otherwise end the string at "nul". The literal before the last "e"
  // is split because a hex escape would swallow that letter as another digit.
  const std::string texts[] = {
      "'; DROP TABLE x; --",
      "'; DROP TABLE prefs; --",
      "Robert'); DELETE FROM prefs; --",
      "\"double\" and 'single' quotes",
      "?1 :key @v $x %s",
      "Zug \xF0\x9F\x9A\x86 Gr\xC3\xB6\xC3\x9F" "e",
      std::string("nul\0inside", 10),
      std::string(10000, 'x'),
      "",
  };
  {
    auto s = openOk(path);
    for (const std::string& t : texts) s->setString(t, "value " + t);
    s->setInt("sentinel", 1);
    ASSERT_TRUE(s->save());
  }
  auto s = openOk(path);
  for (const std::string& t : texts) EXPECT_EQ(s->getString(t, "missing"), "value " + t) << t.substr(0, 40);
  EXPECT_EQ(s->getInt("sentinel"), 1);
  // Nine texts, the empty one included, and the sentinel make ten entries, so no two keys were
  // merged.
  EXPECT_EQ(s->entries().size(), std::size(texts) + 1);
}

TEST_F(PrefsStoreFile, OnlySavedChangesPersist) {
  {
    auto s = openOk(path);
    s->setInt("coins", 100);
    s->setString("kept", "yes");
    s->setString("doomed", "soon gone");
    ASSERT_TRUE(s->save());
    EXPECT_FALSE(s->hasPendingChanges());
    // Pending only: the destructor does not save.
    s->setInt("coins", 600);
    s->setInt("fresh", 1);
    s->deleteKey("kept");
    EXPECT_TRUE(s->hasPendingChanges());
  }
  auto s = openOk(path);
  EXPECT_EQ(s->getInt("coins"), 100);
  EXPECT_FALSE(s->hasKey("fresh"));
  EXPECT_EQ(s->getString("kept"), "yes");
  // A deletion that is saved does persist: of the three saved keys, "coins" and "kept" remain.
  s->deleteKey("doomed");
  ASSERT_TRUE(s->save());
  reopen(s);
  EXPECT_FALSE(s->hasKey("doomed"));
  EXPECT_EQ(s->entries().size(), 2u);
}

TEST_F(PrefsStoreFile, DeleteAllIsOnDiskAtOnce) {
  {
    auto s = openOk(path);
    s->setInt("a", 1);
    s->setFloat("b", 2.0f);
    ASSERT_TRUE(s->save());
    s->setString("pending", "dropped too");
    // Removes the saved keys and the unsaved one together, and leaves nothing for a later save to
    // do.
    s->deleteAll();
    EXPECT_TRUE(s->entries().empty());
    EXPECT_FALSE(s->hasPendingChanges());
  }  // quit without a save
  auto s = openOk(path);
  EXPECT_TRUE(s->entries().empty());

  s->setInt("a", 1);
  ASSERT_TRUE(s->save());
  s->deleteAll();
  s->setInt("after", 3);  // a write after the deletion is kept by the next save
  ASSERT_TRUE(s->save());
  reopen(s);
  ASSERT_EQ(s->entries().size(), 1u);
  EXPECT_EQ(s->getInt("after"), 3);
}

// Another connection holding the write lock makes every write of the store fail.
class WriteBlocker {
 public:
  explicit WriteBlocker(const std::string& path) {
    sqlite3_open(path.c_str(), &db_);
    // BEGIN IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the first
    // write. If it fails, ok_ stays false, so tests assert ok() before relying on the lock.
    ok_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  ~WriteBlocker() { release(); }
  WriteBlocker(const WriteBlocker&) = delete;
  WriteBlocker& operator=(const WriteBlocker&) = delete;
  bool ok() const { return ok_; }
  // Can run twice: db_ is null after the first call, so the destructor then does nothing.
  void release() {
    if (!db_) return;
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
  }

 private:
  sqlite3* db_ = nullptr;
  bool ok_ = false;
};

TEST_F(PrefsStoreFile, AFailedSaveKeepsTheChangesPending) {
  auto s = openOk(path);
  s->setInt("kept", 1);
  ASSERT_TRUE(s->save());
  // Leaves one write and one deletion pending, so the retry has to carry both.
  s->setInt("coins", 500);
  s->deleteKey("kept");
  {
    WriteBlocker blocker(path);
    ASSERT_TRUE(blocker.ok());
    LogCapture cap;
    EXPECT_FALSE(s->save());
    EXPECT_EQ(cap.count("could not save " + path), 1);
    EXPECT_TRUE(s->hasPendingChanges());
  }
  // The blocker's scope has ended and its lock is gone, so the same pending changes now go through
  // without being made again.
  EXPECT_TRUE(s->save());
  reopen(s);
  EXPECT_EQ(s->getInt("coins"), 500);
  EXPECT_FALSE(s->hasKey("kept"));
}

TEST_F(PrefsStoreFile, AFailedDeleteAllIsRetriedByTheNextSave) {
  auto s = openOk(path);
  s->setInt("a", 1);
  ASSERT_TRUE(s->save());
  {
    WriteBlocker blocker(path);
    ASSERT_TRUE(blocker.ok());
    LogCapture cap;
    // The call's result isn't checked here; the failure shows in the log line and in the changes
    // that stay pending.
    s->deleteAll();
    EXPECT_EQ(cap.count("could not delete the keys of " + path), 1);
    EXPECT_TRUE(s->hasPendingChanges());
  }
  ASSERT_TRUE(s->save());
  reopen(s);
  EXPECT_TRUE(s->entries().empty());
}

TEST_F(PrefsStoreFile, StoredRowsThatFitNoTypeAreSkippedWithALogLine) {
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // The value column has no declared type, so SQLite keeps each value as inserted. Apart from
    // 'good', the rows hold an unknown type name, 2^40, which exceeds a 32-bit int, a negative
    // number for a float, text for an int and a blob for a string.
    const char* sql =
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL);"
        "INSERT INTO prefs VALUES('good', 'int', 5);"
        "INSERT INTO prefs VALUES('colour', 'colour', 1);"
        "INSERT INTO prefs VALUES('huge', 'int', 1099511627776);"
        "INSERT INTO prefs VALUES('negbits', 'float', -5);"
        "INSERT INTO prefs VALUES('textint', 'int', 'twelve');"
        "INSERT INTO prefs VALUES('blob', 'string', x'00ff');";
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }
  LogCapture cap;
  auto s = openOk(path);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->getInt("good"), 5);
  EXPECT_EQ(s->entries().size(), 1u);
  for (const char* key : {"colour", "huge", "negbits", "textint", "blob"})
    EXPECT_EQ(cap.count(std::string("skipped key \"") + key + "\""), 1) << key;
  // Bad rows cost only themselves: the good row is loaded and no line reports the file as moved.
  EXPECT_FALSE(cap.contains("moved it to"));
}

// A store built without a path has no file, yet save succeeds, clears the pending state and keeps
// the values.
TEST(PrefsStoreMemory, SaveClearsPendingChanges) {
  PrefsStore s;
  s.setInt("a", 1);
  EXPECT_TRUE(s.hasPendingChanges());
  EXPECT_TRUE(s.save());
  EXPECT_FALSE(s.hasPendingChanges());
  EXPECT_EQ(s.getInt("a"), 1);
  EXPECT_TRUE(s.path().empty());
}

}  // namespace

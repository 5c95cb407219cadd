/*
 * Keeps preferences in a map in memory and mirrors them to one SQLite table. open() takes the
 * lock, then Db::load() judges the file, checks its table and fills values_; an unusable file is
 * moved aside and load() runs once more on a fresh one. After that the getters read only values_.
 * Setters change values_ and mark the key in dirty_, and save() turns those marks into upserts and
 * deletes inside one transaction. The marks are dropped only after the commit, so a failed save
 * can be repeated.
 */
#include "engine/prefs/PrefsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The value column has no declared type, so SQLite keeps the integer or text exactly as bound;
// readValue() tests that storage class.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL)";
// Type and value are replaced together, so a row never pairs an old type with a new value. save()
// and bindValue() bind by these numbers: 1 key, 2 type, 3 value.
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kRemove = "DELETE FROM prefs WHERE key = ?1";

// Frees a statement on every way out of a function.
struct Statement {
  // Null until a prepare succeeds; finalizing null does nothing, so an early return needs no
  // special case.
  sqlite3_stmt* s = nullptr;
  Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { sqlite3_finalize(s); }
};

// What an attempt to use the file found.
struct Outcome {
  // Failed means the file may be good but could not be used now, for example because of a lock or
  // an I/O error; open() then leaves it in place.
  enum Kind { Ok, Unusable, Failed } kind = Ok;  // Unusable: move it aside and start afresh
  std::string reason;
};

bool isUnusableCode(int rc) {
  // The low byte is the primary code and the higher bits only refine it: 526 (the path is a
  // directory) & 0xff gives 14, SQLITE_CANTOPEN.
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY:
      return true;
    default:
      return false;
  }
}

// Call this straight after the failing call, since the connection keeps only its latest message.
// The text is copied, so it outlives closeDb(). Without a connection the code's general text is
// used.
Outcome fromCode(sqlite3* conn, int rc) {
  std::string msg = conn ? sqlite3_errmsg(conn) : sqlite3_errstr(rc);
  return {isUnusableCode(rc) ? Outcome::Unusable : Outcome::Failed, msg};
}

std::string timeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// lstat() looks at a symbolic link itself, so a dangling link also counts as a taken name.
bool exists(const std::string& p) {
  struct stat st;
  return ::lstat(p.c_str(), &st) == 0;
}

// A name next to the file that nothing holds yet: an older copy is never overwritten.
std::string asideName(const std::string& path) {
  std::string base = path + ".corrupt-" + timeStamp();
  std::string name = base;
  // The journal names are tested too, because rename() silently replaces an existing target.
  // Within one second the names run base, base-2, base-3.
  for (int n = 2; exists(name) || exists(name + "-wal") || exists(name + "-shm"); ++n)
    name = base + "-" + std::to_string(n);
  return name;
}

// Moves the file and its journal files aside; returns the new name, or empty on failure.
std::string moveAside(const std::string& path, std::string& error) {
  std::string aside = asideName(path);
  if (std::rename(path.c_str(), aside.c_str()) != 0) {
    error = "cannot move " + path + " aside: " + std::strerror(errno);
    return {};
  }
  // A journal left next to a fresh file would be replayed into it.
  for (const char* suffix : {"-wal", "-shm"}) {
    std::string from = path + suffix;
    // A missing journal is normal and is passed over; one that exists but cannot be moved fails
    // the whole operation, so no fresh store is opened beside it.
    if (exists(from) && std::rename(from.c_str(), (aside + suffix).c_str()) != 0) {
      error = "cannot move " + from + " aside: " + std::strerror(errno);
      return {};
    }
  }
  return aside;
}

// Returns the first column of the first row as text. No row and a NULL both give an empty string
// with rc SQLITE_OK, so callers must look at rc to tell an error from an empty answer.
std::string firstText(sqlite3* conn, const char* sql, int& rc) {
  Statement st;
  rc = sqlite3_prepare_v2(conn, sql, -1, &st.s, nullptr);
  if (rc != SQLITE_OK) return {};
  rc = sqlite3_step(st.s);
  if (rc == SQLITE_ROW) {
    const unsigned char* t = sqlite3_column_text(st.s, 0);
    rc = SQLITE_OK;
    // The text belongs to the statement; the returned string copies it before st is finalized.
    return t ? reinterpret_cast<const char*>(t) : "";
  }
  if (rc == SQLITE_DONE) rc = SQLITE_OK;
  return {};
}

// The table must be exactly ours: key (the primary key), type, value.
Outcome checkLayout(sqlite3* conn, bool& empty) {
  Statement st;
  // A missing table gives no rows here, not an error. ORDER BY cid yields the columns in declared
  // order, which the comparison below depends on.
  int rc = sqlite3_prepare_v2(conn, "SELECT name, pk FROM pragma_table_info('prefs') ORDER BY cid", -1,
                              &st.s, nullptr);
  if (rc != SQLITE_OK) return fromCode(conn, rc);
  std::vector<std::string> columns;
  bool keyIsPrimary = false;
  while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
    columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0)));
    // pk is the column's position in the primary key, counted from 1, and 0 for a column outside
    // it.
    if (columns.back() == "key" && sqlite3_column_int(st.s, 1) == 1) keyIsPrimary = true;
  }
  if (rc != SQLITE_DONE) return fromCode(conn, rc);
  if (columns.empty()) {
    std::string tables = firstText(conn, "SELECT count(*) FROM sqlite_schema", rc);
    if (rc != SQLITE_OK) return fromCode(conn, rc);
    // A schema with no entries is a new database, and load() then creates the table. With any
    // other table in it the file belongs to something else and must not be written.
    if (tables != "0") return {Outcome::Unusable, "it is a database without a preferences table"};
    empty = true;
    return {};
  }
  if (columns != std::vector<std::string>{"key", "type", "value"} || !keyIsPrimary)
    return {Outcome::Unusable, "its preferences table has another layout"};
  return {};
}

// One stored row as a value; false when the row does not fit its type.
bool readValue(sqlite3_stmt* row, const std::string& type, PrefsStore::Value& out) {
  // The storage class is read before any column text or number is fetched, as a conversion could
  // change the answer. Both it and the type word must fit, or out stays untouched.
  int kind = sqlite3_column_type(row, 2);
  if (type == "int" && kind == SQLITE_INTEGER) {
    sqlite3_int64 v = sqlite3_column_int64(row, 2);
    // Checked before the cast: a stored 3000000000 is refused, not wrapped to a negative int.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(v);
    return true;
  }
  if (type == "float" && kind == SQLITE_INTEGER) {
    sqlite3_int64 bits = sqlite3_column_int64(row, 2);
    // A float's pattern fills exactly the unsigned 32-bit range. 1065353216 is 0x3F800000 and
    // comes back as 1.0f, while -1 is refused.
    if (bits < 0 || bits > 0xffffffffLL) return false;
    auto pattern = static_cast<std::uint32_t>(bits);
    float f;
    // Copies the bits; a cast would turn the pattern's number itself into a float.
    std::memcpy(&f, &pattern, sizeof f);
    out = f;
    return true;
  }
  if (type == "string" && kind == SQLITE_TEXT) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
    // The byte count is used because a string may contain zero bytes. It is asked for after the
    // text, so it describes the UTF-8 form.
    out = std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(row, 2)));
    return true;
  }
  return false;
}

Outcome readAll(sqlite3* conn, const std::string& path, std::map<std::string, PrefsStore::Value>& values) {
  Statement st;
  int rc = sqlite3_prepare_v2(conn, "SELECT key, type, value FROM prefs", -1, &st.s, nullptr);
  if (rc != SQLITE_OK) return fromCode(conn, rc);
  while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
    const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0));
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 1));
    std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(st.s, 0)));
    std::string type = t ? t : "";
    PrefsStore::Value v;
    // A row that does not fit is left out of values but stays in the file until its key is written
    // or deleted, or everything is cleared.
    if (readValue(st.s, type, v))
      values[key] = std::move(v);
    else
      Log::warn("prefs: skipped key \"" + key + "\" in " + path + ": its stored value is not a valid " +
                (type.empty() ? std::string("value") : type));
  }
  // An error midway leaves values partly filled; open() clears it before going on.
  if (rc != SQLITE_DONE) return fromCode(conn, rc);
  return {};
}

}  // namespace

// Owns the connection, the two statements that save() reuses and the lock. The lock outlasts the
// connection, so no other instance gets in while the database is still closing.
struct PrefsStore::Db {
  sqlite3* conn = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  int lockFd = -1;

  Db() = default;
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;
  ~Db() {
    closeDb();
    if (lockFd >= 0) ::close(lockFd);  // releases the lock
  }
  // Keeps the lock, so open() can move the file and call load() again on the same Db. Resetting
  // the pointers lets the destructor call this a second time without harm.
  void closeDb() {
    sqlite3_finalize(upsert);
    sqlite3_finalize(remove);
    sqlite3_close_v2(conn);
    upsert = remove = nullptr;
    conn = nullptr;
  }
  bool exec(const char* sql) { return sqlite3_exec(conn, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
  std::string error() const { return conn ? sqlite3_errmsg(conn) : "not open"; }

  Outcome load(const std::string& path, std::map<std::string, Value>& values);
};

namespace {

// Judged before SQLite opens the file: SQLite would truncate the journal files of a file it
// cannot read when it closes it, and they are part of what is moved aside.
Outcome checkHeader(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return {};  // a new file
  // Tested before open(), which could block on a named pipe.
  if (!S_ISREG(st.st_mode)) return {Outcome::Unusable, "it is not a regular file"};
  if (st.st_size == 0) {
    // A store whose saves still sit in its write-ahead journal is kept; an empty file without
    // one holds nothing and is replaced like any other unusable store, with its line in the log.
    struct stat wal;
    // In WAL mode committed rows can still sit in the journal, so a main file of 0 bytes alone
    // does not prove the store empty.
    if (::stat((path + "-wal").c_str(), &wal) == 0 && wal.st_size > 0) return {};
    return {Outcome::Unusable, "it is empty (0 bytes)"};
  }
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {Outcome::Unusable, std::string("it cannot be read: ") + std::strerror(errno)};
  static const char kMagic[16] = "SQLite format 3";  // with its closing zero
  char head[16] = {};
  ssize_t n = ::read(fd, head, sizeof head);
  // Saved at once because close() may overwrite errno.
  int readErrno = errno;
  ::close(fd);
  if (n < 0) return {Outcome::Unusable, std::string("it cannot be read: ") + std::strerror(readErrno)};
  // A file shorter than 16 bytes gives a smaller n and is refused as well.
  if (n != 16 || std::memcmp(head, kMagic, 16) != 0) return {Outcome::Unusable, "it is not a database"};
  return {};
}

}  // namespace

// The order matters: checks that only read come first, then the journal mode and the table, then
// the rows. On a result other than Ok the connection may still be open, and the caller must close
// it.
Outcome PrefsStore::Db::load(const std::string& path, std::map<std::string, Value>& values) {
  Outcome header = checkHeader(path);
  if (header.kind != Outcome::Ok) return header;
  int rc = sqlite3_open_v2(path.c_str(), &conn, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return fromCode(conn, rc);
  // SQLite quietly falls back to read-only access when the file is write protected, so a
  // successful open does not prove that saves can work.
  if (sqlite3_db_readonly(conn, "main") == 1) return {Outcome::Unusable, "it cannot be written"};
  // Only reads until the file is known to be ours: a file moved aside is left as it was.
  std::string check = firstText(conn, "PRAGMA quick_check", rc);
  if (rc != SQLITE_OK) return fromCode(conn, rc);
  // The check lists one problem per row; the first is enough for the reason in the log.
  if (check != "ok") return {Outcome::Unusable, "it is damaged: " + check};
  bool empty = false;
  Outcome layout = checkLayout(conn, empty);
  if (layout.kind != Outcome::Ok) return layout;
  std::string mode = firstText(conn, "PRAGMA journal_mode=WAL", rc);
  if (rc != SQLITE_OK) return fromCode(conn, rc);
  if (mode != "wal") Log::warn("prefs: " + path + " runs without a write-ahead journal (" + mode + ")");
  // This setting belongs to the connection, not the file, so each open must repeat it.
  if (!exec("PRAGMA synchronous=FULL")) return fromCode(conn, sqlite3_errcode(conn));
  if (empty && !exec(kCreateTable)) return fromCode(conn, sqlite3_errcode(conn));
  Outcome read = readAll(conn, path, values);
  if (read.kind != Outcome::Ok) return read;
  // Prepared last, since preparing fails while the table does not exist. The persistent flag tells
  // SQLite that the statements will be kept for long.
  rc = sqlite3_prepare_v3(conn, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_prepare_v3(conn, kRemove, -1, SQLITE_PREPARE_PERSISTENT, &remove, nullptr);
  if (rc != SQLITE_OK) return fromCode(conn, rc);
  return {};
}

PrefsStore::PrefsStore() = default;
PrefsStore::~PrefsStore() = default;  // never saves: see the header

std::unique_ptr<PrefsStore> PrefsStore::open(const std::string& path, std::string& error) {
  std::error_code ec;
  fs::path folder = fs::path(path).parent_path();
  // A bare file name has an empty parent path and needs no folder.
  if (!folder.empty() && !fs::is_directory(folder, ec)) {
    fs::create_directories(folder, ec);
    if (ec) {
      error = "cannot create the folder " + folder.string() + " for the preferences: " + ec.message();
      return nullptr;
    }
  }

  auto store = std::make_unique<PrefsStore>();
  store->path_ = path;
  store->db_ = std::make_unique<Db>();
  Db& db = *store->db_;

  std::string lockPath = path + ".lock";
  // The lock has its own file because the database may be renamed away while the lock is held. It
  // is taken before the database is touched, so a store in use elsewhere is never moved aside.
  db.lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (db.lockFd < 0) {
    error = "cannot open the lock file " + lockPath + ": " + std::strerror(errno);
    return nullptr;
  }
  // LOCK_NB makes a held lock fail at once instead of waiting. Returning null destroys store,
  // which closes the descriptor.
  if (::flock(db.lockFd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK)
      error = "the preferences file " + path + " is in use by another running Next Stop";
    else
      error = "cannot lock " + lockPath + ": " + std::strerror(errno);
    return nullptr;
  }

  Outcome first = db.load(path, store->values_);
  if (first.kind == Outcome::Ok) return store;
  // The connection must be gone before the rename, or it would go on working with the moved file
  // and its journals.
  db.closeDb();
  store->values_.clear();
  // If nothing exists at the path there is nothing to move, and a second try would meet the same
  // obstacle.
  if (first.kind == Outcome::Failed || !exists(path)) {
    error = "cannot open the preferences file " + path + ": " + first.reason;
    return nullptr;
  }
  std::string aside = moveAside(path, error);
  if (aside.empty()) return nullptr;
  Log::warn("prefs: the preferences file " + path + " could not be used (" + first.reason + "); moved it to " +
            aside + " and started a fresh store");
  // Tried once only: if even a new file fails, the cause is not its contents.
  Outcome fresh = db.load(path, store->values_);
  if (fresh.kind != Outcome::Ok) {
    error = "cannot create the preferences file " + path + ": " + fresh.reason;
    return nullptr;
  }
  return store;
}

namespace {

// These words are stored in the type column and compared in readValue(); changing one makes rows
// already saved unreadable.
const char* typeName(const PrefsStore::Value& v) {
  if (std::holds_alternative<int>(v)) return "int";
  if (std::holds_alternative<float>(v)) return "float";
  return "string";
}

std::string shown(const PrefsStore::Value& v) {
  if (const int* i = std::get_if<int>(&v)) return std::to_string(*i);
  if (const float* f = std::get_if<float>(&v)) return formatGeneral(*f);
  std::string s = std::get<std::string>(v);
  // Keeps log lines short: 45 bytes become the first 40 and three dots.
  if (s.size() > 40) s = s.substr(0, 40) + "...";
  return "\"" + s + "\"";
}

}  // namespace

// Types are not converted: an int 3 read as a float gives the fallback. T and wanted must name the
// same type, as wanted serves the log and the once-only key.
template <class T>
T PrefsStore::read(const std::string& key, const T& fallback, const char* wanted) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* v = std::get_if<T>(&it->second)) return *v;
  // Once per key and type asked for: a reader may ask every frame.
  if (misread_.insert(key + '\n' + wanted).second) {
    Value f = fallback;
    Log::warn("prefs: \"" + key + "\" holds the " + typeName(it->second) + " " + shown(it->second) + ", not " +
              (wanted[0] == 'i' ? "an " : "a ") + wanted + "; read as " + shown(f));
  }
  return fallback;
}

int PrefsStore::getInt(const std::string& key, int fallback) const { return read<int>(key, fallback, "int"); }
float PrefsStore::getFloat(const std::string& key, float fallback) const {
  return read<float>(key, fallback, "float");
}
std::string PrefsStore::getString(const std::string& key, const std::string& fallback) const {
  return read<std::string>(key, fallback, "string");
}
bool PrefsStore::hasKey(const std::string& key) const { return values_.count(key) > 0; }
std::optional<PrefsStore::Value> PrefsStore::get(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

// A key marked true in dirty_ must exist in values_, as save() fetches the value there. Several
// writes before a save leave one mark, and only the last value reaches the file.
void PrefsStore::set(const std::string& key, Value v) {
  values_[key] = std::move(v);
  dirty_[key] = true;
}
void PrefsStore::setInt(const std::string& key, int v) { set(key, v); }
void PrefsStore::setFloat(const std::string& key, float v) { set(key, v); }
void PrefsStore::setString(const std::string& key, const std::string& v) { set(key, v); }
void PrefsStore::deleteKey(const std::string& key) {
  values_.erase(key);
  // Marked even when the key was absent; deleting a row that does not exist still succeeds.
  dirty_[key] = false;
}

void PrefsStore::deleteAll() {
  values_.clear();
  dirty_.clear();
  // Memory is emptied even if the file could not be; the flag then carries the deletion over to
  // save(). Dropping the marks keeps earlier writes from coming back.
  clearAll_ = !writeClearAll();
}

bool PrefsStore::writeClearAll() {
  if (!db_) return true;
  if (db_->exec("BEGIN IMMEDIATE") && db_->exec("DELETE FROM prefs") && db_->exec("COMMIT")) return true;
  Log::warn("prefs: could not delete the keys of " + path_ + " (" + db_->error() + "); retrying at the next save");
  // Ends a transaction left open by a failed DELETE or COMMIT, which would make the next BEGIN
  // fail. If BEGIN itself failed this does nothing, and its result is ignored.
  db_->exec("ROLLBACK");
  return false;
}

namespace {

int bindValue(sqlite3_stmt* st, const PrefsStore::Value& v) {
  if (const int* i = std::get_if<int>(&v)) return sqlite3_bind_int(st, 3, *i);
  if (const float* f = std::get_if<float>(&v)) {
    std::uint32_t bits;
    std::memcpy(&bits, f, sizeof bits);
    // Going through the unsigned type keeps the number non-negative: -0.0f has the pattern
    // 0x80000000 and is stored as 2147483648, which readValue() accepts.
    return sqlite3_bind_int64(st, 3, static_cast<sqlite3_int64>(bits));
  }
  const std::string& s = std::get<std::string>(v);
  // SQLITE_STATIC means SQLite makes no copy, so the string must stay unchanged until the step is
  // done; save() passes the one held in values_.
  return sqlite3_bind_text(st, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
}

// Runs one bound statement and makes it ready for the next use.
bool runOnce(sqlite3_stmt* st) {
  int rc = sqlite3_step(st);
  sqlite3_reset(st);
  // Drops the pointers to the caller's strings, which a later change to the maps could invalidate.
  sqlite3_clear_bindings(st);
  return rc == SQLITE_DONE;
}

}  // namespace

bool PrefsStore::save() {
  if (!hasPendingChanges()) return true;
  if (!db_) {
    dirty_.clear();
    clearAll_ = false;
    return true;
  }
  Db& db = *db_;
  // IMMEDIATE takes the write lock now, so a competing writer shows up here and not halfway
  // through the changes.
  bool ok = db.exec("BEGIN IMMEDIATE");
  // Runs before the single keys: after a failed deleteAll() and then setInt("a", 1), the table
  // ends with just a = 1.
  if (ok && clearAll_) ok = db.exec("DELETE FROM prefs");
  for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
    const std::string& key = it->first;
    sqlite3_stmt* st = it->second ? db.upsert : db.remove;
    ok = sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC) == SQLITE_OK;
    if (ok && it->second) {
      const Value& v = values_.at(key);
      ok = sqlite3_bind_text(st, 2, typeName(v), -1, SQLITE_STATIC) == SQLITE_OK && bindValue(st, v) == SQLITE_OK;
    }
    ok = ok && runOnce(st);
    if (!ok) sqlite3_reset(st);
  }
  if (ok) ok = db.exec("COMMIT");
  if (!ok) {
    // Read before ROLLBACK, which would replace the message.
    std::string why = db.error();
    db.exec("ROLLBACK");
    Log::warn("prefs: could not save " + path_ + " (" + why + "); " + std::to_string(dirty_.size()) +
              " changes stay pending");
    return false;
  }
  // Reached only after COMMIT, so a mark is never lost for a change that is not on disk.
  dirty_.clear();
  clearAll_ = false;
  return true;
}

// An empty XDG_DATA_HOME counts as unset. Without HOME the path becomes relative,
// ./.local/share/nextstop/prefs.db.
std::string PrefsStore::defaultPath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  std::string base = xdg && *xdg ? xdg : std::string(home ? home : ".") + "/.local/share";
  return base + "/nextstop/prefs.db";
}

}  // namespace engine

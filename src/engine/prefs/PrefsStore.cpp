/*
 * Keeps typed preferences in memory and writes them to an SQLite file in transactions. open()
 * judges the path, takes a lock, then loads the rows into values_; a damaged file is salvaged,
 * moved aside and replaced before its rows go back in. The getters read memory only. Setters
 * change values_ and mark the key in dirty_, where true means write and false means delete; save()
 * or the outermost commitAction() turns the marks into one transaction, then refreshes the
 * last-good copy. During an action undo_ holds what each touched key was, so a failed commit can
 * be taken back.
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

// The type column is needed because a float is stored as an integer holding its bits: 1065353216
// is the float 1.0 under type "float" and that plain number under "int". The value column has no
// declared type, so SQLite converts nothing on the way in.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL)";
// An existing key is updated in place and keeps its rowid, which salvageRows() walks by.
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kRemove = "DELETE FROM prefs WHERE key = ?1";

// Frees a statement on every way out of a function.
struct Statement {
  sqlite3_stmt* s = nullptr;
  Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { sqlite3_finalize(s); }
};

// What an attempt to use the file found.
struct Outcome {
  // Unusable: damaged, salvaged and moved aside. Refused: not a store of ours, left alone.
  enum Kind { Ok, Unusable, Refused, Failed } kind = Ok;
  std::string reason;
};

// Extended result codes carry the primary code in their low byte: 267 (SQLITE_CORRUPT_VTAB) & 0xff
// is 11, SQLITE_CORRUPT.
bool isUnusableCode(int rc) {
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return true;
    default:
      return false;
  }
}

// Call it only after a failure, since even SQLITE_OK would come back as Failed, and before the
// next call on the connection, which replaces the error text.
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

// lstat, so that a symlink to nothing also counts as a taken name; a rename would replace it.
bool exists(const std::string& p) {
  struct stat st;
  return ::lstat(p.c_str(), &st) == 0;
}

// A name next to the file that nothing holds yet: an older copy is never overwritten.
std::string asideName(const std::string& path) {
  std::string base = path + ".corrupt-" + timeStamp();
  std::string name = base;
  // The journal names must be free as well, because moveAside() gives them the same base. A second
  // move within one second gets the ending "-2".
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
    if (exists(from) && std::rename(from.c_str(), (aside + suffix).c_str()) != 0) {
      error = "cannot move " + from + " aside: " + std::strerror(errno);
      return {};
    }
  }
  return aside;
}

// First column of the first row as text. No row, or a null column, gives an empty string with rc
// set to SQLITE_OK, so callers must look at rc to tell a failure from an empty answer.
std::string firstText(sqlite3* conn, const char* sql, int& rc) {
  Statement st;
  rc = sqlite3_prepare_v2(conn, sql, -1, &st.s, nullptr);
  if (rc != SQLITE_OK) return {};
  rc = sqlite3_step(st.s);
  if (rc == SQLITE_ROW) {
    const unsigned char* t = sqlite3_column_text(st.s, 0);
    rc = SQLITE_OK;
    return t ? reinterpret_cast<const char*>(t) : "";
  }
  if (rc == SQLITE_DONE) rc = SQLITE_OK;
  return {};
}

// The table must be exactly ours: key (the primary key), type, value.
Outcome checkLayout(sqlite3* conn, bool& empty) {
  Statement st;
  // pk is the column's place in the primary key counted from 1, and 0 for a column outside it. A
  // table that does not exist gives no rows rather than an error, which is why an empty column
  // list means "no table" below.
  int rc = sqlite3_prepare_v2(conn, "SELECT name, pk FROM pragma_table_info('prefs') ORDER BY cid", -1,
                              &st.s, nullptr);
  if (rc != SQLITE_OK) return fromCode(conn, rc);
  std::vector<std::string> columns;
  bool keyIsPrimary = false;
  while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
    columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0)));
    if (columns.back() == "key" && sqlite3_column_int(st.s, 1) == 1) keyIsPrimary = true;
  }
  if (rc != SQLITE_DONE) return fromCode(conn, rc);
  if (columns.empty()) {
    // A database with nothing in it may become a store, so load() is told to create the table; one
    // that holds other tables belongs to something else and is refused.
    std::string tables = firstText(conn, "SELECT count(*) FROM sqlite_schema", rc);
    if (rc != SQLITE_OK) return fromCode(conn, rc);
    if (tables != "0") return {Outcome::Refused, "it is a database without a preferences table"};
    empty = true;
    return {};
  }
  if (columns != std::vector<std::string>{"key", "type", "value"} || !keyIsPrimary)
    return {Outcome::Refused, "its preferences table has another layout"};
  return {};
}

// One stored row as a value; false when the row does not fit its type.
bool readValue(sqlite3_stmt* row, const std::string& type, PrefsStore::Value& out) {
  // The value must be the third column of the caller's query. Its storage class is asked first,
  // because fetching a column may convert it and the class is then no longer defined.
  int kind = sqlite3_column_type(row, 2);
  if (type == "int" && kind == SQLITE_INTEGER) {
    sqlite3_int64 v = sqlite3_column_int64(row, 2);
    // 2147483648 is reported as a bad row instead of wrapping to a negative int.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(v);
    return true;
  }
  if (type == "float" && kind == SQLITE_INTEGER) {
    sqlite3_int64 bits = sqlite3_column_int64(row, 2);
    // bindValue() stores the 32 bits as an unsigned number, so a valid pattern lies between 0 and
    // 4294967295. The bits bring back the exact float, without rounding through text or double.
    if (bits < 0 || bits > 0xffffffffLL) return false;
    auto pattern = static_cast<std::uint32_t>(bits);
    float f;
    std::memcpy(&f, &pattern, sizeof f);
    out = f;
    return true;
  }
  if (type == "string" && kind == SQLITE_TEXT) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
    // The length comes from SQLite and not from the closing zero, so a string with zero bytes
    // inside is read whole.
    out = std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(row, 2)));
    return true;
  }
  return false;
}

// Adds to values without clearing it, and a failure halfway leaves the rows read so far: the
// caller has to clear them. A row that does not fit its type is skipped with a warning and does
// not fail the load.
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
    if (readValue(st.s, type, v))
      values[key] = std::move(v);
    else
      Log::warn("prefs: skipped key \"" + key + "\" in " + path + ": its stored value is not a valid " +
                (type.empty() ? std::string("value") : type));
  }
  if (rc != SQLITE_DONE) return fromCode(conn, rc);
  return {};
}

}  // namespace

// The connection and the lock have separate lifetimes: closeDb() leaves lockFd alone, so open()
// can move a damaged file away and load its replacement without letting another instance in
// between.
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
  // The pointers are reset so that the destructor can run this again after an explicit call;
  // SQLite accepts null in all three calls.
  void closeDb() {
    sqlite3_finalize(upsert);
    sqlite3_finalize(remove);
    sqlite3_close_v2(conn);
    upsert = remove = nullptr;
    conn = nullptr;
  }
  bool exec(const char* sql) { return sqlite3_exec(conn, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
  std::string error() const { return conn ? sqlite3_errmsg(conn) : "not open"; }

  Outcome load(const std::string& path, bool readOnly, std::map<std::string, Value>& values);
};

namespace {

// What the path holds, judged before SQLite opens it: SQLite would create, truncate or
// rewrite files that are not ours.
enum class PathKind { Missing, Empty, Database };

// When refused is set, kind says nothing about the path and must not be used.
struct Judged {
  PathKind kind = PathKind::Missing;
  std::string refused;  // not empty: not a store, left alone
};

Judged judgePath(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) {
      struct stat link;
      // stat follows links and lstat does not, so this tells a dangling link from a free name.
      // Taken as free, the link would be replaced by the rename in createStore().
      if (::lstat(path.c_str(), &link) == 0) return {PathKind::Missing, "it is a symlink to nothing"};
      return {};
    }
    if (errno == ELOOP) return {PathKind::Missing, "it is a symlink loop"};
    return {PathKind::Missing, std::string("it cannot be examined: ") + std::strerror(errno)};
  }
  if (S_ISDIR(st.st_mode)) return {PathKind::Missing, "it is a folder"};
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return {PathKind::Missing, "it is a device"};
  if (!S_ISREG(st.st_mode)) return {PathKind::Missing, "it is not a regular file"};
  // Opened only once the path is known to be a regular file: opening a named pipe for reading
  // could block until a writer comes.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {PathKind::Missing, std::string("it cannot be read: ") + std::strerror(errno)};
  static const char kMagic[16] = "SQLite format 3";  // with its closing zero
  char head[16] = {};
  ssize_t n = ::read(fd, head, sizeof head);
  // Kept now because close() may change errno.
  int readErrno = errno;
  ::close(fd);
  if (n < 0) return {PathKind::Missing, std::string("it cannot be read: ") + std::strerror(readErrno)};
  // Must come before the header test, which a file of 0 bytes would fail: an empty file can be
  // replaced, while one of 5 bytes is refused as somebody else's.
  if (st.st_size == 0) return {PathKind::Empty, {}};
  if (n != 16 || std::memcmp(head, kMagic, 16) != 0) return {PathKind::Missing, "it is not an SQLite database"};
  return {PathKind::Database, {}};
}

// Every row that still reads from a damaged table, looked up by rowid so that one bad page
// costs only its own rows.
struct Salvage {
  std::map<std::string, PrefsStore::Value> rows;
  int lost = 0;          // rowids that could not be read, and rows whose value fits no type
  bool endLost = false;  // the scan gave up: the end of the table could not be read
};

// Asks for the first row at or after next, one row per step, so deleted rowids cost nothing: after
// row 9 with 10 to 14 deleted, the query for 10 returns 15 and none is counted as lost. When a
// step fails, next moves on by one to get past the bad page.
Salvage salvageRows(sqlite3* conn) {
  Salvage out;
  Statement st;
  if (sqlite3_prepare_v2(conn, "SELECT key, type, value, rowid FROM prefs WHERE rowid >= ?1 ORDER BY rowid LIMIT 1",
                         -1, &st.s, nullptr) != SQLITE_OK) {
    out.endLost = true;
    return out;
  }
  constexpr int kMaxUnreadable = 1 << 16;  // rowids in a row that fail before the scan gives up
  sqlite3_int64 next = 1;                  // this store's rowids start at 1
  int failedRun = 0;
  for (;;) {
    sqlite3_reset(st.s);
    sqlite3_bind_int64(st.s, 1, next);
    int rc = sqlite3_step(st.s);
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) {
      // Gives up on failure 65537 in a row, since each failure advances a single rowid and a
      // broken end of the table could otherwise go on almost without limit.
      if (++failedRun > kMaxUnreadable || next == std::numeric_limits<sqlite3_int64>::max()) {
        out.endLost = true;
        break;
      }
      ++next;
      continue;
    }
    // Failures count as lost once a later row reads. With 7, 8 and 9 unreadable and 10 read,
    // failedRun is 3 here and lost grows by 3.
    out.lost += failedRun;
    failedRun = 0;
    const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0));
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 1));
    PrefsStore::Value v;
    if (k && t && readValue(st.s, t, v))
      out.rows[std::string(k, static_cast<size_t>(sqlite3_column_bytes(st.s, 0)))] = std::move(v);
    else
      ++out.lost;
    const sqlite3_int64 rowid = sqlite3_column_int64(st.s, 3);
    // Adding 1 to the largest rowid would overflow, and no row can follow it.
    if (rowid == std::numeric_limits<sqlite3_int64>::max()) break;
    next = rowid + 1;
  }
  return out;
}

}  // namespace

// Opens the file, checks it, and only then sets it up for writing and reads the rows. On failure
// the connection may stay open, which open() uses to salvage rows, and values may be partly
// filled.
Outcome PrefsStore::Db::load(const std::string& path, bool readOnly, std::map<std::string, Value>& values) {
  const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
  // Neither set of flags includes SQLITE_OPEN_CREATE, so a file that vanished since it was judged
  // gives an error and not a new, empty database.
  int rc = sqlite3_open_v2(path.c_str(), &conn, flags, nullptr);
  if (rc == SQLITE_OK && readOnly) {
    // A read-only folder may not hold the journal's index: then the file is read as it is.
    int probe = SQLITE_OK;
    // Opening does not read the file yet, so a first query is needed to bring out such a failure.
    firstText(conn, "SELECT count(*) FROM sqlite_schema", probe);
    if (probe != SQLITE_OK) rc = probe;
  }
  if (rc != SQLITE_OK && readOnly) {
    // A failed open can still leave a handle, which has to be closed before conn is used again.
    // The immutable flag tells SQLite that the file will not change, so it reads without locks.
    sqlite3_close_v2(conn);
    conn = nullptr;
    rc = sqlite3_open_v2(("file:" + path + "?immutable=1").c_str(), &conn, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                         nullptr);
  }
  if (rc != SQLITE_OK) return fromCode(conn, rc);
  // Until the file is known to be sound nothing is written to it, not even the journal's
  // checkpoint on close: a file moved aside stays as it was.
  sqlite3_db_config(conn, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // A sound file answers with the single row "ok"; otherwise the first row describes a problem and
  // becomes the reason in the log.
  std::string check = firstText(conn, "PRAGMA quick_check", rc);
  if (rc != SQLITE_OK) return fromCode(conn, rc);
  if (check != "ok") return {Outcome::Unusable, "it is damaged: " + check};
  bool empty = false;
  // Checked before the first write below, so that a database of another program is refused
  // unchanged.
  Outcome layout = checkLayout(conn, empty);
  if (layout.kind != Outcome::Ok) return layout;
  if (empty && readOnly) return {Outcome::Failed, "it holds no preferences table"};
  if (!readOnly) {
    std::string mode = firstText(conn, "PRAGMA journal_mode=WAL", rc);
    if (rc != SQLITE_OK) return fromCode(conn, rc);
    if (mode != "wal") Log::warn("prefs: " + path + " runs without a write-ahead journal (" + mode + ")");
    // With FULL the journal is synced at each commit, so a save that reported success survives a
    // power cut. The setting belongs to the connection and is not kept in the file, so each load
    // sets it.
    if (!exec("PRAGMA synchronous=FULL")) return fromCode(conn, sqlite3_errcode(conn));
    if (empty && !exec(kCreateTable)) return fromCode(conn, sqlite3_errcode(conn));
  }
  Outcome read = readAll(conn, path, values);
  if (read.kind != Outcome::Ok) return read;
  // The whole table has been read, so closing may fold the journal into the file again.
  sqlite3_db_config(conn, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  if (readOnly) return {};
  rc = sqlite3_prepare_v3(conn, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_prepare_v3(conn, kRemove, -1, SQLITE_PREPARE_PERSISTENT, &remove, nullptr);
  if (rc != SQLITE_OK) return fromCode(conn, rc);
  return {};
}

PrefsStore::PrefsStore() = default;
PrefsStore::~PrefsStore() = default;  // never saves: see the header

namespace {

bool syncPath(const std::string& p, int flags) {
  int fd = ::open(p.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

// A bare name such as "prefs.db" has an empty parent path, which the system calls would not accept
// as a folder.
std::string folderOf(const std::string& path) {
  std::string f = fs::path(path).parent_path().string();
  return f.empty() ? std::string(".") : f;
}

// A new, empty store at `path`, made whole under another name and renamed into place.
bool createStore(const std::string& path, std::string& error) {
  const std::string temp = path + ".creating";
  // Remains of a creation that was cut short. The journals go as well, since an old one could be
  // applied to the new file.
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) ::unlink((temp + suffix).c_str());
  sqlite3* conn = nullptr;
  int rc = sqlite3_open_v2(temp.c_str(), &conn, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  bool ok = rc == SQLITE_OK && sqlite3_exec(conn, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) == SQLITE_OK &&
            sqlite3_exec(conn, kCreateTable, nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!ok) error = conn ? sqlite3_errmsg(conn) : sqlite3_errstr(rc);
  sqlite3_close_v2(conn);  // checkpoints: the whole store is in the file
  // Synced before the rename; otherwise a crash could leave the final name on a file whose
  // contents never reached the disk.
  ok = ok && syncPath(temp, O_RDONLY);
  if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
    error = std::strerror(errno);
    ok = false;
  }
  if (!ok) {
    if (error.empty()) error = std::strerror(errno);
    ::unlink(temp.c_str());
    return false;
  }
  // Makes the rename itself last through a crash. The result is not used: the store is already
  // whole and in place.
  syncPath(folderOf(path), O_RDONLY | O_DIRECTORY);
  return true;
}

// By the effective user, as the writes will be made.
bool writable(const std::string& path, bool exists) {
  // The folder has to be writable even if the file is, because the lock file, SQLite's journals
  // and the last-good copy are all created beside it.
  if (exists && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return false;
  return ::faccessat(AT_FDCWD, folderOf(path).c_str(), W_OK, AT_EACCESS) == 0;
}

// The rows of the last-good copy, when it opens and passes its check.
std::map<std::string, PrefsStore::Value> lastGoodRows(const std::string& path) {
  std::map<std::string, PrefsStore::Value> rows;
  const std::string copy = path + ".last-good";
  // A missing, empty or foreign file simply gives no rows; lacking a copy is no error.
  if (judgePath(copy).kind != PathKind::Database) return rows;
  sqlite3* conn = nullptr;
  if (sqlite3_open_v2(("file:" + copy + "?immutable=1").c_str(), &conn, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                      nullptr) == SQLITE_OK) {
    int rc = SQLITE_OK;
    bool empty = false;
    // All or nothing: readAll() may have filled part of the map before it failed, so any failure
    // clears it.
    if (firstText(conn, "PRAGMA quick_check", rc) != "ok" || checkLayout(conn, empty).kind != Outcome::Ok || empty ||
        readAll(conn, copy, rows).kind != Outcome::Ok)
      rows.clear();
  }
  sqlite3_close_v2(conn);
  return rows;
}

std::string refusal(const std::string& given, const std::string& why) {
  return "refused " + given + ": " + why + ", not a store; left as it is";
}

}  // namespace

// A null return comes with the reason in error, and the destructor of Db releases the lock. The
// path is judged before the lock file is created, so what judgePath() refuses gets nothing put
// beside it. The lock is taken before anything is created, repaired or moved, so two starts cannot
// do that at once.
std::unique_ptr<PrefsStore> PrefsStore::open(const std::string& given, std::string& error) {
  std::error_code ec;
  fs::path folder = fs::path(given).parent_path();
  if (!folder.empty() && !fs::is_directory(folder, ec)) {
    fs::create_directories(folder, ec);
    if (ec) {
      error = "cannot create the folder " + folder.string() + " for the preferences: " + ec.message();
      return nullptr;
    }
  }
  // One store, one lock, however the path is spelt.
  std::string path = given;
  if (fs::path canonical = fs::weakly_canonical(given, ec); !ec) path = canonical.string();

  const Judged judged = judgePath(path);
  if (!judged.refused.empty()) {
    error = refusal(given, judged.refused);
    return nullptr;
  }

  auto store = std::make_unique<PrefsStore>();
  store->path_ = path;
  store->db_ = std::make_unique<Db>();
  Db& db = *store->db_;
  const bool exists = judged.kind != PathKind::Missing;
  store->readOnly_ = !writable(path, exists);
  if (store->readOnly_ && !exists) {
    error = "cannot create the preferences file " + path + ": its folder cannot be written";
    return nullptr;
  }

  // The lock sits on a file of its own because flock holds the opened file and not its name: a
  // lock on the store would travel with it when a damaged store is moved aside.
  std::string lockPath = path + ".lock";
  struct stat lockStat;
  const bool lockExisted = ::lstat(lockPath.c_str(), &lockStat) == 0;
  db.lockFd = ::open(lockPath.c_str(), (store->readOnly_ ? O_RDONLY : O_RDWR | O_CREAT) | O_CLOEXEC, 0644);
  if (db.lockFd < 0 && !store->readOnly_) {
    error = "cannot open the lock file " + lockPath + ": " + std::strerror(errno);
    return nullptr;
  }
  // A read-only store without a lock file is only read, by every instance alike.
  if (db.lockFd >= 0 && ::flock(db.lockFd, (store->readOnly_ ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK)
      error = "the preferences file " + path + " is in use by another running Next Stop";
    else
      error = "cannot lock " + lockPath + ": " + std::strerror(errno);
    return nullptr;
  }

  // Nothing is repaired here, since salvage needs to write: any outcome but Ok ends the open. The
  // shared lock lets several readers in together but keeps out a writer, which asks for an
  // exclusive one.
  if (store->readOnly_) {
    if (judged.kind == PathKind::Empty) {
      error = "cannot use the preferences file " + path + ": it is empty and cannot be written";
      return nullptr;
    }
    Outcome o = db.load(path, true, store->values_);
    if (o.kind != Outcome::Ok) {
      error = "cannot use the preferences file " + path + ", which cannot be written: " + o.reason;
      return nullptr;
    }
    Log::warn("prefs: " + path + " cannot be written: progress will not be kept");
    return store;
  }

  Salvage salvage;
  // Stays empty while the file is fit to load, as after creating a missing one. Once it has text,
  // the store is replaced below and the text becomes the reason in the log.
  std::string damage;
  if (judged.kind == PathKind::Missing) {
    std::string why;
    if (!createStore(path, why)) {
      error = "cannot create the preferences file " + path + ": " + why;
      return nullptr;
    }
  } else if (judged.kind == PathKind::Empty) {
    // A store whose saves still sit in its write-ahead journal is kept.
    struct stat wal;
    if (::stat((path + "-wal").c_str(), &wal) != 0 || wal.st_size == 0) damage = "it is empty (0 bytes)";
  }
  if (damage.empty()) {
    Outcome first = db.load(path, false, store->values_);
    if (first.kind == Outcome::Ok) return store;
    if (first.kind == Outcome::Refused) {
      error = refusal(given, first.reason);
      if (!lockExisted) ::unlink(lockPath.c_str());  // as it was: nothing of ours beside it
      return nullptr;
    }
    // A failure such as a busy file or a disk error does not prove damage, so the file stays where
    // it is and only the open fails.
    if (first.kind == Outcome::Failed) {
      error = "cannot open the preferences file " + path + ": " + first.reason;
      return nullptr;
    }
    damage = first.reason;
    // Salvage needs the damaged file still open, so it runs before closeDb() and the move.
    if (db.conn) salvage = salvageRows(db.conn);
  }
  // The connection is closed before the files are renamed under it, and the rows of a load that
  // stopped halfway are dropped. The lock stays held.
  db.closeDb();
  store->values_.clear();

  std::string aside = moveAside(path, error);
  if (aside.empty()) return nullptr;
  std::string why;
  if (!createStore(path, why)) {
    error = "cannot create the preferences file " + path + ": " + why;
    return nullptr;
  }
  Outcome fresh = db.load(path, false, store->values_);
  if (fresh.kind != Outcome::Ok) {
    error = "cannot create the preferences file " + path + ": " + fresh.reason;
    return nullptr;
  }
  // The rows that read, then what the last-good copy holds of the rest.
  int fromCopy = 0;
  // A row read from the damaged file wins over the copy, which only fills in missing keys. The
  // copy has to be read before save() below, because a successful save replaces it.
  for (auto& [key, value] : lastGoodRows(path))
    if (!salvage.rows.count(key)) {
      salvage.rows.emplace(key, value);
      ++fromCopy;
    }
  // With 8 salvaged rows and 3 more from the copy the map holds 11, and 11 - 3 gives the 8
  // reported as kept.
  const int kept = static_cast<int>(salvage.rows.size()) - fromCopy;
  // Goes through set() so that each row is marked dirty and save() writes them all in one
  // transaction.
  for (auto& [key, value] : salvage.rows) store->set(key, value);
  if (!salvage.rows.empty() && !store->save()) {
    error = "cannot save the rows kept from " + aside;
    return nullptr;
  }
  const std::string counts = "kept " + std::to_string(kept) + " rows, lost " + std::to_string(salvage.lost) +
                             (salvage.endLost ? " and the end of the table" : "") + ", " + std::to_string(fromCopy) +
                             " taken from the last-good copy";
  Log::warn("prefs: the preferences file " + path + " could not be used (" + damage + "); moved it to " + aside +
            " and started a fresh store (" + counts + ")");
  return store;
}

namespace {

const char* typeName(const PrefsStore::Value& v) {
  if (std::holds_alternative<int>(v)) return "int";
  if (std::holds_alternative<float>(v)) return "float";
  return "string";
}

std::string shown(const PrefsStore::Value& v) {
  if (const int* i = std::get_if<int>(&v)) return std::to_string(*i);
  if (const float* f = std::get_if<float>(&v)) return formatGeneral(*f);
  std::string s = std::get<std::string>(v);
  if (s.size() > 40) s = s.substr(0, 40) + "...";
  return "\"" + s + "\"";
}

}  // namespace

// A missing key gives the fallback silently; a value of another type gives it with a warning.
// Types are not converted: getFloat() on a stored int 3 returns the fallback, not 3.0.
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

// Has to run before the change it guards. Only the first change of a key in an action is noted: if
// a key holding 1 is set to 2 and then to 3, undo_ keeps the 1.
void PrefsStore::remember(const std::string& key) {
  if (actionDepth_ == 0 || undo_.count(key)) return;
  Before b;
  if (auto it = values_.find(key); it != values_.end()) b.value = it->second;
  // The mark has three states, absent, true and false, and all must come back on undo: a change
  // pending from before the action is still to be written.
  if (auto it = dirty_.find(key); it != dirty_.end()) b.dirty = it->second;
  undo_.emplace(key, std::move(b));
}

void PrefsStore::set(const std::string& key, Value v) {
  remember(key);
  values_[key] = std::move(v);
  dirty_[key] = true;
}
void PrefsStore::setInt(const std::string& key, int v) { set(key, v); }
void PrefsStore::setFloat(const std::string& key, float v) { set(key, v); }
void PrefsStore::setString(const std::string& key, const std::string& v) { set(key, v); }
void PrefsStore::deleteKey(const std::string& key) {
  remember(key);
  values_.erase(key);
  // The mark outlives the value so that the next write removes the row. Deleting a key the file
  // never held removes no row and succeeds.
  dirty_[key] = false;
}

// Writes at once instead of waiting for save(). If that fails, clearAll_ makes the next write
// empty the table first. Earlier marks are dropped, since they concern keys that are gone.
void PrefsStore::deleteAll() {
  values_.clear();
  dirty_.clear();
  clearAll_ = !writeClearAll();
}

bool PrefsStore::writeClearAll() {
  if (!db_ || readOnly_) return true;
  if (db_->exec("BEGIN IMMEDIATE") && db_->exec("DELETE FROM prefs") && db_->exec("COMMIT")) {
    writeLastGood();
    return true;
  }
  Log::warn("prefs: could not delete the keys of " + path_ + " (" + db_->error() + "); retrying at the next save");
  db_->exec("ROLLBACK");
  return false;
}

namespace {

// Fills parameter 3 of kUpsert. The text is bound without a copy, so v must stay unchanged until
// the statement has run.
int bindValue(sqlite3_stmt* st, const PrefsStore::Value& v) {
  if (const int* i = std::get_if<int>(&v)) return sqlite3_bind_int(st, 3, *i);
  if (const float* f = std::get_if<float>(&v)) {
    // The reverse of readValue(). Going through an unsigned type keeps negative floats in its
    // accepted range: -1.0 has the bits 0xBF800000 and is stored as 3212836864.
    std::uint32_t bits;
    std::memcpy(&bits, f, sizeof bits);
    return sqlite3_bind_int64(st, 3, static_cast<sqlite3_int64>(bits));
  }
  const std::string& s = std::get<std::string>(v);
  return sqlite3_bind_text(st, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
}

// Runs one bound statement and makes it ready for the next use.
bool runOnce(sqlite3_stmt* st) {
  // The result is taken before the reset. Clearing the bindings leaves no pointer to the caller's
  // key and value in a statement that lives as long as the connection.
  int rc = sqlite3_step(st);
  sqlite3_reset(st);
  sqlite3_clear_bindings(st);
  return rc == SQLITE_DONE;
}

}  // namespace

namespace {

// The reason a player reads: "Could not save: disk full".
std::string plainReason(int rc, const std::string& message) {
  // The low byte is the primary code, so the detailed variants share one text: SQLITE_IOERR_WRITE
  // is 778, and 778 & 0xff is 10, SQLITE_IOERR.
  switch (rc & 0xff) {
    case SQLITE_FULL: return "disk full";
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN: return "the file cannot be written";
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return "the file is busy";
    case SQLITE_IOERR: return "a disk error";
    default: return message;
  }
}

}  // namespace

bool PrefsStore::save() {
  // True here means only that nothing has failed yet; whether the values reach the file is known
  // from the outermost commitAction().
  if (actionDepth_ > 0) return true;  // joins the action's commit
  return writeAll(false);
}

// Writes all pending changes or none. On failure dirty_ and clearAll_ stay as they are, so a later
// save tries again. The undoing flag only chooses the log text; commitAction() does the undoing
// itself.
bool PrefsStore::writeAll(bool undoing) {
  if (!hasPendingChanges()) return true;
  if (!db_ || readOnly_) {
    // In memory only: a read-only store was announced once when it opened.
    dirty_.clear();
    clearAll_ = false;
    return true;
  }
  Db& db = *db_;
  // IMMEDIATE takes the write lock at the start, so a busy file fails here and not halfway through
  // the rows.
  bool ok = db.exec("BEGIN IMMEDIATE");
  // Comes before the rows, so that keys set after deleteAll() survive it.
  if (ok && clearAll_) ok = db.exec("DELETE FROM prefs");
  for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
    const std::string& key = it->first;
    sqlite3_stmt* st = it->second ? db.upsert : db.remove;
    ok = sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC) == SQLITE_OK;
    if (ok && it->second) {
      // A true mark implies that the key is in values_: set() writes both, while deleteKey() and
      // deleteAll() change the mark along with the value. Without that, at() would throw.
      const Value& v = values_.at(key);
      ok = sqlite3_bind_text(st, 2, typeName(v), -1, SQLITE_STATIC) == SQLITE_OK && bindValue(st, v) == SQLITE_OK;
    }
    ok = ok && runOnce(st);
    // Also covers a failed bind, where runOnce() was not reached.
    if (!ok) sqlite3_reset(st);
  }
  if (ok) ok = db.exec("COMMIT");
  if (!ok) {
    // The code and text are copied before the ROLLBACK, which would replace them with its own
    // result.
    const int rc = sqlite3_extended_errcode(db.conn);
    std::string why = db.error();
    lastError_ = plainReason(rc, why);
    db.exec("ROLLBACK");
    Log::warn("prefs: could not save " + path_ + " (" + why + "); " +
              (undoing ? std::string("the action is undone") : std::to_string(dirty_.size()) + " changes stay pending"));
    return false;
  }
  lastError_.clear();
  dirty_.clear();
  clearAll_ = false;
  // Runs after the COMMIT so that the copy includes these changes. Failing to write the copy does
  // not make the save fail.
  writeLastGood();
  return true;
}

void PrefsStore::beginAction() {
  // Actions nest and only the outermost one counts: begin, begin, commit, commit takes the depth
  // through 1, 2, 1, 0, and the file is written at the last step.
  if (actionDepth_++ == 0) undo_.clear();
}

bool PrefsStore::commitAction() {
  // A commit without a begin acts as a plain save.
  if (actionDepth_ == 0) return save();
  if (--actionDepth_ > 0) return true;  // the outermost action commits
  // Changes pending from before the action are left for the next save. When the action did write
  // something, they go into the same transaction.
  if (undo_.empty()) return true;       // it wrote nothing: nothing of it to save
  const bool ok = writeAll(true);
  if (!ok) {
    // Undone in memory: the store reads as the file holds it.
    for (auto& [key, before] : undo_) {
      // If a key was set to 1 but not saved before the action, and the action set it to 2, it is 1
      // again here and still marked, so the next save writes the 1.
      if (before.value) values_[key] = *before.value;
      else values_.erase(key);
      if (before.dirty) dirty_[key] = *before.dirty;
      else dirty_.erase(key);
    }
  }
  undo_.clear();
  return ok;
}

// A complete copy beside the store, for the day the store itself cannot be read. Written
// under a temporary name and renamed, so the copy is always whole; a copy that cannot be
// written leaves the older one.
void PrefsStore::writeLastGood() {
  const std::string copy = path_ + ".last-good";
  const std::string temp = copy + ".writing";
  ::unlink(temp.c_str());
  Statement st;
  // VACUUM INTO refuses a target that already has content, hence the unlink above, and cannot run
  // inside a transaction, hence the calls after COMMIT.
  bool ok = sqlite3_prepare_v2(db_->conn, "VACUUM INTO ?1", -1, &st.s, nullptr) == SQLITE_OK &&
            sqlite3_bind_text(st.s, 1, temp.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
            sqlite3_step(st.s) == SQLITE_DONE;
  if (ok) {
    int fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
    ok = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
  }
  if (ok && std::rename(temp.c_str(), copy.c_str()) == 0) return;
  ::unlink(temp.c_str());
  // One warning per store: this runs after each successful write and would otherwise repeat the
  // line every time.
  if (!warnedLastGood_) Log::warn("prefs: could not write the last-good copy " + copy + " (" + db_->error() + ")");
  warnedLastGood_ = true;
}

// Opens and reads the whole copy on each call, so it is much slower than get(). A store without a
// path has no copy.
std::optional<PrefsStore::Value> PrefsStore::lastGoodValue(const std::string& key) const {
  if (path_.empty()) return std::nullopt;
  const auto rows = lastGoodRows(path_);
  auto it = rows.find(key);
  if (it == rows.end()) return std::nullopt;
  return it->second;
}

// A variable that is set but empty counts as unset. With neither one usable the result is empty,
// and the caller must check for that.
std::string PrefsStore::defaultPath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  if (xdg && *xdg) return std::string(xdg) + "/nextstop/prefs.db";
  if (home && *home) return std::string(home) + "/.local/share/nextstop/prefs.db";
  return {};  // never the current folder

}

}  // namespace engine

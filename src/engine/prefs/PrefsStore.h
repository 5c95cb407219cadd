#pragma once
// The preferences store: a flat set of keys, each holding one int, float or string.
//
// Reads take a default for a missing key, or a key of another type (logged once per key and
// type asked for, saying what the store holds). Writes go to memory;
// save() makes every changed key (and every deleted one) permanent in one SQLite transaction.
// Writing a key with another type replaces its type. Keys and values are bound parameters,
// never pasted into SQL.
//
// The file: one table `prefs(key TEXT PRIMARY KEY, type TEXT, value)`, WAL journal,
// synchronous FULL, so a save that returned true survives a crash; writes not yet saved may
// be lost. A float is stored as its 32-bit pattern (an INTEGER), so every float, NaN and -0
// included, reads back bit for bit.
//
// Two choices the game relies on:
// - The destructor does NOT save. A clean exit saves: that is the caller's job.
// - deleteAll() writes at once (its own transaction) and drops the pending writes, so a
//   player who deletes everything and quits finds an empty store next run. If that write
//   fails it is retried at the start of the next save().
//
// open() takes an exclusive lock on PATH.lock for the store's lifetime (flock, per open
// file description: a second open of the same path fails even in the same process).
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class PrefsStore {
 public:
  // The running engine's, or nullptr (no engine, or while it is torn down); set by runtime/Engine.cpp.
  static PrefsStore* current();
  using Value = std::variant<int, float, std::string>;

  // A store that lives in memory only (tests, tools).
  PrefsStore();
  // Opens (or creates) the file, creating its folder when missing. A corrupt or unreadable
  // file (not a database, damaged, a directory, a database of another layout) is moved aside
  // to PATH.corrupt-<time> together with its -wal and -shm, with one warning in the log, and
  // a fresh store starts. Returns nullptr with `error` set only when the file is held by
  // another running instance, or its folder cannot be used.
  static std::unique_ptr<PrefsStore> open(const std::string& path, std::string& error);
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  int getInt(const std::string& key, int fallback = 0) const;
  float getFloat(const std::string& key, float fallback = 0.0f) const;
  std::string getString(const std::string& key, const std::string& fallback = {}) const;
  bool hasKey(const std::string& key) const;
  std::optional<Value> get(const std::string& key) const;

  void setInt(const std::string& key, int v);
  void setFloat(const std::string& key, float v);
  void setString(const std::string& key, const std::string& v);
  void deleteKey(const std::string& key);
  void deleteAll();  // every key, at once, also on disk (see above)

  // Writes every changed key in one transaction. False (with a log line) when the write failed;
  // the changes then stay pending.
  bool save();
  bool hasPendingChanges() const { return !dirty_.empty() || clearAll_; }
  const std::string& path() const { return path_; }  // empty in memory

  // Every key and value, sorted by key (for dumps).
  const std::map<std::string, Value>& entries() const { return values_; }

  // Default file: $XDG_DATA_HOME/nextstop/prefs.db, else ~/.local/share/nextstop/prefs.db.
  static std::string defaultPath();

 private:
  struct Db;
  std::string path_;
  std::unique_ptr<Db> db_;
  std::map<std::string, Value> values_;
  std::map<std::string, bool> dirty_;  // key -> still present (false: deleted)
  bool clearAll_ = false;              // a deleteAll() not yet on disk
  mutable std::set<std::string> misread_;  // "key\ntype" of reads of the wrong type, logged once
  void set(const std::string& key, Value v);
  template <class T>
  T read(const std::string& key, const T& fallback, const char* wanted) const;
  bool writeClearAll();
};

}  // namespace engine

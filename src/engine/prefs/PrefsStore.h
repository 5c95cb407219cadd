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
// file description: a second open of the same path fails even in the same process). PATH is
// the canonical path, so a symlink or a "../" spelling of the same store meets the same lock.
//
// One player action, one transaction: beginAction(), the action's writes, commitAction().
// The commit saves every pending change at once; when it fails the action's own writes are
// undone in memory (the store reads as before the action, and what the screen shows from it
// is what the file holds) and lastError() says why ("disk full"). A save() inside an action
// joins its commit. Actions nest; the outermost commits. An action that wrote nothing saves
// nothing.
//
// After every successful save a last-good copy PATH.last-good is written beside the file (a
// complete database, written aside and renamed into place).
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
  // Opens (or creates) the file, creating its folder when missing. Only a store is opened:
  // a folder, a device, a symlink loop, a file that cannot be read, a file that is not an
  // SQLite database, or a database that is not a Next Stop store is refused (nullptr, `error`
  // says which) and left exactly as it was. A store that fails its checks (or an empty file)
  // is salvaged: every row that still reads, and the keys of the last-good copy that did not,
  // go into a fresh store, the damaged file is moved aside to PATH.corrupt-<time> with its
  // -wal and -shm, and one warning counts the rows kept and lost. A store that cannot be
  // written opens read-only (readOnly()): it reads as stored, saves keep the changes in memory
  // only, and nothing on disk is touched. A new store is created whole under another name and
  // renamed into place, so a kill never leaves an empty file behind. Also nullptr when the
  // file is held by another running instance, or its folder cannot be used.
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
  void setValue(const std::string& key, const Value& v) { set(key, v); }
  void deleteKey(const std::string& key);
  void deleteAll();  // every key, at once, also on disk (see above)

  // Writes every changed key in one transaction. False (with a log line) when the write failed;
  // the changes then stay pending. Inside an action it only joins the action's commit.
  bool save();
  void beginAction();
  bool commitAction();  // false: saved nothing, and the action's writes are undone
  const std::string& lastError() const { return lastError_; }  // why the last save failed
  bool readOnly() const { return readOnly_; }
  bool hasPendingChanges() const { return !dirty_.empty() || clearAll_; }
  const std::string& path() const { return path_; }  // empty in memory

  // A key's value in the last-good copy beside the file (nothing in memory, or without one).
  std::optional<Value> lastGoodValue(const std::string& key) const;

  // Every key and value, sorted by key (for dumps).
  const std::map<std::string, Value>& entries() const { return values_; }

  // Default file: $XDG_DATA_HOME/nextstop/prefs.db, else ~/.local/share/nextstop/prefs.db;
  // empty when neither is set.
  static std::string defaultPath();

 private:
  struct Db;
  std::string path_;
  std::unique_ptr<Db> db_;
  std::map<std::string, Value> values_;
  std::map<std::string, bool> dirty_;  // key -> still present (false: deleted)
  bool clearAll_ = false;              // a deleteAll() not yet on disk
  bool readOnly_ = false;
  bool warnedLastGood_ = false;  // the copy's failure is logged once
  std::string lastError_;
  int actionDepth_ = 0;
  // The open action's undo: each key it wrote, as it was before (nothing: missing), and
  // whether that key was pending then (nothing: not pending).
  struct Before {
    std::optional<Value> value;
    std::optional<bool> dirty;
  };
  std::map<std::string, Before> undo_;
  mutable std::set<std::string> misread_;  // "key\ntype" of reads of the wrong type, logged once
  void set(const std::string& key, Value v);
  void remember(const std::string& key);  // into undo_, the first time an action writes it
  bool writeAll(bool undoing);            // the pending changes, one transaction
  void writeLastGood();
  template <class T>
  T read(const std::string& key, const T& fallback, const char* wanted) const;
  bool writeClearAll();
};

}  // namespace engine

// Temporary in-memory store; the SQLite file store replaces this file.
#include "engine/prefs/PrefsStore.h"

#include <cstdlib>

namespace engine {

struct PrefsStore::Db {};

PrefsStore::PrefsStore() = default;
PrefsStore::~PrefsStore() = default;

std::unique_ptr<PrefsStore> PrefsStore::open(const std::string& path, std::string&) {
  auto s = std::make_unique<PrefsStore>();
  s->path_ = path;
  return s;
}

int PrefsStore::getInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  auto* v = std::get_if<int>(&it->second);
  return v ? *v : fallback;
}
float PrefsStore::getFloat(const std::string& key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  auto* v = std::get_if<float>(&it->second);
  return v ? *v : fallback;
}
std::string PrefsStore::getString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  auto* v = std::get_if<std::string>(&it->second);
  return v ? *v : fallback;
}
bool PrefsStore::hasKey(const std::string& key) const { return values_.count(key) > 0; }
std::optional<PrefsStore::Value> PrefsStore::get(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}
void PrefsStore::set(const std::string& key, Value v) {
  values_[key] = std::move(v);
  dirty_[key] = true;
}
void PrefsStore::setInt(const std::string& key, int v) { set(key, v); }
void PrefsStore::setFloat(const std::string& key, float v) { set(key, v); }
void PrefsStore::setString(const std::string& key, const std::string& v) { set(key, v); }
void PrefsStore::deleteKey(const std::string& key) {
  values_.erase(key);
  dirty_[key] = false;
}
void PrefsStore::deleteAll() {
  values_.clear();
  dirty_.clear();
  clearAll_ = true;
}
bool PrefsStore::save() {
  dirty_.clear();
  clearAll_ = false;
  return true;
}
std::string PrefsStore::defaultPath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  std::string base = xdg && *xdg ? xdg : std::string(std::getenv("HOME") ? std::getenv("HOME") : ".") + "/.local/share";
  return base + "/nextstop/prefs.db";
}

}  // namespace engine

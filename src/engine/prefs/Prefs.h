#pragma once
// The preferences of the running game (a documented singleton: the current Engine's store).
// This is how game code reaches the store; see PrefsStore for the rules.
#include <string>

#include "engine/prefs/PrefsStore.h"

namespace engine {

class Prefs {
 public:
  static PrefsStore& store();
  static int getInt(const std::string& key, int fallback = 0) { return store().getInt(key, fallback); }
  static float getFloat(const std::string& key, float fallback = 0.0f) { return store().getFloat(key, fallback); }
  static std::string getString(const std::string& key, const std::string& fallback = {}) {
    return store().getString(key, fallback);
  }
  static bool hasKey(const std::string& key) { return store().hasKey(key); }
  static void setInt(const std::string& key, int v) { store().setInt(key, v); }
  static void setFloat(const std::string& key, float v) { store().setFloat(key, v); }
  static void setString(const std::string& key, const std::string& v) { store().setString(key, v); }
  static void deleteKey(const std::string& key) { store().deleteKey(key); }
  static void deleteAll() { store().deleteAll(); }
  static bool save() { return store().save(); }
  // One player action, one transaction (see PrefsStore).
  static void beginAction() { store().beginAction(); }
  static bool commitAction() { return store().commitAction(); }
  static const std::string& lastError() { return store().lastError(); }
};

}  // namespace engine

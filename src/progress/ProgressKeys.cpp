#include "progress/ProgressKeys.h"

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "progress/GameData.h"

namespace progress {

using engine::Prefs;

std::string itemKeyName(const std::string& recordName, const char* suffix) { return recordName + suffix; }
int getItem(const std::string& recordName, const char* suffix) {
  return Prefs::getInt(itemKeyName(recordName, suffix), 0);
}
void setItem(const std::string& recordName, const char* suffix, int v) {
  Prefs::setInt(itemKeyName(recordName, suffix), v);
}
void saveItem(const std::string& recordName, const char* suffix, int v) {
  setItem(recordName, suffix, v);
  Prefs::save();
}

namespace {
constexpr int kMaxStars = 3;
bool isLevel(int level) { return level >= 1 && level <= data::levelCount(); }
std::string starsKey(int level) { return kBestStars + std::to_string(level); }
}  // namespace

int bestStars(int level) {
  if (!isLevel(level)) return 0;
  const int v = Prefs::getInt(starsKey(level), 0);
  if (v >= 0 && v <= kMaxStars) return v;
  engine::Log::warn("progress: " + starsKey(level) + " = " + std::to_string(v) + " is not 0..3; read as 0");
  return 0;
}

void recordStars(int level, int stars) {
  if (!isLevel(level) || stars < 1 || stars > kMaxStars || stars <= bestStars(level)) return;
  Prefs::setInt(starsKey(level), stars);
  Prefs::save();
}

int get(const IntKey& k) { return Prefs::getInt(k.name, k.fallback); }
float get(const FloatKey& k) { return Prefs::getFloat(k.name, k.fallback); }
std::string get(const StringKey& k) { return Prefs::getString(k.name, k.fallback); }

void set(const IntKey& k, int v) { Prefs::setInt(k.name, v); }
void set(const FloatKey& k, float v) { Prefs::setFloat(k.name, v); }
void set(const StringKey& k, const std::string& v) { Prefs::setString(k.name, v); }

void save(const IntKey& k, int v) {
  set(k, v);
  Prefs::save();
}
void save(const FloatKey& k, float v) {
  set(k, v);
  Prefs::save();
}
void save(const StringKey& k, const std::string& v) {
  set(k, v);
  Prefs::save();
}

}  // namespace progress

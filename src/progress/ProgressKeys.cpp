/*
 * Reads, writes and repairs the game's progress values through the engine's preferences store. The
 * typed get, set and save functions, the shop helpers and the star records go straight to Prefs,
 * while SaveAction brackets several writes into one transaction. checkStored() walks the store,
 * asks fault() about each entry and repairs what it rejects. The level keys and star records take
 * their limits from the installed level table, so install that before checking or recording.
 */
#include "progress/ProgressKeys.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Notice.h"
#include "progress/GameData.h"

namespace progress {

using engine::Prefs;

// The parts are joined with no separator, as the suffixes bring their own underscores.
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
// False for every number while no level table is installed; bestStars() then reads 0 and
// recordStars() writes nothing.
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
  // A damaged record reads as 0 through bestStars(), so any grade from 1 to 3 replaces it. An
  // equal grade causes no write.
  if (!isLevel(level) || stars < 1 || stars > kMaxStars || stars <= bestStars(level)) return;
  Prefs::setInt(starsKey(level), stars);
  Prefs::save();
}

SaveAction::SaveAction() { Prefs::beginAction(); }
SaveAction::~SaveAction() {
  // The result is lost here, so a caller that must put its screen back after a failure has to call
  // commit() itself.
  if (open_) commit();
}

bool SaveAction::commit() {
  // Later calls do nothing and return true, so the first call's result is the one that tells
  // whether the save worked.
  if (!open_) return true;
  // Cleared before the attempt, so the destructor does not commit a second time after a failure.
  open_ = false;
  if (Prefs::commitAction()) return true;
  engine::Notice::show("Could not save: " + Prefs::lastError());
  return false;
}

namespace {

struct Range {
  int lo, hi;
};

// The range of each int key that has one; nothing for keys of no range (or not ours).
std::optional<Range> rangeOf(const std::string& key) {
  // The level keys follow the installed level table; without one they have no range.
  if (data::levelCount() > 0) {
    // These limits are worked out on each call; in the static map below they would freeze at the
    // table of the first call.
    if (key == Level.name) return Range{0, data::levelCount()};  // 0: never chosen
    if (key == unlocking_p_pref.name) return Range{0, data::levelsInMode(0)};
    if (key == unlocking_c_pref.name) return Range{0, data::levelsInMode(1)};
  }
  // Built once, from constants alone. Where the upper limit is the largest int, only negative
  // numbers fall outside.
  static const std::map<std::string, Range> fixed{
      {First__Time_Cash.name, {0, 1}}, {mode.name, {0, data::kModes - 1}},
      {SelectedCArs.name, {0, data::kTrains - 1}}, {xp.name, {0, std::numeric_limits<int>::max()}},
      {totalxp.name, {0, std::numeric_limits<int>::max()}}, {timeUp.name, {0, 1}}, {tutorial.name, {0, 1}},
      {Help.name, {0, 1}}, {Rate_us_bool_manager.name, {0, 2}}, {rate.name, {0, 1}},
  };
  if (auto it = fixed.find(key); it != fixed.end()) return it->second;
  const auto endsWith = [&](const char* suffix) {
    const std::size_t n = std::strlen(suffix);
    // The key must be longer than the suffix: a bare suffix names no record.
    return key.size() > n && key.compare(key.size() - n, n, suffix) == 0;
  };
  if (endsWith(kItemCash) || endsWith(kItemStatus) || endsWith(kItemVideo)) return Range{0, 1};
  const std::size_t n = std::strlen(kBestStars);
  // The digits after the prefix give the level: "BestStars12" is level 12 and has a range if the
  // table holds 12 levels. A level outside the table gives no range, so its record is left alone.
  if (key.size() > n && key.compare(0, n, kBestStars) == 0 && isLevel(std::atoi(key.c_str() + n))) return Range{0, kMaxStars};
  return std::nullopt;
}

constexpr float kMaxCoins = 1e9f;  // more than any play can earn: a damaged value

std::string printed(const engine::PrefsStore::Value& v) {
  if (const int* i = std::get_if<int>(&v)) return std::to_string(*i);
  if (const float* f = std::get_if<float>(&v)) return std::isnan(*f) ? "NaN" : engine::formatGeneral(*f);
  return "\"" + std::get<std::string>(v) + "\"";
}

// Why a stored value cannot be used, or empty.
std::string fault(const std::string& key, const engine::PrefsStore::Value& v) {
  // The coin balance is a float, so it is judged before the int ranges. The limit applies to its
  // size, and a debt passes.
  if (key == TotalCoins.name) {
    const float* f = std::get_if<float>(&v);
    if (!f) return "is not a number";
    if (!std::isfinite(*f) || std::fabs(*f) > kMaxCoins) return "is not a coin balance";
    return {};
  }
  const std::optional<Range> r = rangeOf(key);
  // Keys without a range pass whatever they hold, among them the text keys and the settings, which
  // have a check of their own.
  if (!r) return {};
  const int* i = std::get_if<int>(&v);
  // The type matters as well as the number: a train name left as a string under SelectedCArs is
  // rejected here.
  if (!i) return "is not a whole number";
  if (*i < r->lo || *i > r->hi) return "is outside " + std::to_string(r->lo) + ".." + std::to_string(r->hi);
  return {};
}

}  // namespace

int checkStored() {
  engine::PrefsStore& store = Prefs::store();
  // Faults are gathered first and repaired afterwards, because repairs change the store being
  // walked.
  std::vector<std::pair<std::string, std::string>> bad;  // key, why
  for (const auto& [key, value] : store.entries()) {
    std::string why = fault(key, value);
    // The two parts complete the log line: a "mode" of 5 reads "= 5 is outside 0..1".
    if (!why.empty()) bad.emplace_back(key, printed(value) + " " + why);
  }
  for (const auto& [key, why] : bad) {
    if (key == TotalCoins.name) {
      const auto copy = store.lastGoodValue(key);
      const float* f = copy ? std::get_if<float>(&*copy) : nullptr;
      // The last-good copy must pass the same test as the stored balance, or one bad value would
      // replace another.
      if (f && std::isfinite(*f) && std::fabs(*f) <= kMaxCoins) {
        engine::Log::warn("progress: \"" + key + "\" = " + why + "; using the last-good copy's " + engine::formatGeneral(*f));
        store.setFloat(key, *f);
        // Skips the deletion below, which would remove the balance just restored.
        continue;
      }
      engine::Log::warn("progress: \"" + key + "\" = " + why + "; using 0");
    } else {
      engine::Log::warn("progress: \"" + key + "\" = " + why + "; using the default");
    }
    // With the key gone, get() returns the fallback of the key's definition.
    store.deleteKey(key);
  }
  // Restored balances count too. Nothing is saved here, so the caller should save when this is not
  // 0.
  return static_cast<int>(bad.size());
}

// The key's type selects the overload, so a value is read and written as the type its key
// declares.
int get(const IntKey& k) { return Prefs::getInt(k.name, k.fallback); }
float get(const FloatKey& k) { return Prefs::getFloat(k.name, k.fallback); }
std::string get(const StringKey& k) { return Prefs::getString(k.name, k.fallback); }

void set(const IntKey& k, int v) { Prefs::setInt(k.name, v); }
void set(const FloatKey& k, float v) { Prefs::setFloat(k.name, v); }
void set(const StringKey& k, const std::string& v) { Prefs::setString(k.name, v); }

void save(const IntKey& k, int v) {
  set(k, v);
  // Saves the whole store, so values left pending by earlier set() calls become permanent too.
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

#pragma once
// The keys of the preferences store that screens and runs share: the one list of them, with
// each key's type and the value a missing key reads as. Every folder reads and writes the
// store through these, so a key's name is spelled in one place only.
//
// Two kinds of write: `set*` leaves the value pending (permanent with the next save made by
// anyone), `save*` writes and saves at once.
#include <string>

namespace progress {

struct IntKey {
  const char* name;
  int fallback = 0;
};
struct FloatKey {
  const char* name;
  float fallback = 0.0f;
};
struct StringKey {
  const char* name;
  const char* fallback = "";
};

// Player and economy.
inline constexpr FloatKey TotalCoins{"TotalCoins"};            // coin balance; may go below 0
inline constexpr IntKey First__Time_Cash{"First__Time_Cash"};  // 1 once the starting balance was given
inline constexpr IntKey xp{"xp"};                              // nodes reached under the limit, last level
inline constexpr IntKey totalxp{"totalxp"};                    // all nodes reached, last level

// Selection.
inline constexpr IntKey mode{"mode"};                          // 0 or 1
inline constexpr IntKey Level{"Level"};                        // 1..10 in mode 0, 11..20 in mode 1
// Index of the chosen train. The train screen first writes the train's name as a string under
// the same key, then the index as an int, which replaces it.
inline constexpr IntKey SelectedCArs{"SelectedCArs"};
inline constexpr IntKey unlocking_p_pref{"unlocking_p_pref"};  // open levels of mode 0; 0 counts as 1
inline constexpr IntKey unlocking_c_pref{"unlocking_c_pref"};  // open levels of mode 1; 0 counts as 1

// Level outcome, written during a level and read by the result screen.
inline constexpr StringKey LevelEnd{"LevelEnd"};  // "GameOver", "complete" or "" at level start
inline constexpr IntKey timeUp{"timeUp"};         // 1 when the level ended by time-out
inline constexpr StringKey signal{"signal"};      // colour word of the floating texts
inline constexpr const char* kLevelEndGameOver = "GameOver";
inline constexpr const char* kLevelEndComplete = "complete";
// The level's report for the result screen's explanation, written as the gameplay scene ends
// (any end, the countdown's too); read only by the result screen.
inline constexpr StringKey LevelEndCause{"LevelEndCause"};          // a kCause word; "" for none
inline constexpr IntKey LevelEndSecondsLeft{"LevelEndSecondsLeft"};  // on the countdown
inline constexpr FloatKey LevelEndCoins{"LevelEndCoins"};            // won or lost on the level
inline constexpr IntKey LevelEndStations{"LevelEndStations"};        // stations served
inline constexpr IntKey LevelEndStationsTotal{"LevelEndStationsTotal"};
inline constexpr const char* kCauseCrash = "crash";        // into another train
inline constexpr const char* kCauseMissed = "missed";      // a station left without stopping
inline constexpr const char* kCauseCrossing = "crossing";  // a road vehicle at a crossing
inline constexpr const char* kCauseWater = "water";
// The train last played in each mode (an index among all twelve), where the train screen opens.
inline constexpr IntKey LastTrainMode0{"LastTrainMode0", -1};
inline constexpr IntKey LastTrainMode1{"LastTrainMode1", -1};

// One-time prompts.
inline constexpr IntKey tutorial{"tutorial"};                          // 1 once the tutorial was shown
inline constexpr IntKey Help{"Help"};                                  // 1 once a car touched a station zone
inline constexpr IntKey Rate_us_bool_manager{"Rate_us_bool_manager"};  // 0, 1, 2, then 0 again
inline constexpr IntKey rate{"rate"};                                  // 1 once the player said yes

// Best grade of each level 1..20: kBestStars followed by the level number ("BestStars3"),
// 0..3, 0 or missing when never finished. The result screen raises it, the level cards show it.
inline constexpr const char* kBestStars = "BestStars";
int bestStars(int level);                // 0 out of range; a stored value outside 0..3 is logged, read as 0
void recordStars(int level, int stars);  // keeps the best; written and saved when it rises

// Shop records: the record object's name followed directly by one of these suffixes.
inline constexpr const char* kItemCash = "_Item_Cash";      // int, 1 = bought (playable)
inline constexpr const char* kItemStatus = "_Item_Status";  // int, 1 = unlocked
inline constexpr const char* kItemVideo = "_Item_video";    // int, 1 = unlocked by a video
inline constexpr const char* kTextCash = "__Text_Cash";     // int, only ever logged
// Shop keys are ints that read 0 when missing.
std::string itemKeyName(const std::string& recordName, const char* suffix);
int getItem(const std::string& recordName, const char* suffix);
void setItem(const std::string& recordName, const char* suffix, int v);   // pending
void saveItem(const std::string& recordName, const char* suffix, int v);  // written and saved

// One player action (a purchase, a level end, a settings page, a rebinding swap): every store
// write made while it is open, the saves of the keys above included, is saved in one
// transaction by commit(), so a kill or a failed write leaves the store as before the action
// or after it. When the save fails, the action's writes are undone in memory, the player
// reads "Could not save: disk full" (or the reason) on screen, and commit() returns false
// for the caller to put its screen back as the store holds it.
class SaveAction {
 public:
  SaveAction();
  ~SaveAction();  // commits, when commit() was not called
  SaveAction(const SaveAction&) = delete;
  SaveAction& operator=(const SaveAction&) = delete;
  bool commit();

 private:
  bool open_ = true;
};

// Every progress key as stored, checked once at start like the settings are: a float that is
// NaN, infinite or beyond a billion, a counter or flag outside its range, a "mode" that is no
// mode, a key of the wrong type. Each is logged in one line naming the key and the value and
// then falls back to its default: removed, so it reads as its missing value, except the coin
// balance, which takes the last-good copy's balance when that one is sound. Returns the number
// repaired (the caller saves).
int checkStored();

// Typed access.
int get(const IntKey& k);
float get(const FloatKey& k);
std::string get(const StringKey& k);
void set(const IntKey& k, int v);  // pending
void set(const FloatKey& k, float v);
void set(const StringKey& k, const std::string& v);
void save(const IntKey& k, int v);  // written and saved
void save(const FloatKey& k, float v);
void save(const StringKey& k, const std::string& v);

}  // namespace progress

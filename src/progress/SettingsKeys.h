#pragma once
// The player's options in the preferences store: the one table of them, each with its type,
// default and range. They sit beside the progress keys (ProgressKeys.h) under names of their
// own, all starting with "Settings." except the renderer's two, which it stores itself
// ("RenderScale", "RenderQuality"; see engine/runtime/WindowApp.h). No progress key changes
// meaning: the home screen's sound toggle still works on the listener volume, and the mix
// below multiplies under it.
//
// A stored value that is damaged (wrong type, NaN, out of range, an unknown choice) or a
// "Settings." key that names no option reads as the default: checkStored() logs one line
// naming the key and removes the value, so the next read, and the next start, are clean.
#include <string>
#include <vector>

namespace progress::settings {

enum class Kind { Bool, Float, Int, Choice };

struct Option {
  const char* name;
  Kind kind;
  float fallback;  // a Choice's index, a Bool's 0/1
  float min = 0.0f, max = 1.0f;
  std::vector<const char*> choices{};  // the names a Choice stores (a string)
  bool storedOnlyWhenSet = false;     // the default is "not stored" (the renderer measures one)
};

inline constexpr const char* kPrefix = "Settings.";

// Sound.
extern const Option MasterVolume, MusicVolume, EffectsVolume, StopTone, SpeedWarning;
extern const Option Announcements, AnnouncementVolume;  // the spoken station announcements
// Display.
extern const Option Fullscreen, WindowSize, VSync, RenderScale, RenderQuality;
// Interface.
extern const Option InterfaceScale, LargeText, ColourBlindSafe;
// Play: a level pauses when the window loses the focus or is minimised, or the pad in use goes.
extern const Option PauseWhenAway;

const std::vector<const Option*>& all();
const Option* find(const std::string& name);

// Reads (the default for a missing or damaged value; these never log).
float getFloat(const Option& o);
int getInt(const Option& o);  // Bool: 0/1; Choice: the index
bool getBool(const Option& o);
std::string getChoice(const Option& o);
// Writes, pending like every store write (clamped to the range; an unknown choice is refused).
void setFloat(const Option& o, float v);
void setInt(const Option& o, int v);
void setBool(const Option& o, bool v);
void setChoice(const Option& o, int index);

// Every stored option checked: each damaged value logged once and removed, as is every
// "Settings." key that names no option. Returns the number removed.
int checkStored();
// Every option back to its default (the values removed from the store; the render scale is
// then measured again at the next start).
void resetAll();

// The player's own keys: an option's (every "Settings." key and the renderer's two) or a
// binding's ("Bind.", engine/input/Bindings.h). Starting over keeps them.
bool isSettingsKey(const std::string& key);
// Starting over: every other key of the store deleted, at once and on disk, as deleteAll()
// does; the options and bindings (pending changes included) stay and are saved.
void deleteAllButSettings();

// The stored options made current in the running engine: the mix, the interface options and
// the display options (a new revision, for the window to apply; headless runs have none).
// The runners call it at start after checkStored(); the settings screen after every change.
void applyToEngine();
// The audible driving cues (StopTone, SpeedWarning) as the level reads them.
bool cueOn(const Option& o);

// The window size of a WindowSize choice ("1280x720" -> 1280, 720).
bool parseSize(const std::string& s, int& width, int& height);

}  // namespace progress::settings

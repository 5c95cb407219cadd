/*
 * Defines the options table and moves values between it, the preferences store and the running
 * engine. Readers pass through sound(), which treats a damaged value as missing, so they work even
 * before checkStored() has cleaned the store. Writers bring values to the option's kind and range
 * and leave them pending. applyToEngine() copies the current values into the audio, interface and
 * display settings; setters do not call it, so a change takes effect there only after that call.
 */
#include "progress/SettingsKeys.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "engine/core/Log.h"
#include "engine/input/Bindings.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Engine.h"

namespace progress::settings {

using engine::Prefs;
using engine::PrefsStore;

// Other files' static initialisers must not read these, as they may run before the options are
// built.
const Option MasterVolume{"Settings.MasterVolume", Kind::Float, 1.0f};
const Option MusicVolume{"Settings.MusicVolume", Kind::Float, 0.8f};
const Option EffectsVolume{"Settings.EffectsVolume", Kind::Float, 1.0f};
const Option StopTone{"Settings.StopTone", Kind::Bool, 1.0f};
const Option SpeedWarning{"Settings.SpeedWarning", Kind::Bool, 1.0f};
const Option Announcements{"Settings.Announcements", Kind::Bool, 1.0f};
const Option AnnouncementVolume{"Settings.AnnouncementVolume", Kind::Float, 1.0f};
const Option Fullscreen{"Settings.Fullscreen", Kind::Bool, 0.0f};
// The store keeps the chosen text, so reordering the list does not alter a saved choice. The
// fallback (index 1, "1280x720") and the maximum (index 4) are positions and must follow the list.
const Option WindowSize{"Settings.WindowSize", Kind::Choice, 1.0f, 0.0f, 4.0f,
                        {"1024x576", "1280x720", "1600x900", "1920x1080", "800x600"}};
const Option VSync{"Settings.VSync", Kind::Bool, 1.0f};
// The last flag only changes what checkStored() logs; getFloat() still gives 1 when nothing is
// stored.
const Option RenderScale{"RenderScale", Kind::Float, 1.0f, 0.25f, 1.0f, {}, true};
const Option RenderQuality{"RenderQuality", Kind::Int, 2.0f, 0.0f, 2.0f};
const Option InterfaceScale{"Settings.InterfaceScale", Kind::Float, 1.0f, 0.75f, 1.5f};
const Option LargeText{"Settings.LargeText", Kind::Bool, 0.0f};
const Option ColourBlindSafe{"Settings.ColourBlindSafe", Kind::Bool, 0.0f};
const Option PauseWhenAway{"Settings.PauseWhenAway", Kind::Bool, 1.0f};

const std::vector<const Option*>& all() {
  // A new option must be listed here too: find(), checkStored() and resetAll() know no other list,
  // and checkStored() removes a stored "Settings." key that is missing from it.
  static const std::vector<const Option*> list{&MasterVolume, &MusicVolume,  &EffectsVolume, &StopTone,
                                               &SpeedWarning, &Announcements, &AnnouncementVolume, &Fullscreen,   &WindowSize,    &VSync,
                                               &RenderScale,  &RenderQuality, &InterfaceScale, &LargeText,
                                               &ColourBlindSafe, &PauseWhenAway};
  return list;
}

const Option* find(const std::string& name) {
  for (const Option* o : all())
    if (name == o->name) return o;
  return nullptr;
}

namespace {

// An exact match, capitals included; -1 when the text is no choice.
int choiceIndex(const Option& o, const std::string& s) {
  for (std::size_t i = 0; i < o.choices.size(); ++i)
    if (s == o.choices[i]) return static_cast<int>(i);
  return -1;
}

bool inRange(const Option& o, float v) { return std::isfinite(v) && v >= o.min && v <= o.max; }

// Why a stored value cannot be used, or empty when it can.
std::string fault(const Option& o, const PrefsStore::Value& v) {
  switch (o.kind) {
    case Kind::Float: {
      const float* f = std::get_if<float>(&v);
      const int* i = std::get_if<int>(&v);  // a whole number written as an int is still a number
      if (!f && !i) return "is not a number";
      const float x = f ? *f : static_cast<float>(*i);
      if (!inRange(o, x)) return "is outside " + engine::formatGeneral(o.min) + ".." + engine::formatGeneral(o.max);
      return {};
    }
    case Kind::Bool:
    case Kind::Int: {
      const int* i = std::get_if<int>(&v);
      if (!i) return "is not a whole number";
      // A Bool is held to 0..1 whatever range its option carries.
      const float lo = o.kind == Kind::Bool ? 0.0f : o.min, hi = o.kind == Kind::Bool ? 1.0f : o.max;
      if (*i < lo || *i > hi) return "is outside " + engine::formatGeneral(lo) + ".." + engine::formatGeneral(hi);
      return {};
    }
    case Kind::Choice: {
      const std::string* s = std::get_if<std::string>(&v);
      if (!s) return "is not one of the choices";
      if (choiceIndex(o, *s) < 0) return "\"" + *s + "\" is not one of the choices";
      return {};
    }
  }
  return {};
}

// The stored value when it is sound, else nothing.
std::optional<PrefsStore::Value> sound(const Option& o) {
  std::optional<PrefsStore::Value> v = Prefs::store().get(o.name);
  // Damaged and missing look the same to the readers, so both lead to the option's default.
  if (v && !fault(o, *v).empty()) return std::nullopt;
  return v;
}

std::string printed(const PrefsStore::Value& v) {
  if (const int* i = std::get_if<int>(&v)) return std::to_string(*i);
  if (const float* f = std::get_if<float>(&v)) return std::isnan(*f) ? "NaN" : engine::formatGeneral(*f);
  return "\"" + std::get<std::string>(v) + "\"";
}

}  // namespace

// The other readers build on this one. A Choice comes back as its index: a stored "1600x900" gives
// 2, which getChoice() turns into text again.
float getFloat(const Option& o) {
  const auto v = sound(o);
  if (!v) return o.fallback;
  if (const float* f = std::get_if<float>(&*v)) return *f;
  if (const int* i = std::get_if<int>(&*v)) return static_cast<float>(*i);
  // sound() has already checked type and text, so here the value is a string and its index is not
  // -1.
  return static_cast<float>(choiceIndex(o, std::get<std::string>(*v)));
}

int getInt(const Option& o) {
  // Rounds, where a cast would cut off: a volume of 0.8 gives 1. The other kinds already hold
  // whole numbers.
  if (o.kind == Kind::Float) return static_cast<int>(std::lround(getFloat(o)));
  return static_cast<int>(getFloat(o));
}

bool getBool(const Option& o) { return getInt(o) != 0; }

std::string getChoice(const Option& o) {
  const int i = getInt(o);
  // An option without choices gives an empty string.
  return i >= 0 && i < static_cast<int>(o.choices.size()) ? o.choices[static_cast<std::size_t>(i)] : std::string();
}

void setFloat(const Option& o, float v) {
  // Must come before the clamp, which lets NaN through.
  if (!std::isfinite(v)) return;
  // For other kinds the clamped value is then rounded: 1.6 for RenderQuality is stored as 2, and 9
  // for WindowSize becomes index 4.
  v = std::clamp(v, o.min, o.max);
  if (o.kind == Kind::Float) Prefs::setFloat(o.name, v);
  else setInt(o, static_cast<int>(std::lround(v)));
}

void setInt(const Option& o, int v) {
  switch (o.kind) {
    // setFloat() and setInt() call each other without looping: only a Float goes this way and only
    // other kinds come back.
    case Kind::Float: setFloat(o, static_cast<float>(v)); return;
    case Kind::Bool: Prefs::setInt(o.name, v != 0 ? 1 : 0); return;
    case Kind::Int: Prefs::setInt(o.name, std::clamp(v, static_cast<int>(o.min), static_cast<int>(o.max))); return;
    // An index outside the list is refused, not clamped: setInt(WindowSize, 9) changes nothing.
    case Kind::Choice: setChoice(o, v); return;
  }
}

void setBool(const Option& o, bool v) { setInt(o, v ? 1 : 0); }

void setChoice(const Option& o, int index) {
  if (o.kind != Kind::Choice || index < 0 || index >= static_cast<int>(o.choices.size())) return;
  Prefs::setString(o.name, o.choices[static_cast<std::size_t>(index)]);
}

int checkStored() {
  // Keys are collected during the walk and deleted after it, so the store does not change under
  // the loop.
  std::vector<std::string> drop;
  const std::size_t prefixLen = std::strlen(kPrefix);
  for (const auto& [key, value] : Prefs::store().entries()) {
    const Option* o = find(key);
    if (!o) {
      // Unknown keys without the prefix belong to other parts, such as progress and bindings, and
      // stay.
      if (key.compare(0, prefixLen, kPrefix) == 0) {
        engine::Log::warn("settings: \"" + key + "\" is no setting; ignored and removed");
        drop.push_back(key);
      }
      continue;
    }
    const std::string why = fault(*o, value);
    if (why.empty()) continue;
    // The logged default depends on the option: a fixed phrase when it is stored only when set,
    // the text at the fallback index for a Choice, otherwise the number.
    const std::string fallback = o->storedOnlyWhenSet       ? std::string("measured again")
                                 : o->kind == Kind::Choice ? std::string(o->choices[static_cast<std::size_t>(o->fallback)])
                                                           : engine::formatGeneral(o->fallback);
    engine::Log::warn("settings: \"" + key + "\" = " + printed(value) + " " + why + "; using the default (" +
                      fallback + ")");
    drop.push_back(key);
  }
  for (const std::string& k : drop) Prefs::deleteKey(k);
  return static_cast<int>(drop.size());
}

void resetAll() {
  // Deleting, unlike writing the defaults, leaves the options unset, which the render scale and
  // window size depend on. The running engine keeps its values until applyToEngine().
  for (const Option* o : all()) Prefs::deleteKey(o->name);
}

void applyToEngine() {
  // Lets callers without a running engine use the settings as plain stored values.
  if (!engine::Engine::exists()) return;
  engine::Engine& e = engine::Engine::current();
  // Switched-off announcements are mixed at volume 0, so their own volume setting survives for
  // when they return.
  e.audio().setMix({getFloat(MasterVolume), getFloat(MusicVolume), getFloat(EffectsVolume),
                    getBool(Announcements) ? getFloat(AnnouncementVolume) : 0.0f});
  engine::UiOptions& ui = e.ui();
  ui.interfaceScale = getFloat(InterfaceScale);
  ui.largeText = getBool(LargeText);
  ui.colourBlindSafe = getBool(ColourBlindSafe);
  engine::DisplayOptions& d = e.display();
  d.fullscreen = getBool(Fullscreen);
  // Only a size the player chose: without one the window keeps the size it opened at.
  int w = 0, h = 0;
  // hasKey() is needed because getChoice() gives "1280x720" even when nothing is stored. It would
  // do so for a damaged size too, so checkStored() has to run first.
  const bool chosen = Prefs::hasKey(WindowSize.name) && parseSize(getChoice(WindowSize), w, h);
  // 0 by 0 stands for no chosen size.
  d.width = chosen ? w : 0;
  d.height = chosen ? h : 0;
  d.vsync = getBool(VSync);
  // Raised last, once the display fields hold their new values.
  ++d.revision;
}

bool cueOn(const Option& o) { return getBool(o); }

bool parseSize(const std::string& s, int& width, int& height) {
  const std::size_t x = s.find('x');
  if (x == std::string::npos) return false;
  try {
    // stoi() throws when there are no digits or the number is too big. "1280x" therefore fails
    // with the width already written, so callers must ignore both numbers on false.
    width = std::stoi(s.substr(0, x));
    height = std::stoi(s.substr(x + 1));
  } catch (...) {
    return false;
  }
  return width > 0 && height > 0;
}

bool isSettingsKey(const std::string& key) {
  // rfind() from position 0 tests for a leading prefix. find() adds the options named without one.
  return key.rfind(kPrefix, 0) == 0 || key.rfind(engine::ActionMap::kKeyPrefix, 0) == 0 || find(key) != nullptr;
}

void deleteAllButSettings() {
  engine::PrefsStore& store = engine::Prefs::store();
  // Copies, because deleteAll() empties the store they come from.
  std::vector<std::pair<std::string, engine::PrefsStore::Value>> kept;
  for (const auto& [key, value] : store.entries())
    if (isSettingsKey(key)) kept.emplace_back(key, value);
  store.deleteAll();
  for (const auto& [key, value] : kept) {
    // Each value goes back as the type it had; a Bool returned as a float, for one, would count as
    // damaged.
    if (const int* i = std::get_if<int>(&value)) store.setInt(key, *i);
    else if (const float* f = std::get_if<float>(&value)) store.setFloat(key, *f);
    else store.setString(key, std::get<std::string>(value));
  }
  // Puts the restored values on disk; with nothing kept, there is nothing more to write.
  if (!kept.empty()) store.save();
}

}  // namespace progress::settings

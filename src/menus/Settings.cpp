/*
 * Runs the settings page, either as a scene of its own or as an overlay on another screen. The
 * option store is the one source of truth: a handler writes its option, then applyAll() hands the
 * options to the engine and refresh() redraws the widgets from the store. Changes take effect at
 * once but are saved on Back(), while the resets save by themselves. A copy of the stored values,
 * taken when the page opens, lets Back() undo the changes if that save fails.
 */
#include "menus/Settings.h"

#include <cmath>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Notice.h"
#include "flow/ScreenSupport.h"
#include "progress/ProgressKeys.h"
#include "progress/SettingsKeys.h"

namespace menus {

namespace opt = progress::settings;

namespace {

// Rounds to the nearest whole percent, so 0.856 reads 86 %.
std::string percent(float v) { return std::to_string(static_cast<int>(std::lround(v * 100.0f))) + " %"; }
const char* onOff(bool on) { return on ? "ON" : "OFF"; }
// Covers values outside the range too: below 0 reads LOW and above 2 reads HIGH.
const char* qualityName(int q) { return q <= 0 ? "LOW" : q == 1 ? "MEDIUM" : "HIGH"; }

void setText(engine::Text* t, const std::string& s) {
  if (t) t->text = s;
}

}  // namespace

void Settings::start() {
  // The copy has to be taken before the player can change anything, as it is what Back() returns
  // to.
  remember();
  refresh();
  ShowTab(tab_);
}

void Settings::click() { flow::screen::playOnMainCamera(*this, faults_, clickSound, "clickSound"); }

void Settings::refresh() {
  // While this is set, the slider handlers return at once. A value put into a slider here is
  // therefore not stored again as if the player had moved it, and does not lead back into
  // applyAll().
  refreshing_ = true;
  const auto slide = [](engine::Slider* s, float v) {
    if (s) s->setValue(v);
  };
  slide(masterSlider, opt::getFloat(opt::MasterVolume));
  slide(musicSlider, opt::getFloat(opt::MusicVolume));
  slide(effectsSlider, opt::getFloat(opt::EffectsVolume));
  slide(announcementSlider, opt::getFloat(opt::AnnouncementVolume));
  slide(renderScaleSlider, opt::getFloat(opt::RenderScale));
  slide(interfaceScaleSlider, opt::getFloat(opt::InterfaceScale));
  refreshing_ = false;
  setText(masterText, percent(opt::getFloat(opt::MasterVolume)));
  setText(musicText, percent(opt::getFloat(opt::MusicVolume)));
  setText(effectsText, percent(opt::getFloat(opt::EffectsVolume)));
  setText(renderScaleText, percent(opt::getFloat(opt::RenderScale)));
  setText(interfaceScaleText, percent(opt::getFloat(opt::InterfaceScale)));
  setText(stopToneText, onOff(opt::getBool(opt::StopTone)));
  setText(speedWarningText, onOff(opt::getBool(opt::SpeedWarning)));
  setText(announcementsText, onOff(opt::getBool(opt::Announcements)));
  setText(announcementText, percent(opt::getFloat(opt::AnnouncementVolume)));
  setText(fullscreenText, onOff(opt::getBool(opt::Fullscreen)));
  setText(windowSizeText, opt::getChoice(opt::WindowSize));
  setText(vsyncText, onOff(opt::getBool(opt::VSync)));
  setText(qualityText, qualityName(opt::getInt(opt::RenderQuality)));
  setText(largeTextText, onOff(opt::getBool(opt::LargeText)));
  setText(colourBlindText, onOff(opt::getBool(opt::ColourBlindSafe)));
  setText(pauseAwayText, onOff(opt::getBool(opt::PauseWhenAway)));
}

void Settings::applyAll() {
  // The engine gets the stored options first; the widgets are then drawn from the same store, so
  // they show what was kept, such as a rounded scale, and not the raw slider position.
  opt::applyToEngine();
  refresh();
}

void Settings::previewSound(engine::AudioClip* clip) {
  if (refreshing_ || !clip) return;
  const double now = engine::Time::unscaledTime();
  // A dragged slider calls this many times in a row; the interval keeps the sample from piling up
  // on itself.
  if (now - lastPreview_ < previewInterval) return;
  lastPreview_ = now;
  if (preview) preview->playOneShot(clip);
  else faults_.report(*this, "preview", "is missing: the volume sliders play nothing");
}

void Settings::ShowTab(int index) {
  // An index without a page is reported and leaves the current tab as it was.
  if (index < 0 || index >= static_cast<int>(pages.size())) {
    faults_.report(*this, "pages", "has no page " + std::to_string(index));
    return;
  }
  // start() and Open() pass the current tab, so showing the page adds no click of its own here.
  if (index != tab_ && !refreshing_) click();
  tab_ = index;
  for (std::size_t i = 0; i < pages.size(); ++i)
    if (pages[i]) pages[i]->setActive(static_cast<int>(i) == index);
  const engine::Color lit(0.16f, 0.42f, 0.78f, 1.0f), dark(0.08f, 0.10f, 0.14f, 0.8f);
  for (std::size_t i = 0; i < tabs.size(); ++i)
    if (tabs[i]) tabs[i]->color = static_cast<int>(i) == index ? lit : dark;
}

void Settings::SetMasterVolume(float v) {
  if (refreshing_) return;
  opt::setFloat(opt::MasterVolume, v);
  applyAll();
  previewSound(clickSound);
}

void Settings::SetMusicVolume(float v) {
  if (refreshing_) return;
  opt::setFloat(opt::MusicVolume, v);
  applyAll();
  // The level's music, if it plays, is heard at the new level at once; a phrase of the music
  // plays too, unless the last one still does.
  if (preview)
    for (const engine::AudioSource::Voice& v : preview->oneShots())
      if (v.clip == musicSample) return;
  // A time far in the past makes the interval test in previewSound() pass.
  lastPreview_ = -1e9;  // a click of another slider does not hold the music back
  previewSound(musicSample);
}

void Settings::SetEffectsVolume(float v) {
  if (refreshing_) return;
  opt::setFloat(opt::EffectsVolume, v);
  applyAll();
  previewSound(clickSound);
}

void Settings::ToggleStopTone() {
  opt::setBool(opt::StopTone, !opt::getBool(opt::StopTone));
  click();
  applyAll();
}

void Settings::ToggleSpeedWarning() {
  opt::setBool(opt::SpeedWarning, !opt::getBool(opt::SpeedWarning));
  click();
  applyAll();
}

void Settings::ToggleAnnouncements() {
  opt::setBool(opt::Announcements, !opt::getBool(opt::Announcements));
  click();
  applyAll();
}

void Settings::SetAnnouncementVolume(float v) {
  if (refreshing_) return;
  opt::setFloat(opt::AnnouncementVolume, v);
  applyAll();
  previewSound(clickSound);
}

void Settings::ToggleFullscreen() {
  opt::setBool(opt::Fullscreen, !opt::getBool(opt::Fullscreen));
  click();
  applyAll();
}

void Settings::NextWindowSize(int step) {
  const int n = static_cast<int>(opt::WindowSize.choices.size());
  // % keeps the sign of its left side in C++, so n is added before the second %. With 4 sizes, a
  // step of -1 from the first gives (-1 + 4) % 4 = 3, the last.
  opt::setChoice(opt::WindowSize, ((opt::getInt(opt::WindowSize) + step) % n + n) % n);
  click();
  applyAll();
}

void Settings::ToggleVSync() {
  opt::setBool(opt::VSync, !opt::getBool(opt::VSync));
  click();
  applyAll();
}

void Settings::SetRenderScale(float v) {
  if (refreshing_) return;
  // 0.87 * 20 = 17.4 rounds to 17 and is stored as 0.85; the refresh in applyAll() then moves the
  // slider to that step.
  opt::setFloat(opt::RenderScale, std::round(v * 20.0f) / 20.0f);  // 5 % steps
  applyAll();
}

void Settings::NextQuality(int step) {
  // Wraps both ways over the three qualities 0 to 2: a step of 1 from 2 gives 0, a step of -1 from
  // 0 gives 2.
  opt::setInt(opt::RenderQuality, ((opt::getInt(opt::RenderQuality) + step) % 3 + 3) % 3);
  click();
  applyAll();
}

void Settings::SetInterfaceScale(float v) {
  if (refreshing_) return;
  opt::setFloat(opt::InterfaceScale, std::round(v * 20.0f) / 20.0f);  // 5 % steps
  applyAll();
}

void Settings::ToggleLargeText() {
  opt::setBool(opt::LargeText, !opt::getBool(opt::LargeText));
  click();
  applyAll();
}

void Settings::ToggleColourBlind() {
  opt::setBool(opt::ColourBlindSafe, !opt::getBool(opt::ColourBlindSafe));
  click();
  applyAll();
}

void Settings::TogglePauseWhenAway() {
  opt::setBool(opt::PauseWhenAway, !opt::getBool(opt::PauseWhenAway));
  click();
  applyAll();
}

namespace {

// The options on each tab, in the tabs' order; the controls tab has the key bindings instead.
const std::vector<const opt::Option*>& optionsOfTab(int tab) {
  // The position in this table is the tab index, so its order has to match the pages, kTabNames
  // and the index 3 that ResetTab() uses for the controls. An option left out of its tab's list is
  // not reset with that tab.
  static const std::vector<std::vector<const opt::Option*>> tabs = {
      {&opt::MasterVolume, &opt::MusicVolume, &opt::EffectsVolume, &opt::StopTone, &opt::SpeedWarning},
      {&opt::Fullscreen, &opt::WindowSize, &opt::VSync, &opt::RenderScale, &opt::RenderQuality},
      {&opt::InterfaceScale, &opt::LargeText, &opt::ColourBlindSafe, &opt::PauseWhenAway},
      {}};
  static const std::vector<const opt::Option*> none;
  // An index outside the table gets the empty list, so a reset there deletes no option.
  return tab >= 0 && tab < static_cast<int>(tabs.size()) ? tabs[static_cast<std::size_t>(tab)] : none;
}

const char* const kTabNames[] = {"sound", "display", "interface", "controls"};

}  // namespace

void Settings::AskReset() {
  click();
  // A scene without the dialog has no way to ask, so the reset is done right away.
  if (!resetDialog) {
    ResetTab();
    return;
  }
  // The bound 4 is the length of kTabNames; a tab beyond it leaves the dialog's text as it is.
  if (resetDialogText && tab_ >= 0 && tab_ < 4)
    resetDialogText->text = std::string("The ") + kTabNames[tab_] + " settings go back to their defaults; the other tabs stay as they are.";
  resetDialog->setActive(true);
}

void Settings::CancelReset() {
  click();
  if (resetDialog) resetDialog->setActive(false);
}

void Settings::ResetTab() {
  if (resetDialog) resetDialog->setActive(false);
  // The keys are deleted rather than overwritten, so no default has to be repeated here and the
  // options read as never set.
  for (const opt::Option* o : optionsOfTab(tab_)) engine::Prefs::store().deleteKey(o->name);
  // The controls tab has no options in the table; its key bindings are reset through their own
  // component.
  if (tab_ == 3 && controls) controls->ResetBindings();
  click();
  // Comes after the deletions and the bindings, so the engine and the widgets both take up the
  // defaults.
  applyAll();
  engine::Prefs::save();
}

void Settings::ResetToDefaults() {
  opt::resetAll();
  click();
  applyAll();
  engine::Prefs::save();
}

void Settings::remember() {
  stored_.clear();
  // An option that was never stored is remembered as an empty value, which tells Back() to delete
  // its key instead of writing one.
  for (const opt::Option* o : opt::all()) stored_[o->name] = engine::Prefs::store().get(o->name);
}

void Settings::Open() {
  click();
  // Taken on every opening, since options may have changed since the scene started; refresh()
  // below redraws the widgets for the same reason.
  remember();
  if (returnTo) returnTo->setActive(false);
  if (overlay) overlay->setActive(true);
  else faults_.report(*this, "overlay", "is missing: there is no panel to open");
  refresh();
  ShowTab(tab_);
}

void Settings::Back() {
  click();
  // The page's changes in one save; a failed one puts the options back as stored.
  if (!engine::Prefs::save()) {
    engine::Notice::show("Could not save: " + engine::Prefs::lastError());
    // Undone: the options read again as the store holds them.
    for (const auto& [key, value] : stored_) {
      // Each option goes back to its remembered value, and one that had none loses its key again.
      if (value) engine::Prefs::store().setValue(key, *value);
      else engine::Prefs::deleteKey(key);
    }
    // The engine still runs on the undone changes at this point, so the restored options have to
    // be applied to it as well.
    applyAll();
  }
  // On either path the store now holds what the next visit starts from, so the copy is renewed.
  remember();
  // With an overlay the page closes in place and the screen beneath returns; without one the page
  // is its own scene and has to load the one to go back to. A failed save does not keep the player
  // here.
  if (overlay) {
    overlay->setActive(false);
    if (returnTo) returnTo->setActive(true);
    return;
  }
  engine::SceneManager::instance().loadScene(backScene);
}

}  // namespace menus

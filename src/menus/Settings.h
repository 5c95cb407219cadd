#pragma once
// The settings panel: one component behind both the "Settings" screen (reached from "Home")
// and the overlay that the pause dialog opens over a paused level. Every change applies at
// once (the mix, the window, the interface) and is stored under the option's own key
// (progress/SettingsKeys.h); the store is saved when the panel closes.
//
// Closing: with `overlay` set the panel hides it and shows `returnTo` again (the pause
// dialog), so the level goes on where it was; without, it loads `backScene`.
//
// The volume sliders are heard while they move: master and effects play the click, music a
// short phrase of the music, at most every `previewInterval` seconds of unscaled time.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneFault.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "menus/ControlsPanel.h"

namespace menus {

class Settings : public engine::Component {
 public:
  // Tabs: pages[i] shows while tabs[i] is lit.
  std::vector<engine::GameObject*> pages;
  std::vector<engine::Image*> tabs;

  engine::Slider* masterSlider = nullptr;
  engine::Slider* musicSlider = nullptr;
  engine::Slider* effectsSlider = nullptr;
  engine::Slider* announcementSlider = nullptr;
  engine::Slider* renderScaleSlider = nullptr;
  engine::Slider* interfaceScaleSlider = nullptr;
  // Value readouts ("80 %") beside the sliders, and the captions of the toggles and choices.
  engine::Text* masterText = nullptr;
  engine::Text* musicText = nullptr;
  engine::Text* effectsText = nullptr;
  engine::Text* renderScaleText = nullptr;
  engine::Text* interfaceScaleText = nullptr;
  engine::Text* stopToneText = nullptr;
  engine::Text* speedWarningText = nullptr;
  engine::Text* announcementsText = nullptr;
  engine::Text* announcementText = nullptr;  // the announcements' volume
  engine::Text* fullscreenText = nullptr;
  engine::Text* windowSizeText = nullptr;
  engine::Text* vsyncText = nullptr;
  engine::Text* qualityText = nullptr;
  engine::Text* largeTextText = nullptr;
  engine::Text* colourBlindText = nullptr;
  engine::Text* pauseAwayText = nullptr;  // optional
  // "Reset to defaults" resets the shown tab only, after this dialog asks (optional: without
  // it the reset is at once). The controls tab resets the key bindings through `controls`.
  engine::GameObject* resetDialog = nullptr;
  engine::Text* resetDialogText = nullptr;
  ControlsPanel* controls = nullptr;

  engine::AudioSource* preview = nullptr;  // plays the previews
  engine::AudioClip* clickSound = nullptr;
  engine::AudioClip* musicSample = nullptr;
  float previewInterval = 0.12f;  // [s] between two previews of a moving slider

  engine::GameObject* overlay = nullptr;   // set: the panel is an overlay of this object
  engine::GameObject* returnTo = nullptr;  // shown again when the overlay closes
  std::string backScene = "Home";

  void start() override;

  void ShowTab(int index);
  void SetMasterVolume(float v);
  void SetMusicVolume(float v);
  void SetEffectsVolume(float v);
  void ToggleStopTone();
  void ToggleSpeedWarning();
  void ToggleAnnouncements();
  void SetAnnouncementVolume(float v);
  void ToggleFullscreen();
  void NextWindowSize(int step);  // +1 / -1 through the sizes
  void ToggleVSync();
  void SetRenderScale(float v);
  void NextQuality(int step);
  void SetInterfaceScale(float v);
  void ToggleLargeText();
  void ToggleColourBlind();
  void TogglePauseWhenAway();
  void AskReset();     // the confirmation for the shown tab
  void ResetTab();     // the shown tab's settings back to their defaults
  void CancelReset();
  void ResetToDefaults();
  void Open();  // the overlay: shows it over `returnTo`, which hides
  void Back();  // closes: saves, then the overlay hides or `backScene` loads

  int shownTab() const { return tab_; }

  static void reflect(engine::TypeBuilder<Settings>& t) {
    using S = Settings;
    t.field("pages", &S::pages, engine::rules::atLeast(4))
        .field("tabs", &S::tabs, engine::rules::atLeast(4))
        .field("masterSlider", &S::masterSlider, engine::rules::required())
        .field("musicSlider", &S::musicSlider, engine::rules::required())
        .field("effectsSlider", &S::effectsSlider, engine::rules::required())
        .field("renderScaleSlider", &S::renderScaleSlider, engine::rules::required())
        .field("interfaceScaleSlider", &S::interfaceScaleSlider, engine::rules::required())
        .field("masterText", &S::masterText)
        .field("musicText", &S::musicText)
        .field("effectsText", &S::effectsText)
        .field("renderScaleText", &S::renderScaleText)
        .field("interfaceScaleText", &S::interfaceScaleText)
        .field("stopToneText", &S::stopToneText)
        .field("speedWarningText", &S::speedWarningText)
        .field("announcementSlider", &S::announcementSlider)
        .field("announcementsText", &S::announcementsText)
        .field("announcementText", &S::announcementText)
        .field("fullscreenText", &S::fullscreenText)
        .field("windowSizeText", &S::windowSizeText)
        .field("vsyncText", &S::vsyncText)
        .field("qualityText", &S::qualityText)
        .field("largeTextText", &S::largeTextText)
        .field("colourBlindText", &S::colourBlindText)
        .field("pauseAwayText", &S::pauseAwayText)
        .field("resetDialog", &S::resetDialog)
        .field("resetDialogText", &S::resetDialogText)
        .field("controls", &S::controls)
        .field("preview", &S::preview)
        .field("clickSound", &S::clickSound)
        .field("musicSample", &S::musicSample)
        .field("previewInterval", &S::previewInterval, engine::rules::range(0, 5))
        .field("overlay", &S::overlay)
        .field("returnTo", &S::returnTo)
        .field("backScene", &S::backScene)
        .method("ShowTab", &S::ShowTab)
        .method("SetMasterVolume", &S::SetMasterVolume)
        .method("SetMusicVolume", &S::SetMusicVolume)
        .method("SetEffectsVolume", &S::SetEffectsVolume)
        .method("ToggleStopTone", &S::ToggleStopTone)
        .method("ToggleSpeedWarning", &S::ToggleSpeedWarning)
        .method("ToggleAnnouncements", &S::ToggleAnnouncements)
        .method("SetAnnouncementVolume", &S::SetAnnouncementVolume)
        .method("ToggleFullscreen", &S::ToggleFullscreen)
        .method("NextWindowSize", &S::NextWindowSize)
        .method("ToggleVSync", &S::ToggleVSync)
        .method("SetRenderScale", &S::SetRenderScale)
        .method("NextQuality", &S::NextQuality)
        .method("SetInterfaceScale", &S::SetInterfaceScale)
        .method("ToggleLargeText", &S::ToggleLargeText)
        .method("ToggleColourBlind", &S::ToggleColourBlind)
        .method("TogglePauseWhenAway", &S::TogglePauseWhenAway)
        .method("AskReset", &S::AskReset)
        .method("ResetTab", &S::ResetTab)
        .method("CancelReset", &S::CancelReset)
        .method("ResetToDefaults", &S::ResetToDefaults)
        .method("Open", &S::Open)
        .method("Back", &S::Back);
  }

 private:
  int tab_ = 0;
  bool refreshing_ = false;     // sliders being set from the store: no store writes, no previews
  double lastPreview_ = -1e9;   // unscaled time of the last preview, [s]
  engine::FaultOnce faults_;

  // The options as the store held them when the panel opened or last saved.
  std::map<std::string, std::optional<engine::PrefsStore::Value>> stored_;
  void remember();
  void refresh();  // every widget from the stored options
  void applyAll();
  void previewSound(engine::AudioClip* clip);
  void click();
};

}  // namespace menus

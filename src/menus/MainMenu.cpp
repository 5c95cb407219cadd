/*
 * Answers the home screen's buttons by acting on the stored progress, the audio system, the
 * platform or the scene loader. The balance label is written from the stored coin total, on the
 * first frame and again after a coin grant, so the screen holds no amount of its own. Play and
 * Settings raise the loading panel before they ask for the next scene. The one thing remembered
 * between presses is a panel position, for the pair of panel-moving methods.
 */
#include "menus/MainMenu.h"

#include "engine/runtime/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "flow/ScreenSupport.h"
#include "menus/ShopRecords.h"
#include "progress/ProgressKeys.h"
#include "progress/SettingsKeys.h"

namespace menus {

void MainMenu::start() { updateCash(); }

void MainMenu::click() { flow::screen::playOnMainCamera(*this, faults_, clickSound, "clickSound"); }

void MainMenu::updateCash() {
  if (Cash_Text) Cash_Text->text = flow::screen::coins(progress::get(progress::TotalCoins));
  else faults_.report(*this, "Cash_Text", "is missing");
}

void MainMenu::PlayButton_OnClickListener() {
  click();
  flow::screen::show(*this, faults_, loading, "loading", true);
  engine::SceneManager::instance().loadScene("ModeSelection");
}

void MainMenu::SettingsButton_OnClickListener() {
  flow::screen::show(*this, faults_, loading, "loading", true);
  engine::SceneManager::instance().loadScene("Settings");
}

void MainMenu::MoreButton_OnClickListener() { click(); }
void MainMenu::FeedbackButton_OnClickListener() { click(); }

void MainMenu::Exit_YesButton_OnClickListener() {
  click();
  engine::Platform::quit();
}

void MainMenu::Exit_NoButton_OnClickListener() { click(); }

void MainMenu::Privacy() { engine::Platform::openUrl(engine::Platform::webPages().privacyPolicy); }

void MainMenu::buyCash(int cash) {
  // The store is changed first because updateCash() reads the total back from it: 500 coins and a
  // grant of 200 put 700 on the label.
  progress::set(progress::TotalCoins, progress::get(progress::TotalCoins) + static_cast<float>(cash));
  updateCash();
}

void MainMenu::unlockAllTrains() {
  // Status keys of 0 to 12, as the home screen always wrote them, then the keys that make the
  // trains playable, as the train screen writes them.
  progress::setItem(shop::trainRecordName(0), progress::kItemStatus, 1);
  shop::grantAllTrains();
}

void MainMenu::unlockAllLevels() { shop::openAllLevels(); }

void MainMenu::unlockAllTrainsAndLevels() {
  unlockAllTrains();
  unlockAllLevels();
}

void MainMenu::volumeOnOff() {
  if (!engine::Engine::exists()) return;
  engine::AudioSystem& audio = engine::Engine::current().audio();
  // `on` is the state to switch to, not the present one. Exactly 0 counts as muted, so a volume of
  // 0.4 goes to 0 and the next press brings 1, not 0.4.
  const bool on = audio.listenerVolume() == 0.0f;
  audio.setListenerVolume(on ? 1.0f : 0.0f);
  if (soundImage) soundImage->sprite = on ? soundOn : soundOff;
  else faults_.report(*this, "soundImage", "is missing");
}

// The options and key bindings are not progress: the dialog promises coins, trains and
// levels, and a player starting over keeps the controls set up.
void MainMenu::deletpref() { progress::settings::deleteAllButSettings(); }

void MainMenu::Set_rect_trnasform(engine::RectTransform* rect) {
  if (!rect) {
    faults_.report(*this, "Set_rect_trnasform", "was given no rectangle");
    return;
  }
  // There is room for one position: a second call before Reset_rect() overwrites the first, and a
  // Reset_rect() with nothing remembered moves the panel to (0, 0).
  rect_old_pos = engine::Vec3(rect->anchoredPosition, 0.0f);
  rect->anchoredPosition = engine::Vec2(0.0f);
}

void MainMenu::Reset_rect(engine::RectTransform* rect) {
  if (rect) rect->anchoredPosition = engine::Vec2(rect_old_pos.x, rect_old_pos.y);
}

}  // namespace menus

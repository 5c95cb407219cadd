/*
 * Keeps one index into two parallel lists, trains and shop records, and moves the camera, the
 * panels and the browse buttons whenever that index changes. start() has to run first: it cuts
 * both lists down to the current mode, so later indices count from that mode's first train, while
 * the store holds indices over the full list. Browsing goes through showTrain() and setPanel(),
 * and PlayBtn() either opens the offer for a locked train or stores the choice and loads the level
 * screen after a short wait. Missing scene references are reported through faults_ and the rest of
 * the step carries on where it can.
 */
#include "menus/CarSelectionScript.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/Prefs.h"
#include "flow/ScreenSupport.h"
#include "flow/Shake.h"
#include "menus/ShopRecords.h"
#include "progress/GameData.h"
#include "progress/ProgressKeys.h"

namespace menus {

// Gives null for an index outside the list as well as for an empty slot, so callers need only one
// test.
engine::GameObject* CarSelectionScript::trainAt(int index) {
  if (index < 0 || index >= static_cast<int>(All_Items.size())) return nullptr;
  return All_Items[static_cast<std::size_t>(index)];
}

Items_* CarSelectionScript::recordAt(int index) {
  if (index < 0 || index >= static_cast<int>(Item_Buttons.size())) return nullptr;
  return Item_Buttons[static_cast<std::size_t>(index)];
}

void CarSelectionScript::start() {
  Current_Item_Index = 0;
  // Index 0 has nothing before it, so the way back stays hidden until the player moves on.
  showButton(Reverse_Btn, "Reverse_Btn", false);
  mode_ = progress::get(progress::mode);
  if (const auto slice = progress::data::trainsOfMode(mode_)) {
    // One past the mode's last train in the full list: for mode 1, first 7 and count 5 give 12.
    const std::size_t end = static_cast<std::size_t>(slice->first + slice->count);
    // Both lists are measured before either is cut, because trimming just one would pair trains
    // with the wrong records.
    if (All_Items.size() < end || Item_Buttons.size() < end) {
      faults_.report(*this, "All_Items", "needs " + std::to_string(end) + " trains and records for mode " +
                                             std::to_string(mode_) + "; the showroom stays as the scene set it");
    } else {
      // The slices are copied into new vectors first, since the source range lies in the very
      // vectors being replaced.
      std::vector<engine::GameObject*> trains(All_Items.begin() + slice->first, All_Items.begin() + end);
      std::vector<Items_*> records(Item_Buttons.begin() + slice->first, Item_Buttons.begin() + end);
      All_Items = std::move(trains);
      Item_Buttons = std::move(records);
      for (engine::GameObject* t : All_Items)
        if (t) t->setActive(true);
      setPanel(0, true);
      openOnLastTrain(slice->first);
    }
  }
  updateCash();
}

// The screen opens on the train last played in this mode, the camera already there.
void CarSelectionScript::openOnLastTrain(int first) {
  // The stored index counts over all trains, so the slice's first is taken off: a stored 9 in mode
  // 1 becomes 9 - 7 = 2.
  const int index = progress::get(mode_ == 1 ? progress::LastTrainMode1 : progress::LastTrainMode0) - first;
  const int last = static_cast<int>(All_Items.size()) - 1;
  // Index 0 is what start() has already set up. A negative or too large index, or an empty slot,
  // also keeps that opening view.
  if (index <= 0 || index > last || !trainAt(index) || !recordAt(index)) return;
  // Closes the panel start() opened, so that just one panel is left showing.
  setPanel(0, false);
  Current_Item_Index = index;
  showTrain(index);
  setPanel(index, true);
  showButton(Reverse_Btn, "Reverse_Btn", true);
  if (index == last) showButton(Forward_Btn, "Forward_Btn", false);
  // Puts the camera on the view point at once; setting only the target would make it glide there
  // from the first train.
  if (smooth_follow && Temp_view) smooth_follow->gameObject().setPosition(Temp_view->position());
}

// The record sits on a child of the panel, so it is the record's parent that is switched. A
// missing record and a record without a parent give the same report.
void CarSelectionScript::setPanel(int index, bool on) {
  Items_* rec = recordAt(index);
  engine::GameObject* panel = rec ? rec->gameObject().parent() : nullptr;
  if (panel) panel->setActive(on);
  else faults_.report(*this, "Item_Buttons", "element " + std::to_string(index) + " is missing or has no panel");
}

void CarSelectionScript::showButton(engine::Button* b, const char* field, bool on) {
  if (b) b->gameObject().setActive(on);
  else faults_.report(*this, field, "is missing");
}

void CarSelectionScript::hideDialogs() {
  flow::screen::show(*this, faults_, UnlockDialogue, "UnlockDialogue", false);
  flow::screen::show(*this, faults_, WatchVideo_Dialogue, "WatchVideo_Dialogue", false);
  flow::screen::show(*this, faults_, NoVideo_Dialogue, "NoVideo_Dialogue", false);
}

// Activates the train and aims the camera at its view point (the last direct child tagged
// "view"); a train without one leaves the camera on the previous view point.
void CarSelectionScript::showTrain(int index) {
  engine::GameObject* train = trainAt(index);
  if (!train) {
    faults_.report(*this, "All_Items", "element " + std::to_string(index) + " is missing");
    return;
  }
  train->setActive(true);
  for (engine::GameObject* c : train->children())
    if (c->compareTag("view")) Temp_view = c;
  if (smooth_follow) {
    // The target is set even if this train had no view point, in which case Temp_view still holds
    // the earlier one.
    smooth_follow->target = Temp_view;
    smooth_follow->speed = kFollowSpeed;
  } else {
    faults_.report(*this, "smooth_follow", "is missing");
  }
}

void CarSelectionScript::SelectNext() {
  const int last = static_cast<int>(All_Items.size()) - 1;
  // On the last train the index stays put, but the dialogs still close, the click still sounds and
  // Forward_Btn is still blocked for a moment.
  if (Current_Item_Index < last) {
    ++Current_Item_Index;
    showTrain(Current_Item_Index);
    setPanel(Current_Item_Index, true);
    setPanel(Current_Item_Index - 1, false);
    // After a step forward there is always a train behind, so the way back can be shown without a
    // test.
    showButton(Reverse_Btn, "Reverse_Btn", true);
    if (Current_Item_Index == last) showButton(Forward_Btn, "Forward_Btn", false);
  }
  hideDialogs();
  Click_Sound();
  startRoutine(delay(Forward_Btn));
}

void CarSelectionScript::SelectPrev() {
  if (Current_Item_Index > 0) {
    --Current_Item_Index;
    showTrain(Current_Item_Index);
    setPanel(Current_Item_Index, true);
    setPanel(Current_Item_Index + 1, false);
    // Unlike in SelectNext(), the block starts only when the index really moved.
    startRoutine(delay(Reverse_Btn));
    showButton(Forward_Btn, "Forward_Btn", true);
    if (Current_Item_Index == 0) showButton(Reverse_Btn, "Reverse_Btn", false);
  }
  hideDialogs();
  Click_Sound();
}

void CarSelectionScript::PlayBtn() {
  Items_* rec = recordAt(Current_Item_Index);
  engine::GameObject* train = trainAt(Current_Item_Index);
  if (!rec || !train) {
    faults_.report(*this, "Item_Buttons", "has no record or train at " + std::to_string(Current_Item_Index));
    return;
  }
  if (!rec->Item_Status) {
    engine::Log::debug("Not Availabe");
    // The panel under the train shakes while the offer comes up with its price and the locked sound.
    if (engine::GameObject* card = rec->gameObject().parent())
      if (auto* shake = card->getComponent<flow::Shake>()) shake->play();
    rec->Button_Click();
    return;
  }
  // The name first, then the index, which replaces it.
  engine::Prefs::setString(progress::SelectedCArs.name, train->name());
  // Turns the index within the slice back into one over the full list, the reverse of
  // openOnLastTrain(): index 2 in mode 1 is stored as 2 + 7 = 9.
  const int offset = mode_ == 1 ? progress::data::kModeTrains[1].first : 0;
  progress::set(mode_ == 1 ? progress::LastTrainMode1 : progress::LastTrainMode0, Current_Item_Index + offset);
  progress::save(progress::SelectedCArs, Current_Item_Index + offset);
  flow::screen::show(*this, faults_, Loading_image, "Loading_image", true);
  if (auto* own = getComponent<engine::AudioSource>()) own->stop();
  Click_Sound();
  // The trains share a parent object, and switching that off hides them together behind the
  // loading image.
  if (engine::GameObject* showroom = train->parent()) showroom->setActive(false);
  startRoutine(delayLoadLEvel());
}

void CarSelectionScript::Back_Btn() {
  Click_Sound();
  engine::SceneManager::instance().loadScene("ModeSelection");
}

// Only these three load "Levels", a scene this build does not have: the regular way to a
// level is the level screen. The request is logged and ignored by the scene manager.
void CarSelectionScript::Goes_Free_Mode() {
  engine::SceneManager::instance().loadScene("Levels");
  flow::screen::show(*this, faults_, Loading_image, "Loading_image", true);
}
void CarSelectionScript::Goes_Career_Mode() { Goes_Free_Mode(); }
void CarSelectionScript::Goes_Butten() { Goes_Free_Mode(); }

void CarSelectionScript::Click_Sound() {
  flow::screen::playOnMainCamera(*this, faults_, ClickSound, "ClickSound");
}

// The label is a copy of the stored balance and does not follow it, so this must be called after
// each change to TotalCoins.
void CarSelectionScript::updateCash() {
  if (store_Cash_Text) store_Cash_Text->text = flow::screen::coins(progress::get(progress::TotalCoins));
  else faults_.report(*this, "store_Cash_Text", "is missing");
}

void CarSelectionScript::buyCash(int cash) {
  progress::set(progress::TotalCoins, progress::get(progress::TotalCoins) + static_cast<float>(cash));
  updateCash();
}

// Reaches only the records of the current mode, because start() has cut Item_Buttons by then.
void CarSelectionScript::grantTrains() {
  for (Items_* rec : Item_Buttons)
    if (rec) rec->changeStatus();
}

void CarSelectionScript::unlockAllTrains() {
  // The store is written before the records on screen are told to change.
  shop::grantAllTrains();
  engine::Prefs::save();
  grantTrains();
}

void CarSelectionScript::unlockAllLevels() {
  shop::openAllLevels();
  engine::Prefs::save();
}

// Repeats the two grants instead of calling the two methods above, so there is a single save for
// both.
void CarSelectionScript::unlockAllTrainsAndLevels() {
  shop::grantAllTrains();
  shop::openAllLevels();
  engine::Prefs::save();
  grantTrains();
}

// Moves the rectangle onto its anchor and remembers where it was. There is one slot for this, so a
// second call before Reset_rect() overwrites the first position.
void CarSelectionScript::Set_rect_trnasform(engine::RectTransform* rect) {
  if (!rect) {
    faults_.report(*this, "Set_rect_trnasform", "was given no rectangle");
    return;
  }
  rect_old_pos = engine::Vec3(rect->anchoredPosition, 0.0f);
  rect->anchoredPosition = engine::Vec2(0.0f);
}

void CarSelectionScript::Reset_rect(engine::RectTransform* rect) {
  if (rect) rect->anchoredPosition = engine::Vec2(rect_old_pos.x, rect_old_pos.y);
}

// Blocks the button for kButtonBlock seconds so that quick clicks do not skip through trains. The
// pointer is used again after the wait, so the button has to live that long.
engine::Routine CarSelectionScript::delay(engine::Button* obj) {
  if (!obj) co_return;
  obj->interactable = false;
  auto w = wait(kButtonBlock);
  co_await w;
  obj->interactable = true;
}

engine::Routine CarSelectionScript::delayLoadLEvel() {
  auto w = wait(kLoadDelay);
  co_await w;
  engine::SceneManager::instance().loadScene("LevelSelection");
}

}  // namespace menus

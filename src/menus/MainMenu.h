#pragma once
// The home screen: the coin balance and the screen's buttons (play, the exit dialog, the
// privacy page, the sound toggle, coin and unlock grants, deleting all progress, two
// panel-moving operations).
//
// The train grant here writes what the train screen's grant writes (the purchase key and the
// status key of every "Subway Train" record, 1 to 12) and also the status keys of 0, so a
// train it grants is playable at once; no save follows, as with the other grants of this
// screen.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneFault.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace menus {

class MainMenu : public engine::Component {
 public:
  engine::Text* Cash_Text = nullptr;
  engine::Image* soundImage = nullptr;
  std::string soundOn;   // sprite while sound is on
  std::string soundOff;  // sprite while sound is off
  engine::AudioClip* clickSound = nullptr;
  engine::GameObject* loading = nullptr;

  void start() override;

  void updateCash();
  void PlayButton_OnClickListener();
  void SettingsButton_OnClickListener();  // the "Settings" screen
  void MoreButton_OnClickListener();
  void FeedbackButton_OnClickListener();
  void SendFeedbackMail() {}
  void Rate_Us() {}
  void Exit_YesButton_OnClickListener();
  void Exit_NoButton_OnClickListener();
  void Privacy();
  void buyCash(int cash);
  void unlockAllTrains();
  void unlockAllLevels();
  void unlockAllTrainsAndLevels();
  void volumeOnOff();
  void deletpref();
  void Set_rect_trnasform(engine::RectTransform* rect);
  void Reset_rect(engine::RectTransform* rect);

  engine::Vec3 rememberedRect() const { return rect_old_pos; }

  static void reflect(engine::TypeBuilder<MainMenu>& t) {
    using M = MainMenu;
    t.field("Cash_Text", &M::Cash_Text, engine::rules::required())
        .field("soundImage", &M::soundImage, engine::rules::required())
        .field("soundOn", &M::soundOn)
        .field("soundOff", &M::soundOff)
        .field("clickSound", &M::clickSound, engine::rules::required())
        .field("loading", &M::loading, engine::rules::required())
        .method("updateCash", &M::updateCash)
        .method("PlayButton_OnClickListener", &M::PlayButton_OnClickListener)
        .method("SettingsButton_OnClickListener", &M::SettingsButton_OnClickListener)
        .method("MoreButton_OnClickListener", &M::MoreButton_OnClickListener)
        .method("FeedbackButton_OnClickListener", &M::FeedbackButton_OnClickListener)
        .method("SendFeedbackMail", &M::SendFeedbackMail)
        .method("Rate_Us", &M::Rate_Us)
        .method("Exit_YesButton_OnClickListener", &M::Exit_YesButton_OnClickListener)
        .method("Exit_NoButton_OnClickListener", &M::Exit_NoButton_OnClickListener)
        .method("Privacy", &M::Privacy)
        .method("buyCash", &M::buyCash)
        .method("unlockAllTrains", &M::unlockAllTrains)
        .method("unlockAllLevels", &M::unlockAllLevels)
        .method("unlockAllTrainsAndLevels", &M::unlockAllTrainsAndLevels)
        .method("volumeOnOff", &M::volumeOnOff)
        .method("deletpref", &M::deletpref)
        .method("Set_rect_trnasform", &M::Set_rect_trnasform)
        .method("Reset_rect", &M::Reset_rect);
  }

 private:
  engine::Vec3 rect_old_pos{0.0f};  // anchored position remembered by Set_rect_trnasform, [px]
  engine::FaultOnce faults_;
  void click();
};

}  // namespace menus

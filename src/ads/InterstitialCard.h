#pragma once
// The desktop interstitial on screen: a persistent modal canvas with one full-screen card.
// The close button appears after `closeDelay` seconds of real time (a paused game still lets
// the player close it); Close() removes the whole overlay at the end of the frame and the
// game below gets its input back.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/ui/Text.h"

namespace engine {
class SceneManager;
}

namespace ads {

// One advert, as read from assets/ads/cards.json.
struct Card {
  std::string title;
  std::string text;
  std::string url;  // the store page when the card promotes it, else empty
  int train = -1;   // the train index (0..11) it offers, else -1
  engine::Color background{0.1f, 0.1f, 0.15f, 1.0f};
  engine::Color body{0.8f, 0.2f, 0.1f, 1.0f};    // the train drawn on the card
  engine::Color accent{0.9f, 0.9f, 0.9f, 1.0f};
};

class InterstitialCard : public engine::Component {
 public:
  engine::GameObject* closeButton = nullptr;
  engine::Text* countdown = nullptr;  // "Close in 3" until the button shows
  std::string url;                    // opened by OpenStore(); empty: no store button
  float closeDelay = 3.0f;            // unscaled [s]

  void update() override;
  void Close();
  void OpenStore();
  bool closable() const { return elapsed_ >= closeDelay; }

  static void reflect(engine::TypeBuilder<InterstitialCard>& t) {
    t.field("closeButton", &InterstitialCard::closeButton)
        .field("countdown", &InterstitialCard::countdown)
        .field("url", &InterstitialCard::url)
        .field("closeDelay", &InterstitialCard::closeDelay, {.min = 0, .max = 60})
        .method("Close", &InterstitialCard::Close)
        .method("OpenStore", &InterstitialCard::OpenStore);
  }

 private:
  float elapsed_ = 0.0f;  // unscaled [s] since shown
};

// Puts `card` over the game: a root object "Interstitial" in the persistent scene (a scene
// load under it does not take it away), drawn above every canvas, taking all input.
InterstitialCard* showInterstitial(engine::SceneManager& scenes, const Card& card);

}  // namespace ads

/*
 * Builds an advert overlay out of engine UI objects and runs its close timer. showInterstitial()
 * creates one root object that carries the canvas, the modal layer and the InterstitialCard
 * component, then hangs the card's widgets below it. The buttons reach the component through
 * bindings by name, so a click ends in Close() or OpenStore(). update() adds up unscaled time and
 * swaps the countdown for the close button once closable() holds.
 */
#include "ads/InterstitialCard.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ModalLayer.h"
#include "engine/ui/RectTransform.h"

namespace ads {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

// The number shown is the remaining time rounded up: with a delay of 3 s, 0.5 s elapsed gives
// ceil(2.5) = 3 and 2.2 s gives ceil(0.8) = 1. The max() keeps it from reaching 0 or below after
// the delay, when the text is hidden anyway.
void InterstitialCard::update() {
  elapsed_ += engine::Time::unscaledDeltaTime();
  const bool open = closable();
  if (closeButton && closeButton->activeSelf() != open) closeButton->setActive(open);
  if (countdown) {
    countdown->gameObject().setActive(!open);
    const int left = std::max(1, int(std::ceil(closeDelay - elapsed_)));
    countdown->text = "Close in " + std::to_string(left);
  }
}

// Tests the delay itself instead of relying on the hidden button, because reflect() also registers
// it as a method callable by name.
void InterstitialCard::Close() {
  if (!closable()) return;
  engine::SceneManager::instance().destroy(*gameObject().root());
}

void InterstitialCard::OpenStore() {
  if (!url.empty()) engine::Platform::openUrl(url);
}

namespace {

constexpr int kOverlayOrder = 1000;  // above every scene canvas

// A widget rectangle: anchored at `anchor` (fractions of the parent), `size` in reference px.
GameObject* panel(engine::SceneManager& scenes, GameObject* parent, const std::string& name, Vec2 anchor,
                  Vec2 offset, Vec2 size) {
  GameObject* o = scenes.createObject(name, parent);
  auto* rt = o->addComponent<engine::RectTransform>();
  // Both anchors sit on one point, so the widget keeps its size whatever the size of the parent.
  rt->anchorMin = rt->anchorMax = anchor;
  rt->pivot = Vec2(0.5f);
  rt->anchoredPosition = offset;
  rt->sizeDelta = size;
  return o;
}

engine::Image* fill(GameObject* o, Color c, const std::string& sprite = {}) {
  auto* img = o->addComponent<engine::Image>();
  img->color = c;
  img->sprite = sprite;
  return img;
}

engine::Text* label(GameObject* o, const std::string& text, int size, Color c, int alignment = 4) {
  auto* t = o->addComponent<engine::Text>();
  t->text = text;
  t->fontSize = size;
  t->color = c;
  t->alignment = alignment;
  return t;
}

// The component and the method are looked up by these strings, so they have to match what
// InterstitialCard registers in reflect(). Renaming Close or OpenStore means changing the callers
// here too.
void bind(engine::Button* b, GameObject* target, const std::string& method) {
  engine::Binding x;
  x.target = target;
  x.component = "InterstitialCard";
  x.method = method;
  b->onClick.push_back(x);
}

// A side view of one of the game's trains: cab and two coaches with windows and wheels.
void drawTrain(engine::SceneManager& scenes, GameObject* card, const Card& c) {
  GameObject* train = panel(scenes, card, "Train", Vec2(0.5f, 0.5f), Vec2(0, 10), Vec2(760, 120));
  const Color glass(0.75f, 0.85f, 0.95f, 1.0f);
  const Color wheel(0.08f, 0.08f, 0.09f, 1.0f);
  fill(panel(scenes, train, "Rail", Vec2(0.5f, 0.0f), Vec2(0, -4), Vec2(780, 6)), Color(0.55f, 0.55f, 0.58f, 1));
  // Car centres fall at -260, 0 and 260. With bodies 240 wide that leaves gaps of 20, and the
  // three span -380 to 380, exactly the 760 of the "Train" panel.
  const float x0 = -260.0f;
  for (int k = 0; k < 3; ++k) {
    const float x = x0 + k * 260.0f;
    fill(panel(scenes, train, "Car" + std::to_string(k), Vec2(0.5f, 0.5f), Vec2(x, 6), Vec2(240, 90)), c.body,
         "rounded");
    fill(panel(scenes, train, "Stripe" + std::to_string(k), Vec2(0.5f, 0.5f), Vec2(x, -22), Vec2(240, 10)), c.accent);
    // Window centres lie at -84, -28, 28 and 84 from the middle of the car; the outer edges reach
    // 104, inside the half width of 120.
    for (int w = 0; w < 4; ++w)
      fill(panel(scenes, train, "Window", Vec2(0.5f, 0.5f), Vec2(x - 84 + w * 56, 22), Vec2(40, 26)), glass,
           "rounded");
    for (float dx : {-80.0f, -52.0f, 52.0f, 80.0f})
      fill(panel(scenes, train, "Wheel", Vec2(0.5f, 0.5f), Vec2(x + dx, -44), Vec2(26, 26)), wheel, "round");
  }
}

}  // namespace

// The returned component belongs to the root object, so a caller must not use the pointer once
// Close() has destroyed the overlay.
InterstitialCard* showInterstitial(engine::SceneManager& scenes, const Card& c) {
  GameObject* root = scenes.createObject("Interstitial");
  root->addComponent<engine::Canvas>()->sortingOrder = kOverlayOrder;
  root->addComponent<engine::ModalLayer>();
  auto* self = root->addComponent<InterstitialCard>();
  self->url = c.url;

  fill(panel(scenes, root, "Backdrop", Vec2(0.5f), Vec2(0), Vec2(4000, 4000)), Color(0.01f, 0.02f, 0.03f, 0.7f));
  GameObject* card = panel(scenes, root, "Card", Vec2(0.5f), Vec2(0), Vec2(960, 560));
  fill(card, c.background);
  fill(panel(scenes, card, "Band", Vec2(0.5f, 0), Vec2(0, 4), Vec2(960, 8)), c.accent);
  GameObject* badge = panel(scenes, card, "Badge", Vec2(0, 1), Vec2(56, -30), Vec2(64, 30));
  fill(badge, Color(0.95f, 0.78f, 0.15f, 1.0f), "rounded");
  label(badge, "AD", 18, Color(0.1f, 0.1f, 0.1f, 1.0f));
  label(panel(scenes, card, "Title", Vec2(0.5f, 1), Vec2(0, -80), Vec2(820, 70)), c.title, 48, Color(1, 1, 1, 1));
  drawTrain(scenes, card, c);
  label(panel(scenes, card, "Text", Vec2(0.5f, 0), Vec2(0, 150), Vec2(820, 70)), c.text, 24,
        Color(0.9f, 0.92f, 0.95f, 1));
  if (!c.url.empty()) {
    GameObject* go = panel(scenes, card, "StoreButton", Vec2(0.5f, 0), Vec2(0, 62), Vec2(320, 64));
    fill(go, Color(0.2f, 0.7f, 0.3f, 1.0f), "rounded");
    bind(go->addComponent<engine::Button>(), root, "OpenStore");
    label(panel(scenes, go, "Label", Vec2(0.5f), Vec2(0), Vec2(300, 60)), "Open the store page", 24, Color(1, 1, 1, 1));
  }
  // The centre is 40 in from the top right corner and the half size is 26, which leaves a margin
  // of 14.
  GameObject* close = panel(scenes, card, "CloseButton", Vec2(1, 1), Vec2(-40, -40), Vec2(52, 52));
  fill(close, Color(0.92f, 0.93f, 0.95f, 1.0f), "round");
  bind(close->addComponent<engine::Button>(), root, "Close");
  label(panel(scenes, close, "Label", Vec2(0.5f), Vec2(0), Vec2(52, 52)), "X", 28, Color(0.1f, 0.1f, 0.12f, 1));
  close->setActive(false);
  self->closeButton = close;
  // Spans -170 to -10 from the right edge and so overlaps the close button; update() shows just
  // one of the two. The literal 3 matches the default closeDelay and stands until the first
  // update() rewrites it.
  self->countdown = label(panel(scenes, card, "Countdown", Vec2(1, 1), Vec2(-90, -40), Vec2(160, 40)), "Close in 3",
                          20, Color(0.85f, 0.87f, 0.9f, 1), 5);
  scenes.dontDestroyOnLoad(*root);
  return self;
}

}  // namespace ads

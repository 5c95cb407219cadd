#pragma once
// Interface pieces of the menu screens and the driving interface, in the game's one look: dark
// translucent panels, white text, the accent colour for actions, green for go, gold for coins.
// Rectangles are on the 1280x720 reference and anchored to an edge, a corner or the centre, so
// every screen fits any window from 800x600 to 2560x1440.
#include <string>
#include <vector>

#include "Content.h"
#include "SceneJson.h"

namespace levelgen::ui {

using glm::dvec2;

extern const Rgba kPanel, kAccent, kGo, kDanger, kGold, kWhite, kDim, kShade;
// The driving interface lets more of the view through and keeps its buttons flat.
extern const Rgba kHudPanel, kHudButton;

struct Box {
  dvec2 anchorMin{0.5}, anchorMax{0.5}, pivot{0.5}, at{0.0}, size{100.0};
};
Box corner(dvec2 anchor, dvec2 at, dvec2 size);  // anchored and pivoted at `anchor`
Box centred(dvec2 at, dvec2 size);
Box stretch();                           // fills the parent
Box span(dvec2 anchorMin, dvec2 anchorMax);  // fills that part of the parent

Json rectTransform(const Box& b);
Json image(const Rgba& color, const std::string& sprite = "");
Json text(const std::string& s, int size, int alignment = 4, const Rgba& color = kWhite);

Obj widget(const std::string& id, const std::string& name, const Box& b);
Obj label(const std::string& id, const std::string& name, const Box& b, const std::string& s, int size,
          int alignment = 4, const Rgba& color = kWhite);
Obj panel(const std::string& id, const std::string& name, const Box& b, const Rgba& color = kPanel,
          const std::string& sprite = "rounded");
struct ButtonStyle {
  Rgba color = kAccent;
  int fontSize = 28;               // of the caption
  std::string sprite = "rounded";  // empty: a plain rectangle
  bool menuTint = true;            // hover lightens, press darkens; false: the engine's own tint
};
inline const ButtonStyle kHudButtonStyle{kHudButton, 26, "rounded", false};  // the driving interface's buttons

// A button; its caption is the child "Label".
Obj button(const std::string& id, const std::string& name, const Box& b, const std::string& caption,
           std::vector<Json> onClick, const ButtonStyle& style = {});
Obj button(const std::string& id, const std::string& name, const Box& b, const std::string& caption,
           std::vector<Json> onClick, const Rgba& color, int fontSize = 28);

// The button its screen or dialog opens focused on (Return / A presses it).
Obj focusedFirst(Obj button);
// Makes `dialog` modal: while it is up the focus stays inside it and the screen below takes no
// input; Escape or the pad's B clicks the first of `closeButtons` that can be clicked.
Obj& modal(Obj& dialog, const std::vector<std::string>& closeButtons);

struct SliderLook {
  double minValue = 0.0, maxValue = 1.0, value = 0.0;
  int direction = 0;  // as engine::Slider::Direction: 0 left to right, 2 bottom to top
  Rgba back = kPanel, fill = kGo, handle = kWhite;
  std::string backSprite = "rounded";
  std::string handleSprite;  // empty: a plain rectangle
  std::vector<Json> onValueChanged;  // bindings; one without an argument gets the new value
};
// A slider with the children the layout moves: "Background", a "Fill" band and a "Handle".
Obj slider(const std::string& id, const std::string& name, const Box& b, const SliderLook& look);
Obj canvas(const std::string& id, const std::string& name, int order, bool active = true);
// A gold padlock (the "padlock" sprite, square) with its shadow; the lock itself is `id`_body.
Obj padlock(const std::string& id, const Box& b);
// The coin balance: a gold coin and the label `labelId`.
Obj coinBadge(const std::string& id, const std::string& labelId, const Box& b);
// The full-screen overlay shown while the next scene loads (inactive).
Obj loadingOverlay(const std::string& id);
// A dim layer over the whole screen (inactive), for a dialog's box.
Obj dimmer(const std::string& id, const std::string& name, double alpha = 0.6);

}  // namespace levelgen::ui

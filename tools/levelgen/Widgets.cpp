/*
 * Builds interface objects as scene JSON in layers: a Box becomes a RectTransform, `widget` puts
 * it on an object, and `label`, `panel` and `button` add what is seen or clicked. The larger
 * pieces are assembled from these, with children added from back to front. Child ids are the given
 * id plus a suffix, so an id must be unique in its scene for its children's ids to be so too; the
 * coin label alone takes its id from the caller.
 */
#include "Widgets.h"

namespace levelgen::ui {

const Rgba kPanel{0.08, 0.10, 0.14, 0.82};
const Rgba kAccent{0.20, 0.50, 0.90, 1.0};
const Rgba kGo{0.34, 0.82, 0.40, 1.0};
const Rgba kDanger{0.90, 0.24, 0.24, 1.0};
const Rgba kGold{1.0, 0.82, 0.20, 1.0};
const Rgba kWhite{1, 1, 1, 1};
const Rgba kDim{0.72, 0.76, 0.82, 1};
const Rgba kShade{0.02, 0.03, 0.05, 0.72};
const Rgba kHudPanel{0.08, 0.10, 0.14, 0.78};
const Rgba kHudButton{0.16, 0.42, 0.78, 0.95};

// One point serves as both anchors and the pivot, so `at` is the offset between the same corner of
// parent and box. With anchor {1, 1} and at {-20, -20} the box's top right corner sits 20 in from
// the parent's.
Box corner(dvec2 anchor, dvec2 at, dvec2 size) { return {anchor, anchor, anchor, at, size}; }
Box centred(dvec2 at, dvec2 size) { return corner({0.5, 0.5}, at, size); }
// With the anchors on opposite corners, `size` is added to the parent's size instead of being the
// size itself; zero leaves no margin.
Box stretch() { return {{0, 0}, {1, 1}, {0.5, 0.5}, {0, 0}, {0, 0}}; }
Box span(dvec2 anchorMin, dvec2 anchorMax) { return {anchorMin, anchorMax, {0.5, 0.5}, {0, 0}, {0, 0}}; }

Json rectTransform(const Box& b) {
  Json c = component("RectTransform");
  c["anchorMin"] = vec(b.anchorMin);
  c["anchorMax"] = vec(b.anchorMax);
  c["pivot"] = vec(b.pivot);
  c["anchoredPosition"] = vec(b.at);
  c["sizeDelta"] = vec(b.size);
  return c;
}

Json image(const Rgba& color, const std::string& sprite) {
  Json c = component("Image");
  if (!sprite.empty()) c["sprite"] = sprite;
  c["color"] = rgba(color);
  return c;
}

Json text(const std::string& s, int size, int alignment, const Rgba& color) {
  Json c = component("Text");
  c["text"] = s;
  c["color"] = rgba(color);
  c["fontSize"] = size;
  c["alignment"] = alignment;
  return c;
}

Obj widget(const std::string& id, const std::string& name, const Box& b) {
  Obj o(id, name);
  o.add(rectTransform(b));
  return o;
}

Obj label(const std::string& id, const std::string& name, const Box& b, const std::string& s, int size,
          int alignment, const Rgba& color) {
  return widget(id, name, b).add(text(s, size, alignment, color));
}

Obj panel(const std::string& id, const std::string& name, const Box& b, const Rgba& color, const std::string& sprite) {
  return widget(id, name, b).add(image(color, sprite));
}

Obj button(const std::string& id, const std::string& name, const Box& b, const std::string& caption,
           std::vector<Json> onClick, const ButtonStyle& style) {
  Json btn = component("Button");
  btn["interactable"] = true;
  Json calls = Json::array();
  for (Json& c : onClick) calls.push_back(std::move(c));
  btn["onClick"] = std::move(calls);
  // Resting at 0.86 leaves room for the hover tint of 1.0 to look brighter.
  if (style.menuTint) {
    // The image carries the colour; the tint only lightens (hover, focus) or darkens (press).
    btn["normalColor"] = rgba(0.86, 0.86, 0.86);
    btn["highlightedColor"] = rgba(1.0, 1.0, 1.0);
    btn["pressedColor"] = rgba(0.62, 0.62, 0.62);
  }
  Obj o = widget(id, name, b);
  o.add(image(style.color, style.sprite)).add(std::move(btn));
  // An empty caption adds no child at all, so there is then no `id`_label for a binding or a later
  // text change to find.
  if (!caption.empty()) o.child(label(id + "_label", "Label", stretch(), caption, style.fontSize));
  return o;
}

Obj button(const std::string& id, const std::string& name, const Box& b, const std::string& caption,
           std::vector<Json> onClick, const Rgba& color, int fontSize) {
  // Sprite and tint keep the style's defaults; only the colour and the font size differ.
  ButtonStyle style;
  style.color = color;
  style.fontSize = fontSize;
  return button(id, name, b, caption, std::move(onClick), style);
}

Obj focusedFirst(Obj b) {
  // Sets a field of the Button already on the object, so `b` has to come from `button`. It is
  // taken by value so a call can wrap the one that builds it.
  b.set("Button", "defaultFocus", true);
  return b;
}

Obj& modal(Obj& d, const std::vector<std::string>& closeButtons) {
  Json cancel = component("CancelHandler");
  Json calls = Json::array();
  // The bindings keep the order of the list, which decides which button is tried first.
  for (const std::string& b : closeButtons) calls.push_back(binding(b, "Button", "click"));
  cancel["onCancel"] = std::move(calls);
  return d.add(component("ModalLayer")).add(std::move(cancel));
}

Obj slider(const std::string& id, const std::string& name, const Box& b, const SliderLook& look) {
  Json s = component("Slider");
  s["minValue"] = look.minValue;
  s["maxValue"] = look.maxValue;
  s["value"] = look.value;
  s["interactable"] = true;
  s["direction"] = look.direction;
  if (!look.onValueChanged.empty()) s["onValueChanged"] = Json(look.onValueChanged);
  // Directions 0 and 1 run across, 2 and up run upright; band and knob swap their axes
  // accordingly.
  const bool vertical = look.direction >= 2;
  // The layout sets the anchors along the slider's axis; these give the band across it.
  const Box band = vertical ? Box{{0.2, 0}, {0.8, 1}, {0.5, 0.5}, {0, 0}, {0, 0}}
                            : Box{{0, 0.2}, {1, 0.8}, {0.5, 0.5}, {0, 0}, {0, 0}};
  // Across the slider the knob is 24 larger than its parent, 12 over each edge; along it the knob
  // is 44. On a horizontal slider 40 high it is 44 wide and 64 high, while the fill band takes the
  // middle 24.
  const Box knob = vertical ? Box{{0, 0.5}, {1, 0.5}, {0.5, 0.5}, {0, 0}, {24, 44}}
                            : Box{{0.5, 0}, {0.5, 1}, {0.5, 0.5}, {0, 0}, {44, 24}};
  Obj o = widget(id, name, b);
  o.add(std::move(s));
  // The handle comes last so that it is drawn over the fill, and the fill over the background.
  o.child(panel(id + "_back", "Background", stretch(), look.back, look.backSprite));
  o.child(panel(id + "_fill", "Fill", band, look.fill, ""));
  o.child(panel(id + "_handle", "Handle", knob, look.handle, look.handleSprite));
  return o;
}

Obj canvas(const std::string& id, const std::string& name, int order, bool active) {
  Json c = component("Canvas");
  c["sortingOrder"] = order;
  Obj o(id, name);
  o.active(active).add(std::move(c));
  return o;
}

Obj padlock(const std::string& id, const Box& b) {
  // A dark copy a little down and right lifts the gold lock off a dark card or a photo.
  Obj lock = widget(id, "Padlock", b);
  // Same sprite and size as the body, moved by {2, -3}; y points up. It is added before the body,
  // which then covers all but its edge.
  lock.child(widget(id + "_shadow", "Shadow", {{0, 0}, {1, 1}, {0.5, 0.5}, {2, -3}, {0, 0}})
                 .add(image({0.02, 0.02, 0.04, 0.6}, "padlock")));
  lock.child(widget(id + "_body", "Body", stretch()).add(image(kGold, "padlock")));
  return lock;
}

Obj coinBadge(const std::string& id, const std::string& labelId, const Box& b) {
  Obj badge = panel(id, "CoinBadge", b);
  // The coin spans 12 to 58 from the left edge and its rim 18 to 52, so both are centred on 35.
  badge.child(widget(id + "_icon", "CoinIcon", {{0, 0.5}, {0, 0.5}, {0, 0.5}, {12, 0}, {46, 46}})
                  .add(image(kGold, "round")));
  badge.child(widget(id + "_icon_rim", "CoinRim", {{0, 0.5}, {0, 0.5}, {0, 0.5}, {18, 0}, {34, 34}})
                  .add(image({0.85, 0.62, 0.10, 1}, "ring")));
  // The width is the badge's less 70, shifted 30 right, which leaves 65 free on the left and 5 on
  // the right. On a badge 200 wide the text spans 65 to 195, clear of the coin that ends at 58.
  badge.child(label(labelId, "CoinText", {{0, 0}, {1, 1}, {0.5, 0.5}, {30, 0}, {-70, 0}}, "0", 32, 5, kGold));
  return badge;
}

Obj loadingOverlay(const std::string& id) {
  // The empty sprite gives a plain rectangle; the default rounded one would leave the screen's
  // corners uncovered.
  Obj o = panel(id, "Loading", stretch(), {0.03, 0.04, 0.07, 0.92}, "");
  o.active(false);
  o.child(label(id + "_text", "Text", centred({0, 0}, {600, 80}), "LOADING...", 40));
  // The text box reaches 40 below the middle and the bar starts at 55, so a gap of 15 remains.
  o.child(panel(id + "_bar", "Bar", centred({0, -60}, {320, 10}), kAccent));
  return o;
}

Obj dimmer(const std::string& id, const std::string& name, double alpha) {
  Obj o = panel(id, name, stretch(), {0, 0, 0, alpha}, "");
  // Whoever opens the dialog has to switch this object on, and off again afterwards.
  o.active(false);
  return o;
}

}  // namespace levelgen::ui

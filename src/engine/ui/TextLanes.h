#pragma once
// Lanes for the floating texts of a screen (messages that rise and fade, coin amounts): each
// keeps to a part of the screen that holds no panel, no other text and nothing off screen, at
// every window size and interface scale. A text starts where its rectangle puts it when that
// is clear, else at the nearest clear height (then the nearest clear place sideways); it moves
// as its animation moves it only as far as the way stays clear, and then stands while it
// fades. The texts listed first choose first; each one placed is in the way of the next.
//
// In the way: every other active widget with a visible Image, and every other non-empty Text
// (the block its lines fill), but not a shade over the whole screen (a widget wider and
// taller than half the screen). Runs in lateUpdate, after the animations moved the texts.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

class FontLibrary;
class TextLayout;
class TextPlacement;
class UiLayoutCache;
struct UiNode;

class TextLanes : public Component {
 public:
  std::vector<Text*> texts;  // the floating texts, first chooses first
  float gap = 8.0f;          // [reference px] kept clear round each text

  TextLanes();
  ~TextLanes() override;
  TextLanes(const TextLanes& other);  // a copy measures with fonts of its own

  void lateUpdate() override;

  // `box` clear of every obstacle and inside `screen`.
  static bool clear(const Rect& box, const std::vector<Rect>& obstacles, const Rect& screen);
  // The move nearest to none that makes `box` clear (up or down first, then also sideways);
  // false when nothing on the screen is clear.
  static bool findLane(const Rect& box, const std::vector<Rect>& obstacles, const Rect& screen, Vec2& move);
  // How much of the vertical move `want` [px, signed] `box` can make with every point of its
  // way clear.
  static float clearTravel(const Rect& box, float want, const std::vector<Rect>& obstacles, const Rect& screen);

  // Where each listed text is drawn now, for tests: empty rectangles for hidden ones.
  std::vector<Rect> drawnBoxes(const std::vector<UiNode>& nodes, float scale);

  static void reflect(TypeBuilder<TextLanes>& t) {
    t.field("texts", &TextLanes::texts).field("gap", &TextLanes::gap, rules::range(0, 100));
  }

 private:
  struct Lane {
    bool shown = false;
    Vec2 base{0.0f};     // where its animation starts it, [reference px]
    Vec2 written{0.0f};  // what was last written to its anchoredPosition
    float travel = 0.0f;  // how far its animation has moved it, [reference px]
    Vec2 move{0.0f};      // the lane's offset from `base`, [reference px]
  };
  std::vector<Lane> lanes_;
  std::unique_ptr<FontLibrary> fonts_;  // made when a text first shows
  std::unique_ptr<TextLayout> layout_;
  std::unique_ptr<TextPlacement> placement_;
  std::unique_ptr<UiLayoutCache> interface_;  // the screen's widgets, kept between frames

  TextPlacement& placement();
  Rect drawn(const Text& t, const Rect& rect, float scale);
};

}  // namespace engine

/*
 * Checks the search for a free place on screen for a text, using plain rectangles and no scene.
 * The first two tests ask findLane for the move that brings a text clear of its obstacles, and
 * clear confirms the place it gives. The last asks clearTravel how much of a wanted vertical move
 * is open.
 */
#include "engine/ui/TextLanes.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

Rect box(float x0, float y0, float x1, float y1) { return Rect{Vec2(x0, y0), Vec2(x1, y1)}; }
const Rect kScreen = box(0, 0, 1280, 720);

TEST(TextLanes, ALaneIsTheNearestClearPlace) {
  struct Case {
    const char* name;
    Rect text;
    std::vector<Rect> obstacles;
    Vec2 move;
  };
  const Case cases[] = {
      {"clear where it is", box(500, 400, 700, 440), {box(0, 0, 100, 100)}, Vec2(0, 0)},
      // Up is 60 px, down 70: up.
      {"over a panel", box(500, 400, 700, 440), {box(450, 370, 750, 460)}, Vec2(0, 60)},
      {"under a panel", box(500, 400, 700, 440), {box(450, 432, 750, 500)}, Vec2(0, -8)},
      {"off the top", box(500, 700, 700, 740), {}, Vec2(0, -20)},
      // A column of panels from top to bottom: the lane is beside it.
      {"a full column", box(600, 300, 680, 340), {box(560, 0, 720, 720)}, Vec2(128, 0)},
  };
  for (const Case& c : cases) {
    // Starts at a value no case expects, so a move left unwritten also fails the case whose answer
    // is zero.
    Vec2 move(-1.0f);
    ASSERT_TRUE(TextLanes::findLane(c.text, c.obstacles, kScreen, move)) << c.name;
    EXPECT_EQ(move, c.move) << c.name;
    const Rect placed{c.text.min + move, c.text.max + move};
    EXPECT_TRUE(TextLanes::clear(placed, c.obstacles, kScreen)) << c.name;
  }
}

TEST(TextLanes, NoLaneForATextWiderThanTheScreen) {
  Vec2 move(0.0f);
  EXPECT_FALSE(TextLanes::findLane(box(-10, 300, 1300, 340), {}, kScreen, move));
}

TEST(TextLanes, ATextRisesOnlyAsFarAsItsWayIsClear) {
  struct Case {
    const char* name;
    float want;
    std::vector<Rect> obstacles;
    float travel;
  };
  const Rect text = box(500, 400, 700, 440);
  // Rising stops where the text's top meets a panel's bottom, 500 - 440 = 60, and sinking where
  // its bottom meets a panel's top, 350 - 400 = -50.
  const Case cases[] = {
      {"open sky", 100, {}, 100},
      {"a panel above", 200, {box(400, 500, 800, 560)}, 60},
      {"the top edge", 400, {}, 280},
      {"sinking onto a panel", -200, {box(400, 300, 800, 350)}, -50},
      {"a panel beside the way", 200, {box(720, 420, 800, 700)}, 200},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(TextLanes::clearTravel(text, c.want, c.obstacles, kScreen), c.travel) << c.name;
}

}  // namespace

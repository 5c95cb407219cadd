// The on-screen signal of the shipped gameplay scene with the colour-blind-safe palette: each
// lamp carries a shape besides its colour (stop a bar across, caution a ring, go a bar
// upright), drawn under the lamp's cover so a dark lamp shows none; with the palette off
// the shapes go.
#include <gtest/gtest.h>

#include <string>

#include "engine/prefs/Prefs.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

using engine::GameObject;

int childIndex(const GameObject* parent, const GameObject* child) {
  for (int i = 0; parent && parent->child(i); ++i)
    if (parent->child(i) == child) return i;
  return -1;
}

TEST(SignalShapes, EachLampSaysItsMeaningInShapeWhileTheSafePaletteIsOn) {
  engine::Engine e;
  std::string err;
  ASSERT_TRUE(engine::installSceneFiles(e.scenes(), std::string(NEXTSTOP_ASSETS_DIR), err)) << err;
  engine::Prefs::setInt("Level", 2);
  engine::Prefs::setInt("tutorial", 1);
  ASSERT_TRUE(e.scenes().loadSceneNow("GamePlay", err)) << err;
  struct Lamp {
    const char* id;
    const char* sprite;
    bool wide, tall;
  };
  const Lamp lamps[] = {{"ts_sig2d_red", "", true, false}, {"ts_sig2d_yellow", "ring", false, false},
                        {"ts_sig2d_green", "", false, true}};
  for (bool safe : {true, false, true}) {
    SCOPED_TRACE(safe ? "safe palette" : "usual palette");
    e.ui().colourBlindSafe = safe;
    e.frame(1.0 / 30);
    for (const Lamp& l : lamps) {
      SCOPED_TRACE(l.id);
      GameObject* lamp = e.scenes().findByPath(std::string("#") + l.id);
      GameObject* shape = e.scenes().findByPath(std::string("#") + l.id + "_shape");
      GameObject* cover = e.scenes().findByPath(std::string("#") + l.id + "_cover");
      ASSERT_TRUE(lamp && shape && cover);
      EXPECT_EQ(shape->activeSelf(), safe);
      EXPECT_LT(childIndex(lamp, shape), childIndex(lamp, cover)) << "the cover hides the shape of a dark lamp";
      const engine::Vec2 size = shape->getComponent<engine::RectTransform>()->sizeDelta;
      EXPECT_EQ(size.x > 1.5f * size.y, l.wide);
      EXPECT_EQ(size.y > 1.5f * size.x, l.tall);
      EXPECT_EQ(shape->getComponent<engine::Image>()->sprite, l.sprite);
    }
  }
}

}  // namespace

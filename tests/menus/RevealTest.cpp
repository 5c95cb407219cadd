// The reveals of the shipped menu screens: the titles, captions and coins come in one after
// another, 0.3 s apart, while every button the screen shows can be clicked from the first frame
// and stays as the screen set it.
#include <gtest/gtest.h>

#include <map>

#include "engine/ui/Button.h"
#include "flow/UiAnimation.h"
#include "menus/MenuFixture.h"

using engine::Prefs;

namespace {

class Reveal : public menutest::ShippedScreens, public ::testing::WithParamInterface<const char*> {
 protected:
  std::map<const engine::Button*, bool> clickable() const {
    std::map<const engine::Button*, bool> out;
    for (engine::Button* b : e->scenes().findObjectsOfType<engine::Button>())
      out[b] = b->gameObject().activeInHierarchy() && b->isActiveAndEnabled() && b->interactable;
    return out;
  }
};

TEST_P(Reveal, ComesInTurnAndNeverHoldsBackAButton) {
  Prefs::setString("LevelEnd", "complete");
  Prefs::setInt("xp", 50);
  Prefs::setInt("totalxp", 100);
  Prefs::setInt("Rate_us_bool_manager", 1);  // the result panel, not the rate-us prompt
  open(GetParam());
  auto* reveal = comp<flow::UiAnimation>("canvas");
  ASSERT_NE(reveal, nullptr);
  const auto& objects = reveal->uiObjects;
  ASSERT_FALSE(objects.empty());
  for (const engine::GameObject* o : objects) {
    ASSERT_NE(o, nullptr);
    EXPECT_FALSE(o->activeSelf()) << o->name() << " waits its turn";
  }
  const auto buttonsAtOnce = clickable();
  EXPECT_GT(std::count_if(buttonsAtOnce.begin(), buttonsAtOnce.end(), [](const auto& b) { return b.second; }), 0);

  seconds(flow::UiAnimation::kStep + 0.05);
  EXPECT_TRUE(objects.front()->activeSelf());
  if (objects.size() > 1) {
    EXPECT_FALSE(objects[1]->activeSelf()) << "one at a time";
  }
  seconds(flow::UiAnimation::kStep * double(objects.size()));
  for (const engine::GameObject* o : objects) EXPECT_TRUE(o->activeSelf()) << o->name();
  EXPECT_EQ(clickable(), buttonsAtOnce) << "the reveal switches no button";
}

INSTANTIATE_TEST_SUITE_P(MenuScreens, Reveal,
                         ::testing::Values("Home", "ModeSelection", "TrainSelection", "LevelSelection", "LevelEnd"));

}  // namespace

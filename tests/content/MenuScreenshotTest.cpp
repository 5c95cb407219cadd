// Every menu screen drawn offscreen at the smallest and a common window size, checked by the
// pixels of its main elements: the 3D station behind (not a flat colour), the title, the
// buttons in their colours, the coin balance, locks, the showroom's train and the stars.
// Set NEXTSTOP_TEST_SHOTS=DIR to keep the frames as PNGs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/GlTestSupport.h"
#include "engine/render/MeshGroup.h"
#include "engine/render/ProceduralTexture.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiLayout.h"

using namespace engine;
using gltest::Pixel;

namespace {

const std::string kAssets = std::string(NEXTSTOP_ASSETS_DIR);

struct Size {
  int width, height;
};

// The channels run from 0 to 255. (200, 150, 90) counts as gold; white does not, because its blue
// is too high.
bool gold(Pixel p) { return p.r > 180 && p.g > 130 && p.b < 110 && p.r > p.b + 100; }
// Green must lead both other channels by more than 40, so a bright grey does not count.
bool green(Pixel p) { return p.g > 120 && p.g > p.r + 40 && p.g > p.b + 40; }
// Blue is compared with red alone, so a blue that leans towards cyan, such as (60, 170, 200),
// still counts.
bool blue(Pixel p) { return p.b > 140 && p.b > p.r + 60; }

// The share of its square a sprite's shape covers.
float coverage(const std::string& sprite) {
  std::vector<std::uint8_t> mask;
  // With no mask for the sprite, the shape is taken to fill its whole square.
  if (!buildSpriteMask(sprite, 128, mask)) return 1.0f;
  double sum = 0;
  for (std::uint8_t m : mask) sum += m;
  // Mask bytes run from 0 to 255, so the mean divided by 255 is the covered share: half the bytes
  // at 255 and half at 0 give 0.5. Soft edges count in part.
  return float(sum / (255.0 * double(mask.size())));
}

class MenuScreenshot : public gltest::GlTest, public ::testing::WithParamInterface<Size> {
 protected:
  void SetUp() override { open(GetParam().width, GetParam().height); }

  void show(const std::string& scene) {
    if (!app) GTEST_SKIP() << "no OpenGL context";
    std::string err;
    ASSERT_TRUE(installSceneFiles(engine->scenes(), kAssets, err)) << err;
    ASSERT_TRUE(engine->scenes().loadSceneNow(scene, err)) << err;
    for (int i = 0; i < 90; ++i) frame();  // 1.5 s: past the camera glide and the stars' pop
    if (const char* dir = std::getenv("NEXTSTOP_TEST_SHOTS"))
      app->renderer().writePng(std::string(dir) + "/" + scene + "_" + std::to_string(w) + "x" + std::to_string(h) + ".png");
  }

  // A wrong id is recorded as a failure but does not stop the test, and null is returned.
  GameObject* find(const std::string& id) {
    GameObject* o = engine->scenes().findByPath("#" + id);
    EXPECT_NE(o, nullptr) << id;
    return o;
  }
  // Where the interface lays out the object this frame, top-left origin.
  Rect rectOf(const std::string& id) {
    GameObject* o = find(id);
    // The layout is computed anew for this call, so the rectangle matches the current state of the
    // scene. Its y axis points up and is flipped here: in a window 720 high, a node from y 20 to
    // 80 becomes 640 to 700, with the old maximum as the new top.
    for (const UiNode& n : layoutInterface(engine->scenes(), Vec2(float(w), float(h))))
      if (n.object == o) return {Vec2(n.rect.min.x, h - n.rect.max.y), Vec2(n.rect.max.x, h - n.rect.min.y)};
    ADD_FAILURE() << id << " is not laid out";
    return {};
  }
  // A shape drawn in full: at least 80 % of what its sprite covers is in the colour (a missing,
  // grey or wrong-shaped one falls far short).
  template <class F> void expectShape(const std::string& id, const std::string& sprite, F pred, const char* what) {
    // A sprite covering half its square must show the colour in more than 0.4 of the rectangle.
    const float want = 0.8f * coverage(sprite);
    EXPECT_GT(share(id, pred), want) << what << " (" << id << ")";
  }
  template <class F> float share(const std::string& id, F pred) {
    const Rect r = rectOf(id);
    // At least 1, so an empty rectangle does not divide by zero. Sizes and corners are cut to
    // whole pixels separately, so the share is approximate at the edges.
    const int area = std::max(1, int(r.size().x) * int(r.size().y));
    return float(count(int(r.min.x), int(r.min.y), int(r.max.x), int(r.max.y), pred)) / float(area);
  }
  bool inside(const std::string& id) {
    const Rect r = rectOf(id);
    // One pixel of slack absorbs rounding in the layout.
    return r.min.x >= -1 && r.min.y >= -1 && r.max.x <= w + 1 && r.max.y <= h + 1;
  }
  // Text drawn light inside a label's rectangle.
  int lit(const std::string& id) {
    const Rect r = rectOf(id);
    // This is a number of pixels, not a share, so a threshold used with it must hold at the
    // smaller window size too.
    return count(int(r.min.x), int(r.min.y), int(r.max.x), int(r.max.y), gltest::whitish);
  }
  // The 3D station: a band across the middle of the window shows many colours, not a fill.
  void expectBackdrop() {
    std::set<int> colours;
    for (int y = h / 4; y < h * 3 / 4; y += 3)
      for (int x = 0; x < w; x += 3) {
        const Pixel p = at(x, y);
        // Keeping 16 steps per channel stops slight shading from counting as new colours. (200,
        // 100, 50) becomes 12, 6, 3, packed as 0xC63; a flat fill yields a single entry.
        colours.insert((p.r / 16) << 8 | (p.g / 16) << 4 | (p.b / 16));
      }
    EXPECT_GT(colours.size(), 40u) << "the backdrop looks flat";
  }
  void expectCoins(const std::string& badge, const std::string& label) {
    EXPECT_TRUE(inside(badge));
    // The icon is found by name: the badge's id followed by _icon.
    EXPECT_GT(share(badge + "_icon", gold), 0.4f) << "the coin icon";
    EXPECT_GT(count(int(rectOf(label).min.x), int(rectOf(label).min.y), int(rectOf(label).max.x),
                    int(rectOf(label).max.y), gold), 20)
        << "the balance";
  }
};

TEST_P(MenuScreenshot, Home) {
  show("Home");
  expectBackdrop();
  EXPECT_GT(lit("title_text"), 400) << "the title";
  EXPECT_GT(share("play", green), 0.5f) << "the play button";
  EXPECT_GT(lit("play_label"), 50);
  for (const char* b : {"sound", "privacy", "reset", "exit", "play"}) EXPECT_TRUE(inside(b)) << b;
  EXPECT_GT(share("privacy", blue), 0.5f);
  expectCoins("coins", "home_cash");
}

TEST_P(MenuScreenshot, ModeSelection) {
  show("ModeSelection");
  expectBackdrop();
  EXPECT_GT(share("mode0", blue), 0.4f);
  EXPECT_GT(lit("mode0_name"), 100);
  EXPECT_GT(lit("mode1_name"), 100);
  EXPECT_GT(lit("title_text"), 200);
  for (const char* b : {"mode0", "mode1", "back"}) EXPECT_TRUE(inside(b)) << b;
}

TEST_P(MenuScreenshot, TrainSelectionShowsTheTrainItsPanelAndTheShop) {
  Prefs::setInt("mode", 0);
  show("TrainSelection");
  expectBackdrop();
  // The first train's body colour fills the middle of the window above its panel.
  // The first of the car's still parts is its body.
  const Color body = find("sr0_train0_car0")->getComponent<MeshGroup>()->parts().front().color;
  const int bodyPixels = count(w / 4, h / 4, w * 3 / 4, h * 3 / 4, [&](Pixel p) {
    const float m = float(std::max({p.r, p.g, p.b, 1}));
    return p.r > 40 && std::abs(p.r / m - 1.0f) < 0.05f && p.g / m < body.g / body.r + 0.25f && p.b / m < body.b / body.r + 0.25f;
  });
  EXPECT_GT(bodyPixels, w * h / 40) << "the red commuter in the showroom";
  EXPECT_GT(lit("panel0_name"), 100) << "its name";
  EXPECT_GT(share("panel0_ready", green), 0.3f) << "free: ready to play";
  EXPECT_GT(share("playtrain", green), 0.5f);
  for (const char* b : {"playtrain", "next", "back"}) EXPECT_TRUE(inside(b)) << b;
  EXPECT_FALSE(find("freecoins")->activeInHierarchy()) << "no rewarded video on the desktop: no FREE COINS";
  expectCoins("coins", "store_cash");
}

TEST_P(MenuScreenshot, TrainSelectionShowsALockedTrainWithItsPrice) {
  Prefs::setInt("mode", 0);
  show("TrainSelection");
  engine->scenes().findByPath("#next")->getComponent<Button>()->click();
  // Gives the showroom time to move on to the second train before measuring.
  for (int i = 0; i < 60; ++i) frame();
  expectShape("panel1_padlock_body", "padlock", gold, "the padlock");
  const Rect price = rectOf("panel1_price");
  EXPECT_GT(count(int(price.min.x), int(price.min.y), int(price.max.x), int(price.max.y), gold), 30) << "the price";
}

TEST_P(MenuScreenshot, LevelSelectionShowsOpenAndLockedLevels) {
  Prefs::setInt("mode", 0);
  // With this value at 3, levels 1 to 3 are open and level 4 is the first locked one.
  Prefs::setInt("unlocking_p_pref", 3);
  Prefs::setInt("BestStars2", 2);
  show("LevelSelection");
  expectBackdrop();
  for (int n = 1; n <= 10; ++n) EXPECT_TRUE(inside("level" + std::to_string(n))) << n;
  EXPECT_GT(share("level3", blue), 0.5f) << "an open level in the action colour";
  EXPECT_LT(share("level4", blue), 0.1f) << "a locked level darkened";
  expectShape("level4_padlock_body", "padlock", gold, "with its padlock");
  EXPECT_GT(lit("level4_number"), 50);
  // Star indices start at 0: two stars earned light 0 and 1, and index 2 must stay dim.
  expectShape("level2_stars1_star", "star", gold, "level 2's second star");
  EXPECT_LT(share("level2_stars2", gold), 0.05f) << "two of three";
}

TEST_P(MenuScreenshot, LevelEndShowsTheStarsPoppedIn) {
  Prefs::setString("LevelEnd", "complete");
  Prefs::setInt("Rate_us_bool_manager", 1);
  Prefs::setInt("xp", 40);
  Prefs::setInt("totalxp", 100);
  show("LevelEnd");
  expectBackdrop();
  const Rect caption = rectOf("complete");
  EXPECT_GT(count(int(caption.min.x), int(caption.min.y), int(caption.max.x), int(caption.max.y), green), 200);
  EXPECT_GT(share("next", green), 0.5f);
  for (const char* b : {"home", "retry", "next"}) EXPECT_TRUE(inside(b)) << b;
  expectCoins("coins", "result_cash");
}

// Each grade in its own load of the screen: the earned stars in gold, the rest dim.
TEST_P(MenuScreenshot, LevelEndShowsAsManyGoldStarsAsEarned) {
  struct Grade {
    int xp, stars;  // of 100
  };
  // The prefs give points earned out of a total: 10 of 100 earns one star, 40 two and 90 three.
  for (const Grade g : {Grade{10, 1}, Grade{40, 2}, Grade{90, 3}}) {
    SCOPED_TRACE(std::to_string(g.stars) + " stars");
    Prefs::setString("LevelEnd", "complete");
    Prefs::setInt("Rate_us_bool_manager", 1);
    Prefs::setInt("xp", g.xp);
    Prefs::setInt("totalxp", 100);
    show("LevelEnd");
    // A skip or failed assertion inside show returns from show alone, so the loop has to stop here
    // before it measures anything.
    if (HasFatalFailure() || !app) return;
    for (int i = 0; i < 3; ++i) {
      const std::string n = std::to_string(i);
      if (i < g.stars) {
        expectShape("star" + n, "star", gold, "an earned star");
      } else {
        // An unearned star is checked through its slot. With two earned, star0 and star1 must be
        // gold and starslot2 must not.
        EXPECT_LT(share("starslot" + n, gold), 0.05f) << "star " << i << " is not earned";
      }
    }
  }
}

TEST_P(MenuScreenshot, LevelEndShowsAFailure) {
  Prefs::setString("LevelEnd", "GameOver");
  Prefs::setInt("timeUp", 1);
  Prefs::setInt("Rate_us_bool_manager", 1);
  show("LevelEnd");
  const Rect caption = rectOf("over");
  EXPECT_GT(count(int(caption.min.x), int(caption.min.y), int(caption.max.x), int(caption.max.y), gltest::reddish), 200);
  // The threshold is low because thin lettering fills little of its rectangle.
  EXPECT_GT(share("timesup", gold), 0.005f) << "the time-up caption";
  EXPECT_FALSE(find("next")->activeInHierarchy());
  for (const char* slot : {"starslot0", "starslot1", "starslot2"}) EXPECT_LT(share(slot, gold), 0.05f) << "no stars";
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, MenuScreenshot, ::testing::Values(Size{1280, 720}, Size{800, 600}),
                         [](const auto& info) {
                           // gtest accepts letters, digits and underscores in this suffix; the
                           // result reads 1280x720.
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace

namespace {

// The window's keyboard and pad: a screen opens with its default button focused, the d-pad
// moves the focus, Return or A presses it, and the focused button is drawn lighter.
class MenuKeys : public gltest::GlTest {
 protected:
  void press(Key k) {
    // The hook holds step by reference, so the loop below must advance this same variable. The key
    // goes down in the first frame and up in the second, and the third runs without a new event.
    int step = 0;
    app->setInputHook([&](Input& in) {
      if (step == 0) in.pressKey(k);
      if (step == 1) in.releaseKey(k);
    });
    for (step = 0; step < 3; ++step) frame();
    // The hook refers to a local variable and must be removed before this function returns.
    app->setInputHook(nullptr);
  }
  void pad(PadButton b) {
    int step = 0;
    app->setInputHook([&](Input& in) {
      if (step == 0) in.pressPad(b);
      if (step == 1) in.releasePad(b);
    });
    for (step = 0; step < 3; ++step) frame();
    app->setInputHook(nullptr);
  }
  std::string scene() { return engine->scenes().activeScene()->name(); }
};

TEST_F(MenuKeys, TheScreensGoForwardWithTheKeyboardAndBackWithThePad) {
  if (!app) GTEST_SKIP() << "no OpenGL context";
  std::string err;
  ASSERT_TRUE(installSceneFiles(engine->scenes(), kAssets, err)) << err;
  ASSERT_TRUE(engine->scenes().loadSceneNow("Home", err)) << err;
  for (int i = 0; i < 60; ++i) frame();
  Button* play = engine->scenes().findByPath("#play")->getComponent<Button>();
  EXPECT_TRUE(play->focused) << "PLAY is focused as the screen opens";
  press(Key::Return);
  EXPECT_EQ(scene(), "ModeSelection");
  for (int i = 0; i < 30; ++i) frame();
  pad(PadButton::DpadRight);
  pad(PadButton::A);
  EXPECT_EQ(scene(), "TrainSelection");
  for (int i = 0; i < 30; ++i) frame();
  pad(PadButton::B);
  EXPECT_EQ(scene(), "ModeSelection");
  press(Key::Escape);
  EXPECT_EQ(scene(), "Home");
}

}  // namespace

// The interface drawn over the 3D pass, checked by pixels at two window sizes.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/GlTestSupport.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiTestScene.h"

using namespace engine;

namespace {

struct WindowSize {
  int w, h;
};

class InterfaceDrawTest : public gltest::GlTest, public ::testing::WithParamInterface<WindowSize> {
 protected:
  void SetUp() override { open(GetParam().w, GetParam().h); }

  Slider* slider = nullptr;
  Text* label = nullptr;
  RectTransform *labelRt = nullptr, *sliderRt = nullptr, *panelRt = nullptr;

  void build() {
    ASSERT_TRUE(load([&](Scene& s) {
      s.createObject("Main")->addComponent<Camera>()->clearColor = Color(0, 0, 0, 1);
      GameObject* cv = uitest::canvas(s);
      // A label in the top-left corner.
      GameObject* l = uitest::widget(s, cv, "Coins", Vec2(0, 1), Vec2(20, -20), Vec2(320, 70));
      labelRt = l->getComponent<RectTransform>();
      label = l->addComponent<Text>();
      label->text = "MMMMMM";
      label->fontSize = 48;
      label->alignment = 0;
      label->color = Color(1, 0, 0, 1);
      // A slider along the bottom right, default look, half way.
      GameObject* so = uitest::widget(s, cv, "Throttle", Vec2(1, 0), Vec2(-40, 40), Vec2(400, 40));
      sliderRt = so->getComponent<RectTransform>();
      slider = so->addComponent<Slider>();
      slider->setValue(0.5f);
      // A half-transparent green panel in the centre, under a second canvas drawn first.
      GameObject* back = uitest::canvas(s, -1);
      GameObject* p = uitest::widget(s, back, "Panel", Vec2(0.5f), Vec2(0.0f), Vec2(200, 100));
      panelRt = p->getComponent<RectTransform>();
      p->addComponent<Image>()->color = Color(0, 1, 0, 0.5f);
    }));
  }
  // A reference-space rectangle of the widget on screen, top-left origin.
  Rect onScreen(const RectTransform& rt) const {
    const UiScaling sc = uiScaling(Vec2(float(w), float(h)));
    const Rect r = rt.rectIn(Rect{Vec2(0.0f), sc.canvasSize});
    return Rect{Vec2(r.min.x * sc.scale, h - r.max.y * sc.scale), Vec2(r.max.x * sc.scale, h - r.min.y * sc.scale)};
  }
};

TEST_P(InterfaceDrawTest, LabelSliderAndPanelSitAtTheirAnchors) {
  build();
  frame();
  ASSERT_EQ(w, GetParam().w);
  const Rect lr = onScreen(*labelRt);
  const int inLabel = count(int(lr.min.x), int(lr.min.y), int(lr.max.x), int(lr.max.y), gltest::reddish);
  EXPECT_GT(inLabel, 200) << "label text inside its rectangle";
  EXPECT_EQ(count(0, 0, w, h, gltest::reddish), inLabel) << "and nowhere else";
  // Upper-left alignment: the left third of the rectangle holds ink, the far right does not.
  EXPECT_GT(count(int(lr.min.x), int(lr.min.y), int(lr.min.x + lr.size().x / 3), int(lr.max.y), gltest::reddish), 50);

  const Rect sr = onScreen(*sliderRt);
  const Vec2 c = sr.center();
  EXPECT_TRUE(gltest::whitish(at(int(c.x), int(c.y)))) << "handle in the middle at value 0.5";
  const Vec2 fillAt(sr.min.x + sr.size().x * 0.25f, c.y);
  EXPECT_TRUE(gltest::bluish(at(int(fillAt.x), int(fillAt.y)))) << "fill on the left";
  const auto track = at(int(sr.min.x + sr.size().x * 0.85f), int(c.y));
  EXPECT_TRUE(track.r < 80 && track.r > 10 && !gltest::bluish(track)) << "empty track on the right";
  EXPECT_LE(sr.max.x, float(w)) << "fits the window";
  EXPECT_LE(sr.max.y, float(h));

  const Rect pr = onScreen(*panelRt);
  const auto p = at(int(pr.center().x), int(pr.center().y));
  EXPECT_NEAR(p.g, 128, 3) << "half opacity over black";
  EXPECT_LT(p.r, 5);

  // Moving the slider moves the handle.
  slider->setValue(1.0f);
  frame();
  EXPECT_TRUE(gltest::bluish(at(int(c.x), int(c.y))));
  EXPECT_TRUE(gltest::whitish(at(int(sr.max.x - 3), int(c.y))));
}

TEST_P(InterfaceDrawTest, InactiveWidgetsAndCanvasesAreNotDrawn) {
  build();
  label->gameObject().setActive(false);
  panelRt->gameObject().parent()->setActive(false);
  frame();
  EXPECT_EQ(count(0, 0, w, h, gltest::reddish), 0);
  EXPECT_EQ(count(0, 0, w, h, gltest::greenish), 0);
}

// Each icon drawn white on black in a square: a point of its shape is lit and a point of its
// gap is not (the wrong atlas cell, a mirrored or upside-down mask fails one of them), and no
// ink leaves the square. Points in the icon's own -1..1 square, v downwards.
struct IconCase {
  const char* sprite;
  Vec2 ink, gap;
};

class IconDrawTest : public gltest::GlTest, public ::testing::WithParamInterface<IconCase> {};

TEST_P(IconDrawTest, ShapeSitsInItsSquareTheRightWayUp) {
  open(1280, 720);
  if (!app) return;
  RectTransform* rt = nullptr;
  ASSERT_TRUE(load([&](Scene& s) {
    s.createObject("Main")->addComponent<Camera>()->clearColor = Color(0, 0, 0, 1);
    GameObject* icon = uitest::widget(s, uitest::canvas(s), "Icon", Vec2(0.5f), Vec2(0.0f), Vec2(256, 256));
    rt = icon->getComponent<RectTransform>();
    Image* img = icon->addComponent<Image>();
    img->sprite = GetParam().sprite;
    img->color = Color(1, 1, 1, 1);
  }));
  frame();
  const UiScaling sc = uiScaling(Vec2(float(w), float(h)));
  const Rect r = rt->rectIn(Rect{Vec2(0.0f), sc.canvasSize});
  const Rect box{Vec2(r.min.x * sc.scale, h - r.max.y * sc.scale), Vec2(r.max.x * sc.scale, h - r.min.y * sc.scale)};
  auto pixel = [&](Vec2 p) { return at(int(box.center().x + p.x * box.size().x * 0.5f), int(box.center().y + p.y * box.size().y * 0.5f)); };
  EXPECT_TRUE(gltest::whitish(pixel(GetParam().ink))) << "no ink at the shape";
  EXPECT_LT(pixel(GetParam().gap).r, 40) << "ink in the gap";
  const int all = count(0, 0, w, h, [](gltest::Pixel p) { return p.r > 40; });
  EXPECT_EQ(count(int(box.min.x) - 1, int(box.min.y) - 1, int(box.max.x) + 2, int(box.max.y) + 2,
                  [](gltest::Pixel p) { return p.r > 40; }), all) << "ink outside the square";
  EXPECT_GT(all, 1500) << "hardly any ink";
}

INSTANTIATE_TEST_SUITE_P(Icons, IconDrawTest,
                         ::testing::Values(IconCase{"pause", {-0.33f, 0.0f}, {0.0f, 0.0f}},
                                           IconCase{"brake", {0.0f, -0.2f}, {0.0f, 0.45f}},
                                           IconCase{"horn", {-0.6f, 0.0f}, {-0.6f, 0.4f}},
                                           IconCase{"camera", {-0.6f, 0.3f}, {0.25f, 0.1f}},
                                           IconCase{"star", {0.0f, -0.7f}, {0.0f, 0.85f}},
                                           IconCase{"padlock", {0.4f, 0.6f}, {0.0f, 0.3f}},
                                           IconCase{"speaker", {0.66f, 0.0f}, {0.52f, -0.6f}},
                                           IconCase{"speaker_off", {0.55f, 0.0f}, {0.1f, 0.0f}},
                                           IconCase{"lever", {0.0f, 0.0f}, {0.0f, 0.3f}},
                                           IconCase{"arc", {0.0f, -0.35f}, {0.0f, 0.8f}},
                                           IconCase{"needle", {0.0f, 0.5f}, {0.75f, -0.8f}}),
                         [](const auto& info) { return std::string(info.param.sprite); });

// A bar standing on its pivot, turned by its Image's rotation (counter-clockwise, degrees):
// the ink lands on the turned side of the pivot and leaves the upright one.
struct TurnCase {
  const char* name;
  float degrees;
  Vec2 towards;  // screen direction of the bar's far end, y down
};

class TurnedImageTest : public gltest::GlTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TurnedImageTest, BarTurnsAboutItsPivot) {
  open(1280, 720);
  if (!app) return;
  ASSERT_TRUE(load([&](Scene& s) {
    s.createObject("Main")->addComponent<Camera>()->clearColor = Color(0, 0, 0, 1);
    GameObject* bar = uitest::widget(s, uitest::canvas(s), "Needle", Vec2(0.5f), Vec2(0.0f), Vec2(24, 200));
    bar->getComponent<RectTransform>()->pivot = Vec2(0.5f, 0.0f);  // its foot on the screen's centre
    Image* img = bar->addComponent<Image>();
    img->rotation = GetParam().degrees;
  }));
  frame();
  const Vec2 c(w * 0.5f, h * 0.5f), d = GetParam().towards;
  auto lit = [&](Vec2 dir, float dist) { return gltest::whitish(at(int(c.x + dir.x * dist), int(c.y + dir.y * dist))); };
  EXPECT_TRUE(lit(d, 150.0f)) << "no ink along the turned bar";
  EXPECT_FALSE(lit(-d, 60.0f)) << "ink behind the pivot";
  if (d != Vec2(0, -1)) {
    EXPECT_FALSE(lit(Vec2(0, -1), 150.0f)) << "the bar still stands upright";
  }
  EXPECT_NEAR(float(count(0, 0, w, h, gltest::whitish)), 24.0f * 200.0f, 24.0f * 200.0f * 0.1f) << "the bar's area";
}

INSTANTIATE_TEST_SUITE_P(Turns, TurnedImageTest,
                         ::testing::Values(TurnCase{"Upright", 0.0f, {0, -1}}, TurnCase{"QuarterLeft", 90.0f, {-1, 0}},
                                           TurnCase{"QuarterRight", -90.0f, {1, 0}}, TurnCase{"Down", 180.0f, {0, 1}},
                                           TurnCase{"Diagonal", 45.0f, {-0.7071f, -0.7071f}}),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Sizes, InterfaceDrawTest, ::testing::Values(WindowSize{1280, 720}, WindowSize{800, 600},
                                                                       WindowSize{2560, 1440}),
                         [](const auto& info) { return std::to_string(info.param.w) + "x" + std::to_string(info.param.h); });

}  // namespace

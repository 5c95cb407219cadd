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

INSTANTIATE_TEST_SUITE_P(Sizes, InterfaceDrawTest, ::testing::Values(WindowSize{1280, 720}, WindowSize{800, 600},
                                                                       WindowSize{2560, 1440}),
                         [](const auto& info) { return std::to_string(info.param.w) + "x" + std::to_string(info.param.h); });

}  // namespace

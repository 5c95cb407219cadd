// The kept interface layout matches a fresh one after every kind of change between frames:
// what moves a widget without touching the hierarchy (its RectTransform, a slider's value, the
// screen, a canvas's order) and what changes the hierarchy (shown, hidden, made, destroyed,
// re-parented, renamed).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/CancelHandler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiTestScene.h"

using namespace engine;

namespace {

// The engine and the parts of its scene that the changes act on. The scene owns the objects, so a
// pointer to something a change destroys must not be used after the next frame.
struct Rig {
  Engine e;
  GameObject* panel = nullptr;
  GameObject* hidden = nullptr;
  GameObject* sliderObject = nullptr;
  GameObject* low = nullptr;
  GameObject* high = nullptr;
  GameObject* handle = nullptr;
  CancelHandler* back = nullptr;
  Image* picture = nullptr;
};

// One line of text per node, in the order given, so a comparison also catches a wrong order and a
// failure prints readably. The path is read from the object itself, which makes a rename visible
// and means the nodes must point to living objects.
std::string describe(const std::vector<UiNode>& nodes) {
  std::string out;
  for (const UiNode& n : nodes) {
    out += n.object->path() + " " + std::to_string(n.canvasOrder) + " [" + std::to_string(n.rect.min.x) + "," +
           std::to_string(n.rect.min.y) + " " + std::to_string(n.rect.max.x) + "," + std::to_string(n.rect.max.y) +
           "]" + (n.button ? " button" : "") + (n.slider ? " slider" : "") +
           (n.cancel ? " cancel" : "") + (n.catchesPointer ? " catches" : "") + "\n";
  }
  return out;
}

// One thing done to the loaded scene between two layouts.
struct Change {
  const char* name;
  std::function<void(Rig&)> apply;
};

class UiLayoutCacheCase : public ::testing::TestWithParam<Change> {};

TEST_P(UiLayoutCacheCase, MatchesAFreshLayoutAfterTheChange) {
  Rig r;
  // Two canvases of different order, with a panel on the lower and a slider on the upper. Hidden
  // starts inactive so that a change can show it. Fill's anchors at 0 and 1 with no added size
  // make it span its parent, and Handle sits under Fill, so it moves with it.
  r.e.scenes().registerScene("T", [&](Scene& s) {
    r.low = uitest::canvas(s, 0);
    r.high = uitest::canvas(s, 1);
    s.createObject("Plain", r.high);
    r.panel = uitest::widget(s, r.low, "Panel", Vec2(0.0f), Vec2(10, 10), Vec2(300, 200));
    uitest::widget(s, r.panel, "Inner", Vec2(1.0f), Vec2(-5, -5), Vec2(50, 50))->addComponent<Button>();
    r.hidden = uitest::widget(s, r.panel, "Hidden", Vec2(0.5f), Vec2(0, 0), Vec2(20, 20));
    r.hidden->setActive(false);
    r.back = r.panel->addComponent<CancelHandler>();
    r.sliderObject = uitest::widget(s, r.high, "Slider", Vec2(0.5f), Vec2(0, -100), Vec2(400, 30));
    r.sliderObject->addComponent<Slider>();
    GameObject* fill = uitest::widget(s, r.sliderObject, "Fill", Vec2(0.0f), Vec2(0), Vec2(0));
    fill->getComponent<RectTransform>()->anchorMax = Vec2(1.0f);
    r.handle = uitest::widget(s, fill, "Handle", Vec2(0.5f), Vec2(0), Vec2(20, 40));
    r.picture = r.handle->addComponent<Image>();
  });
  std::string err;
  ASSERT_TRUE(r.e.scenes().loadSceneNow("T", err)) << err;
  UiLayoutCache cache;
  const Vec2 screen(1280, 720);
  // This first call fills the cache before the change. Without it the later call would have
  // nothing kept that could be stale, and the comparison would prove nothing.
  ASSERT_EQ(describe(cache.layout(r.e.scenes(), screen)), describe(layoutInterface(r.e.scenes(), screen)));

  GetParam().apply(r);
  Vec2 now = screen;
  // The screen size is an argument of the layout and not part of the scene, so this change has an
  // empty apply and is recognised by its name. Renaming the entry means changing this line too.
  if (std::string(GetParam().name) == "ScreenResized") now = Vec2(800, 600);
  r.e.frame(1.0 / 60);  // a frame between: destruction happens at its end
  const std::string fresh = describe(layoutInterface(r.e.scenes(), now));
  EXPECT_EQ(describe(cache.layout(r.e.scenes(), now)), fresh);
}

// Each entry runs on a scene of its own. CanvasOrderSwapped lifts the lower canvas from 0 to 5,
// past the other's 1.
const Change kChanges[] = {
    {"RectMoved", [](Rig& r) { r.panel->getComponent<RectTransform>()->anchoredPosition = Vec2(40, 60); }},
    {"SliderValueChanged", [](Rig& r) { r.sliderObject->getComponent<Slider>()->setNormalizedValue(0.75f); }},
    {"ScreenResized", [](Rig&) {}},
    {"CanvasOrderSwapped", [](Rig& r) { r.low->getComponent<Canvas>()->sortingOrder = 5; }},
    {"CanvasDisabled", [](Rig& r) { r.high->getComponent<Canvas>()->setEnabled(false); }},
    {"WidgetShown", [](Rig& r) { r.hidden->setActive(true); }},
    {"PanelHidden", [](Rig& r) { r.panel->setActive(false); }},
    {"WidgetMade",
     [](Rig& r) { uitest::widget(*r.panel->scene(), r.panel, "New", Vec2(0.2f), Vec2(1, 2), Vec2(30, 30)); }},
    {"ButtonAdded", [](Rig& r) { r.panel->addComponent<Button>(); }},
    {"ImageAdded", [](Rig& r) { r.panel->addComponent<Image>(); }},
    {"ImageDestroyed", [](Rig& r) { r.e.scenes().destroy(*r.picture); }},
    {"CancelHandlerAdded", [](Rig& r) { r.high->addComponent<CancelHandler>(); }},
    {"CancelHandlerDestroyed", [](Rig& r) { r.e.scenes().destroy(*r.back); }},
    {"PanelDestroyed", [](Rig& r) { r.e.scenes().destroy(*r.panel); }},
    {"PanelMovedToTheOtherCanvas", [](Rig& r) { r.panel->setParent(r.high, false); }},
    {"HandleRenamed", [](Rig& r) { r.handle->setName("Knob"); }},
};

// The names become parts of test names, so they must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Changes, UiLayoutCacheCase, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

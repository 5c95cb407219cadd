// Every shipped screen, and the dialogs and overlays a player opens on them, laid out at the
// interface scales and window sizes that squeeze it most: no widget may leave the window and
// no two buttons that can be clicked may overlap, since touch and the pointer use these same
// rectangles.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "MenuFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ModalLayer.h"
#include "engine/ui/UiLayout.h"
#include "menus/Settings.h"
#include "progress/ProgressKeys.h"
#include "trackside/AnimateText.h"

namespace {

using engine::Vec2;

// The fixture's steps, open to the table's openers.
struct Screens : menutest::ShippedScreens {
  using ShippedScreens::click;
  using ShippedScreens::e;
  using ShippedScreens::scene;
  using ShippedScreens::step;
};

// One row of the table of screens. A null `open` means the scene is checked just as it loads.
// `name` becomes part of the test's name, so it must be unique in the table and hold only letters,
// digits and underscores; the test body also compares it with "LevelEndFailed".
struct View {
  const char* name;
  const char* scene;
  std::function<void(Screens&)> open;  // what the player opened, after the scene loaded
};

struct Fit {
  const char* name;
  float interfaceScale;
  Vec2 window;  // [px]
};

// Strict: the walk starts at the parent of `b`, so an object is not its own ancestor.
bool ancestorOf(const engine::GameObject* a, const engine::GameObject* b) {
  for (const engine::GameObject* p = b->parent(); p; p = p->parent())
    if (p == a) return true;
  return false;
}

// Asks the modal layer as well as the button, so a button covered by an open dialog does not count
// and the dialog may lie on top of it.
bool clickable(const engine::GameObject& o) {
  const auto* b = o.getComponent<engine::Button>();
  return b && b->canClick() && !engine::ModalLayer::blocks(o);
}

// Every fault of the layout, one line each.
std::vector<std::string> layoutFaults(const engine::SceneManager& scenes, Vec2 window) {
  std::vector<std::string> out;
  const std::vector<engine::UiNode> nodes = engine::layoutInterface(scenes, window);
  // Half a pixel of slack for rounding: in a window 800 wide a right edge at 800.4 passes and one
  // at 800.6 is a fault.
  const float eps = 0.5f;  // [px]
  const auto where = [](const engine::Rect& r) {
    std::ostringstream s;
    s << "(" << r.min.x << "," << r.min.y << ")-(" << r.max.x << "," << r.max.y << ")";
    return s.str();
  };
  for (const engine::UiNode& n : nodes) {
    if (n.object->getComponent<engine::Canvas>()) continue;
    // A floating text rises out of its place as it fades: where it fades is no layout.
    if (n.object->getComponent<trackside::AnimateText>()) continue;
    const engine::Rect& r = n.rect;
    // Wholly outside: a panel parked off-screen until it slides in, which nobody sees.
    const bool parked = r.max.x <= 0 || r.max.y <= 0 || r.min.x >= window.x || r.min.y >= window.y;
    if (parked) continue;
    if (r.min.x < -eps || r.min.y < -eps || r.max.x > window.x + eps || r.max.y > window.y + eps)
      out.push_back(n.object->path() + " leaves the window: " + where(r));
  }
  // `j` starts after `i`, so each pair is compared once and a fault is not listed twice.
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (!clickable(*nodes[i].object)) continue;
    for (std::size_t j = i + 1; j < nodes.size(); ++j) {
      if (!clickable(*nodes[j].object)) continue;
      // A button nested in another lies inside it on purpose, so such a pair is no overlap.
      if (ancestorOf(nodes[i].object, nodes[j].object) || ancestorOf(nodes[j].object, nodes[i].object)) continue;
      const engine::Rect& a = nodes[i].rect;
      const engine::Rect& b = nodes[j].rect;
      // Width and height of the shared area, negative when the two are apart. With `a` from x 100
      // to 200 and `b` from 190 to 300, w = 200 - 190 = 10; with `b` starting at 200 it is 0, so
      // buttons may touch. Both must exceed the slack, or buttons that merely share a row or
      // column would be reported.
      const float w = std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x);
      const float h = std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y);
      if (w > eps && h > eps)
        out.push_back(nodes[i].object->path() + " " + where(a) + " overlaps " + nodes[j].object->path() + " " + where(b));
    }
  }
  return out;
}

// Runs `f` on the object, then two frames so that what it switched on has started before the
// layout is read. An unknown id fails the test but does not end it, and the remaining steps still
// run.
void call(Screens& s, const std::string& id, const std::function<void(engine::GameObject&)>& f) {
  if (engine::GameObject* o = s.e->scenes().findByPath("#" + id)) f(*o);
  else ADD_FAILURE() << "#" << id << " is not in " << s.scene();
  s.step(2);
}
void show(Screens& s, const std::string& id) {
  call(s, id, [](engine::GameObject& o) { o.setActive(true); });
}
// Goes to the component directly, so `owner` must be the object that carries `menus::Settings`:
// "settings" on the settings screen, "pausesettings" in the level.
void settingsTab(Screens& s, const std::string& owner, int tab) {
  call(s, owner, [tab](engine::GameObject& o) { o.getComponent<menus::Settings>()->ShowTab(tab); });
}
// The order matters, since a click reaches only a button that can be clicked at that moment: the
// two opening dialogs go first, then the pause button, then the settings button of the pause
// dialog.
void pauseAndOpenSettings(Screens& s, int tab) {
  s.click("dlg_tutorial_ok");
  s.click("dlg_objective_ok");
  s.click("ui_pause");
  s.click("dlg_pause_settings");
  settingsTab(s, "pausesettings", tab);
}

// The two "LevelEnd" rows load the same scene with no opener; only their names tell them apart,
// and the test stores the matching result before loading.
const View kViews[] = {
    {"Startup", "Startup", nullptr},
    {"Home", "Home", nullptr},
    {"HomeExitDialog", "Home", [](auto& s) { s.click("exit"); }},
    {"HomeResetDialog", "Home", [](auto& s) { s.click("reset"); }},
    {"HomeExtras", "Home", [](auto& s) { show(s, "extras"); }},
    {"ModeSelection", "ModeSelection", nullptr},
    {"TrainSelection", "TrainSelection", nullptr},
    {"LevelSelection", "LevelSelection", nullptr},
    {"GamePlayTutorial", "GamePlay", nullptr},
    {"GamePlayDriving", "GamePlay", [](auto& s) { s.click("dlg_tutorial_ok"), s.click("dlg_objective_ok"); }},
    {"GamePlayPaused", "GamePlay",
     [](auto& s) { s.click("dlg_tutorial_ok"), s.click("dlg_objective_ok"), s.click("ui_pause"); }},
    {"GamePlaySettingsSound", "GamePlay", [](auto& s) { pauseAndOpenSettings(s, 0); }},
    {"GamePlaySettingsDisplay", "GamePlay", [](auto& s) { pauseAndOpenSettings(s, 1); }},
    {"GamePlaySettingsInterface", "GamePlay", [](auto& s) { pauseAndOpenSettings(s, 2); }},
    {"GamePlaySettingsControls", "GamePlay", [](auto& s) { pauseAndOpenSettings(s, 3); }},
    {"LevelEndComplete", "LevelEnd", nullptr},
    {"LevelEndFailed", "LevelEnd", nullptr},
    {"SettingsSound", "Settings", nullptr},
    {"SettingsDisplay", "Settings", [](auto& s) { settingsTab(s, "settings", 1); }},
    {"SettingsInterface", "Settings", [](auto& s) { settingsTab(s, "settings", 2); }},
    {"SettingsControls", "Settings", [](auto& s) { settingsTab(s, "settings", 3); }},
};

// Combined with the 21 views this makes 63 cases.
const Fit kFits[] = {
    {"Large_800x600", 1.5f, {800, 600}},
    {"Large_1280x720", 1.5f, {1280, 720}},
    {"Small_1280x720", 0.75f, {1280, 720}},
};

// GoogleTest finds these overloads through the parameter types' namespace and prints the name
// instead of the raw bytes.
void PrintTo(const View& v, std::ostream* os) { *os << v.name; }
void PrintTo(const Fit& f, std::ostream* os) { *os << f.name; }

// Derives from `Screens` so that the test can hand itself to a view's opener.
class ScreenLayout : public Screens,
                     public ::testing::WithParamInterface<std::tuple<View, Fit>> {};

TEST_P(ScreenLayout, EveryWidgetStaysInTheWindowAndNoButtonsOverlap) {
  const auto& [view, fit] = GetParam();
  // Stored before the scene loads, so that its first frames already find the level, the train and
  // the result.
  engine::Prefs::setInt(progress::Level.name, 1);
  engine::Prefs::setInt(progress::SelectedCArs.name, 0);
  engine::Prefs::setString(progress::LevelEnd.name, std::string(view.name) == "LevelEndFailed"
                                                        ? progress::kLevelEndGameOver
                                                        : progress::kLevelEndComplete);
  e->ui().interfaceScale = fit.interfaceScale;
  e->setScreenSize(fit.window);
  // Hence the scene is loaded without `open`, whose two frames would already leave it, and is
  // measured before any frame has run.
  if (std::string(view.scene) == "Startup") {  // it goes on to the first menu on its first frame
    std::string err;
    ASSERT_TRUE(e->scenes().loadSceneNow(view.scene, err)) << err;
    for (const std::string& f : layoutFaults(e->scenes(), fit.window)) ADD_FAILURE() << f;
    return;
  }
  open(view.scene);
  if (view.open) view.open(*this);
  seconds(1.5);  // the panels' slide-ins and pop-ins are over
  // Guards the check itself: if an opener's click had led to another scene, the layout of the
  // wrong screen would be measured.
  ASSERT_EQ(scene(), view.scene);
  for (const std::string& f : layoutFaults(e->scenes(), fit.window)) ADD_FAILURE() << f;
}

// Joins the two names, as in "Home_Large_800x600", so that a single case can be picked with a test
// filter.
std::string caseName(const ::testing::TestParamInfo<std::tuple<View, Fit>>& i) {
  return std::string(std::get<0>(i.param).name) + "_" + std::get<1>(i.param).name;
}

INSTANTIATE_TEST_SUITE_P(Shipped, ScreenLayout, ::testing::Combine(::testing::ValuesIn(kViews), ::testing::ValuesIn(kFits)),
                         caseName);

}  // namespace

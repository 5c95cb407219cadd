// Every floating text of the shipped screens keeps its lane: the signal messages, the station
// warning, the coin amounts and the mission strip of every level's driving screen, and the
// coins paid on the result screen, at 800x600, 1280x720 and 2560x1440 with the interface at
// 75, 100, 140 and 150 %. Through their whole rise and fade (and two at once, as at a
// crossing) none may touch a panel, another text or the window's edge, or be drawn below
// 14 px. The crash's picture in picture keeps clear of every panel and text as well.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextPlacement.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLanes.h"
#include "engine/ui/UiLayout.h"
#include "flow/GameController.h"
#include "progress/GameData.h"
#include "trackside/AnimateText.h"

using namespace engine;

namespace {

const std::string kAssets = std::string(NEXTSTOP_ASSETS_DIR);
constexpr double kDt = 0.1;

struct View {
  int width, height;
  float interfaceScale;
};
void PrintTo(const View& v, std::ostream* os) { *os << v.width << "x" << v.height << " at " << v.interfaceScale; }

// One floating text shown: the object's id and what it says.
struct Shown {
  const char* id;
  std::string text;
  float displayTime;  // [s]; 0 keeps the scene's
};

bool overlaps(const Rect& a, const Rect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

std::string str(const Rect& r) {
  std::ostringstream s;
  s << "(" << r.min.x << "," << r.min.y << ")-(" << r.max.x << "," << r.max.y << ")";
  return s.str();
}

bool under(const GameObject* o, const GameObject* ancestor) {
  for (; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

class FloatingTexts : public ::testing::TestWithParam<View> {
 protected:
  Engine e;
  FontLibrary fonts;
  TextLayout layout{fonts};
  TextPlacement placement{fonts, layout};

  void SetUp() override {
    ASSERT_TRUE(fonts.ok()) << fonts.error();
    std::string err;
    ASSERT_TRUE(installSceneFiles(e.scenes(), kAssets, err)) << err;
    e.setScreenSize(Vec2(float(GetParam().width), float(GetParam().height)));
    e.ui().interfaceScale = GetParam().interfaceScale;
  }
  Vec2 screen() const { return Vec2(float(GetParam().width), float(GetParam().height)); }

  void show(const Shown& s) {
    GameObject* o = e.scenes().findByPath(std::string("#") + s.id);
    ASSERT_NE(o, nullptr) << s.id;
    o->getComponent<Text>()->text = s.text;
    if (auto* a = o->getComponent<trackside::AnimateText>()) {
      if (s.displayTime > 0) a->alphaValue = s.displayTime;
      a->setEnabled(true);
    }
    o->setActive(true);
  }

  // Steps `seconds` and checks the floating texts of `lanes` after every frame.
  void watch(const std::string& what, double seconds) {
    auto* lanes = e.scenes().findObjectOfType<TextLanes>();
    ASSERT_NE(lanes, nullptr) << "the screen has no text lanes";
    int faults = 0;
    for (double t = 0; t < seconds && faults < 3; t += kDt) {
      e.frame(kDt);
      faults += check(*lanes, what + " at " + std::to_string(t).substr(0, 4) + " s");
    }
  }

  int check(TextLanes& lanes, const std::string& when) {
    const std::vector<UiNode> nodes = layoutInterface(e.scenes(), screen());
    const float scale = uiScaling(screen()).scale;
    const std::vector<Rect> boxes = lanes.drawnBoxes(nodes, scale);
    int faults = 0;
    const auto fault = [&](const std::string& line) {
      ADD_FAILURE() << when << ": " << line;
      ++faults;
    };
    for (std::size_t i = 0; i < lanes.texts.size(); ++i) {
      const Text* t = lanes.texts[i];
      if (!t || !t->isActiveAndEnabled() || t->text.empty()) continue;
      const Rect& b = boxes[i];
      const std::string name = "\"" + t->text + "\" " + str(b);
      if (b.min.x < 0 || b.min.y < 0 || b.max.x > screen().x || b.max.y > screen().y) fault(name + " leaves the window");
      for (const UiNode& n : nodes) {
        if (n.object == &t->gameObject()) {
          const float size = placement.drawnSize(*t, n.rect, scale, false);
          if (size < TextPlacement::kMinTextPx - 0.01f) fault(name + " is drawn at " + std::to_string(size) + " px");
          continue;
        }
        bool floating = false;
        for (const Text* other : lanes.texts) floating = floating || (other && under(n.object, &other->gameObject()));
        if (floating) continue;
        if (n.rect.size().x > 0.5f * screen().x && n.rect.size().y > 0.5f * screen().y) continue;  // a shade
        const Image* img = n.object->getComponent<Image>();
        const Text* label = n.object->getComponent<Text>();
        if (img && img->enabled() && img->color.a > 0.05f && overlaps(b, n.rect))
          fault(name + " is on the panel " + n.object->path() + " " + str(n.rect));
        else if (label && label->enabled() && !label->text.empty()) {
          const Rect lb = placement.drawnBox(label->text, n.rect, placement.drawnSize(*label, n.rect, scale, false),
                                             label->alignment);
          if (overlaps(b, lb)) fault(name + " is on the text \"" + label->text + "\" of " + n.object->path());
        }
      }
      for (std::size_t j = 0; j < i; ++j)
        if (lanes.texts[j] && lanes.texts[j]->isActiveAndEnabled() && !lanes.texts[j]->text.empty() &&
            overlaps(b, boxes[j]))
          fault(name + " is on the floating \"" + lanes.texts[j]->text + "\"");
    }
    return faults;
  }
};

// What the driving screen floats (the game's own texts) and for how long, by moment.
struct Moment {
  const char* name;
  std::vector<Shown> shown;
  bool nextStationMessage;  // the objective dialog shows the next-station message meanwhile
  double seconds;
};

const std::vector<Moment>& moments() {
  static const std::vector<Moment> m = {
      {"a signal closes at a crossing", {{"ts_message", "Stop The Train...", 0}, {"ts_coins", "100-", 0}}, false, 2.5},
      {"the signal opens", {{"ts_message", "Move The Train...", 0}, {"ts_coins", "100+", 0}}, false, 2.5},
      {"the station warning", {{"ts_message", "Slow Down The Train\n Train Station Is Near!!!", 10}}, false, 10.5},
      {"leaving a station as a signal opens", {{"ts_message", "Move The Train...", 0}}, true, 3},
      {"the warning and a fine", {{"ts_message", "Slow Down The Train\n Train Station Is Near!!!", 10}, {"ts_coins", "100-", 0}}, false, 3},
      {"the mission strip", {{"ui_objective_strip_text", "            Mission Completed", 0}, {"ts_coins", "100+", 0}}, false, 2},
  };
  return m;
}

TEST_P(FloatingTexts, DrivingScreenOfEveryLevel) {
  for (int level = 1; level <= progress::data::levelCount(); ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    Prefs::setInt("Level", level);
    Prefs::setInt("mode", progress::data::modeOfLevel(level));
    Prefs::setInt("SelectedCArs", progress::data::trainsOfMode(progress::data::modeOfLevel(level))->first);
    Prefs::setInt("tutorial", 1);
    // Past level 1 only the station names differ: the first moment shows them against the texts.
    const std::size_t count = level == 1 ? moments().size() : 1;
    for (std::size_t k = 0; k < count; ++k) {
      const Moment& m = moments()[k];
      std::string err;
      ASSERT_TRUE(e.scenes().loadSceneNow("GamePlay", err)) << err;
      e.frame(kDt);
      if (auto* ok = e.scenes().findByPath("#dlg_objective_ok")) ok->getComponent<Button>()->click();
      e.frame(kDt);
      for (const Shown& s : m.shown) ASSERT_NO_FATAL_FAILURE(show(s));
      if (m.nextStationMessage) e.scenes().findObjectOfType<flow::GameController>()->NextObjective_Message_Display();
      watch(m.name, m.seconds);
      if (HasFailure()) return;  // one level's faults are enough to read
    }
    if (level == 1 && GetParam().width != 800) break;  // every level once, at the smallest window
  }
}

TEST_P(FloatingTexts, CoinsPaidOnTheResultScreen) {
  Prefs::setString("LevelEnd", "complete");
  Prefs::setInt("Rate_us_bool_manager", 1);
  Prefs::setInt("xp", 80);
  Prefs::setInt("totalxp", 100);
  std::string err;
  ASSERT_TRUE(e.scenes().loadSceneNow("LevelEnd", err)) << err;
  watch("the 500 coins paid", 3.5);
}

// The crash's picture in picture: its picture and frame lie inside the window and on no other
// panel or text of the driving screen (with the signal and the autopilot badge up as well),
// the picture fills the frame, floating texts keep clear of it, and it steps aside with the
// driving interface when the failure dialog comes.
TEST_P(FloatingTexts, CrashInsetClearOfTheHud) {
  Prefs::setInt("Level", 1);
  Prefs::setInt("mode", 0);
  Prefs::setInt("SelectedCArs", 0);
  Prefs::setInt("tutorial", 1);
  std::string err;
  ASSERT_TRUE(e.scenes().loadSceneNow("GamePlay", err)) << err;
  e.frame(kDt);
  if (auto* ok = e.scenes().findByPath("#dlg_objective_ok")) ok->getComponent<Button>()->click();
  e.frame(kDt);
  GameObject* signal = e.scenes().findByPath("#ts_sig2d");
  GameObject* badge = e.scenes().findByPath("#ui_autopilot_badge");
  GameObject* pip = e.scenes().findByPath("#ts_l1_crashcam_above");
  GameObject* frame = e.scenes().findByPath("#ui_crash_inset");
  ASSERT_TRUE(signal && badge && pip && frame);
  signal->getComponent<RectTransform>()->anchoredPosition = Vec2(104, 10);  // slid in
  signal->setActive(true);
  badge->setActive(true);
  pip->setActive(true);
  ASSERT_NO_FATAL_FAILURE(show({"ts_coins", "100-", 0}));
  for (int f = 0; f < 3; ++f) e.frame(kDt);

  const std::vector<UiNode> nodes = layoutInterface(e.scenes(), screen());
  const float scale = uiScaling(screen()).scale;
  ASSERT_TRUE(frame->activeInHierarchy());
  const Vec4 vp = pip->getComponent<Camera>()->viewport;
  const Rect picture{Vec2(vp.x, vp.y) * screen(), Vec2(vp.x + vp.z, vp.y + vp.w) * screen()};
  Rect framed = picture;
  for (const UiNode& n : nodes) {
    if (n.object == frame) {
      EXPECT_NEAR(n.rect.min.x, picture.min.x, 1.0f);
      EXPECT_NEAR(n.rect.max.y, picture.max.y, 1.0f);
      EXPECT_NEAR(n.rect.size().x, picture.size().x, 1.0f) << "the picture fills its frame";
    }
    if (under(n.object, frame)) {
      framed.min = glm::min(framed.min, n.rect.min);
      framed.max = glm::max(framed.max, n.rect.max);
    }
  }
  EXPECT_GT(picture.size().x, 0.2f * screen().x) << "big enough to see";
  EXPECT_FALSE(framed.min.x < 0 || framed.min.y < 0 || framed.max.x > screen().x || framed.max.y > screen().y)
      << "the inset " << str(framed) << " leaves the window";
  const GameObject* coins = e.scenes().findByPath("#ts_coins");  // floating: the lanes' own check
  for (const UiNode& n : nodes) {
    if (under(n.object, frame) || under(n.object, coins)) continue;
    if (n.rect.size().x > 0.5f * screen().x && n.rect.size().y > 0.5f * screen().y) continue;  // a shade
    const Image* img = n.object->getComponent<Image>();
    const Text* label = n.object->getComponent<Text>();
    if (img && img->enabled() && img->color.a > 0.05f && overlaps(framed, n.rect))
      ADD_FAILURE() << "the inset " << str(framed) << " is on the panel " << n.object->path() << " " << str(n.rect);
    else if (label && label->enabled() && !label->text.empty() &&
             overlaps(framed, placement.drawnBox(label->text, n.rect, placement.drawnSize(*label, n.rect, scale, false),
                                                 label->alignment)))
      ADD_FAILURE() << "the inset " << str(framed) << " is on the text \"" << label->text << "\" of " << n.object->path();
  }
  watch("the coins floating over the crash", 1.5);

  // The failure dialog takes the driving interface away: the inset goes with it.
  e.scenes().findObjectOfType<flow::GameController>()->LevelFailed_Accident();
  for (double t = 0; t < 1.0; t += kDt) e.frame(kDt);  // the dialog is up; the result screen is 2 s away
  ASSERT_EQ(e.scenes().activeScene()->name(), "GamePlay");
  EXPECT_FALSE(frame->activeInHierarchy());
  EXPECT_FALSE(pip->getComponent<Camera>()->enabled());
}

std::vector<View> views() {
  std::vector<View> out;
  for (auto [w, h] : {std::pair{800, 600}, std::pair{1280, 720}, std::pair{2560, 1440}})
    for (float s : {0.75f, 1.0f, 1.4f, 1.5f}) out.push_back({w, h, s});
  return out;
}

INSTANTIATE_TEST_SUITE_P(Windows, FloatingTexts, ::testing::ValuesIn(views()), [](const auto& info) {
  return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + "_" +
         std::to_string(int(info.param.interfaceScale * 100 + 0.5f));
});

}  // namespace

// Level 1 of the generated "GamePlay" scene drawn offscreen from the chase view at two window
// sizes: the track ahead, the lead car and the driving interface are where the camera and the
// layout put them. Set NEXTSTOP_TEST_SHOTS=DIR to keep the frames as PNGs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "driving/WayPath.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/GlTestSupport.h"
#include "engine/render/MeshGroup.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/UiLayout.h"

using namespace engine;
using gltest::Pixel;

namespace {

const std::string kAssets = std::string(NEXTSTOP_ASSETS_DIR);

struct Size {
  int width, height;
};

struct ScreenPoint {
  bool visible = false;
  int x = 0, y = 0;  // [px], origin top left
};

// Lighting scales a colour; its hue (the channels relative to the brightest) stays.
bool sameHue(Pixel p, const Color& c, float tolerance = 0.12f) {
  const float pm = float(std::max({p.r, p.g, p.b, 1})), cm = std::max({c.r, c.g, c.b, 1e-3f});
  return std::abs(p.r / pm - c.r / cm) <= tolerance && std::abs(p.g / pm - c.g / cm) <= tolerance &&
         std::abs(p.b / pm - c.b / cm) <= tolerance;
}
std::string describe(Pixel p) {
  return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ")";
}

class GamePlayScreenshot : public gltest::GlTest, public ::testing::WithParamInterface<Size> {
 protected:
  void SetUp() override {
    open(GetParam().width, GetParam().height);
    if (!app) return;
    Prefs::setInt("Level", 1);
    Prefs::setInt("SelectedCArs", 0);
    Prefs::setInt("mode", 0);
    Prefs::setInt("tutorial", 1);
    std::string err;
    ASSERT_TRUE(installSceneFiles(engine->scenes(), kAssets, err)) << err;
    ASSERT_TRUE(engine->scenes().loadSceneNow("GamePlay", err)) << err;
  }

  GameObject* find(const std::string& path) {
    GameObject* o = engine->scenes().findByPath(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }

  // Where the interface lays out `object` this frame, top-left origin.
  Rect screenRect(const GameObject* object) {
    for (const UiNode& n : layoutInterface(engine->scenes(), Vec2(float(w), float(h)))) {
      if (n.object == object) return {Vec2(n.rect.min.x, h - n.rect.max.y), Vec2(n.rect.max.x, h - n.rect.min.y)};
    }
    ADD_FAILURE() << object->path() << " is not laid out";
    return {};
  }

  // The click a player makes: press and release in the middle of the widget.
  void clickThroughWindow(const GameObject* widget) {
    const Vec2 at = screenRect(widget).center();
    int step = 0;
    app->setInputHook([&](Input& in) {
      if (step == 0) in.pressPointer(at);
      if (step == 1) in.releasePointer(at);
    });
    for (step = 0; step < 3; ++step) frame();
    app->setInputHook(nullptr);
  }

  static ScreenPoint project(const Camera& cam, const Vec3& world, int width, int height) {
    const glm::vec4 clip = cam.projectionMatrix(float(width) / float(height)) * cam.viewMatrix() * glm::vec4(world, 1.0f);
    ScreenPoint p;
    if (clip.w <= 0.0f) return p;
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    p.x = int((ndc.x * 0.5f + 0.5f) * float(width));
    p.y = int((0.5f - ndc.y * 0.5f) * float(height));
    p.visible = std::abs(ndc.x) < 1.0f && std::abs(ndc.y) < 1.0f && ndc.z > -1.0f && ndc.z < 1.0f;
    return p;
  }

  void keepShot(const std::string& name) {
    if (const char* dir = std::getenv("NEXTSTOP_TEST_SHOTS"))
      app->renderer().writePng(std::string(dir) + "/" + name + "_" + std::to_string(w) + "x" + std::to_string(h) + ".png");
  }
};

TEST_P(GamePlayScreenshot, ChaseViewShowsTrackTrainAndInterface) {
  if (!app) return;
  frame();
  frame();
  clickThroughWindow(find("#dlg_objective_ok"));
  EXPECT_FALSE(find("#dlg_objective")->activeInHierarchy()) << "the objective dialog stays up";
  frame();
  keepShot("gameplay_level1");

  auto* view = find("#train0_view0")->getComponent<Camera>();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->gameObject().activeInHierarchy()) << "the chase view is the camera at the start";

  // The lead car: around the middle of its body, seen from behind and above, the pixels have
  // the hue of one of its parts (body, roof, livery).
  // The car's still parts are one MeshGroup; its first part is the body.
  const GameObject* leadCar = find("#train0_car0");
  const auto* group = leadCar->getComponent<MeshGroup>();
  ASSERT_NE(group, nullptr);
  const std::vector<MeshPart> parts = group->parts();
  ASSERT_FALSE(parts.empty());
  std::vector<Color> carColors;
  for (const MeshPart& part : parts) carColors.push_back(part.color);
  const Vec3 bodyAt = leadCar->transformPoint(Vec3(parts.front().local[3]));
  const ScreenPoint car = project(*view, bodyAt, w, h);
  ASSERT_TRUE(car.visible);
  const int r = std::max(2, h / 150);
  auto ofCar = [&](Pixel p) {
    return std::any_of(carColors.begin(), carColors.end(), [&](const Color& c) { return sameHue(p, c); });
  };
  const int bodyPixels = count(car.x - r, car.y - r, car.x + r + 1, car.y + r + 1, ofCar);
  EXPECT_GE(bodyPixels, (2 * r + 1) * (2 * r + 1) * 3 / 4) << "lead car at " << car.x << ", " << car.y << ": "
                                                          << describe(at(car.x, car.y));

  // The track ahead, past the lead car: rails and sleepers around the projected centre line.
  const auto* lead = find("#train0_car0")->getComponent<driving::WayPath>();
  const GameObject& path = lead->path->gameObject();
  const GameObject* ahead = path.child(lead->currentNodeIndex + 12);  // about 36 units on
  ASSERT_NE(ahead, nullptr);
  const ScreenPoint track = project(*view, ahead->position(), w, h);
  ASSERT_TRUE(track.visible);
  const Color rail(0.45f, 0.45f, 0.48f, 1.0f), sleeper(0.36f, 0.26f, 0.18f, 1.0f), bed(0.52f, 0.47f, 0.40f, 1.0f);
  const int tr = std::max(3, h / 120);
  const int trackPixels = count(track.x - tr, track.y - tr, track.x + tr + 1, track.y + tr + 1,
                                [&](Pixel p) { return sameHue(p, rail, 0.2f) || sameHue(p, sleeper, 0.2f) || sameHue(p, bed, 0.2f); });
  EXPECT_GE(trackPixels, (2 * tr + 1) * (2 * tr + 1) / 3) << "track at " << track.x << ", " << track.y << ": "
                                                          << describe(at(track.x, track.y));

  // The interface: the throttle's dark groove on the right with its handle at the bottom (0),
  // and the speed label's digits drawn light on the speed panel.
  const Rect groove = screenRect(find("#ui_throttle_back"));
  EXPECT_GT(groove.center().x, 0.8f * float(w)) << "the throttle sits on the right edge";
  const Pixel mid = at(int(groove.center().x), int(groove.center().y));
  EXPECT_LT(std::max({mid.r, mid.g, mid.b}), 80) << "throttle groove: " << describe(mid);
  const Rect handle = screenRect(find("#ui_throttle_handle"));
  EXPECT_GT(handle.center().y, groove.center().y) << "the handle rests at the bottom";
  EXPECT_TRUE(gltest::whitish(at(int(handle.center().x), int(handle.center().y))))
      << "throttle handle: " << describe(at(int(handle.center().x), int(handle.center().y)));
  const Rect speed = screenRect(find("#ui_speed"));
  const int lit = count(int(speed.min.x), int(speed.min.y), int(speed.max.x), int(speed.max.y), gltest::whitish);
  EXPECT_GT(lit, 20) << "no speed digits in the speed label";

  // The dial at rest: the needle lies along the scale's left end, none of it right of the
  // centre (its colour: orange, unlike the red limit mark and the grey scale).
  const Rect dial = screenRect(find("#ui_dial")), panel = screenRect(find("#ui_speed_panel"));
  const float cx = dial.center().x, cy = dial.max.y - dial.size().y * 0.25f;
  auto orange = [](Pixel p) { return p.r > 200 && p.g > 100 && p.g < 180 && p.b < 90; };
  const int band = std::max(4, int(dial.size().y * 0.06f));
  EXPECT_GT(count(int(dial.min.x), int(cy) - band, int(cx), int(cy) + band, orange), int(dial.size().x * 0.15f))
      << "no needle at 0";
  EXPECT_EQ(count(int(cx), int(std::max(dial.min.y, panel.min.y)), int(dial.max.x), int(cy) + band, orange), 0)
      << "needle ink where the speed is above 0";
}

// The chase, cab and side views in turn through the camera button: each shows track ahead of
// the lead car (rails, sleepers or ballast where the nodes project) and no single flat colour
// fills the lower third of the screen (the failure this guards: a view sitting on a roof).
TEST_P(GamePlayScreenshot, ChaseCabAndSideViewsShowTheTrackAndAVariedLowerThird) {
  if (!app) return;
  frame();
  frame();
  clickThroughWindow(find("#dlg_objective_ok"));
  const auto* lead = find("#train0_car0")->getComponent<driving::WayPath>();
  const GameObject& path = lead->path->gameObject();
  const Color rail(0.45f, 0.45f, 0.48f, 1.0f), sleeper(0.36f, 0.26f, 0.18f, 1.0f), bed(0.52f, 0.47f, 0.40f, 1.0f);
  auto trackish = [&](Pixel p) { return sameHue(p, rail, 0.2f) || sameHue(p, sleeper, 0.2f) || sameHue(p, bed, 0.2f); };
  struct View {
    const char* name;
    int firstNode;  // nodes on from the lead car's that count as "ahead"
  };
  const View views[] = {{"chase", 6}, {"cab", 3}, {"side", 6}};
  for (int v = 0; v < 3; ++v) {
    SCOPED_TRACE(views[v].name);
    if (v > 0) clickThroughWindow(find("#ui_camera"));
    frame();
    keepShot(std::string("view_") + views[v].name);
    const GameObject* viewObject = find("#train0_view" + std::to_string(v));
    ASSERT_TRUE(viewObject->activeInHierarchy());
    const auto* cam = viewObject->getComponent<Camera>();

    int seen = 0;
    const int tr = std::max(3, h / 120);
    const int n = int(path.children().size());
    for (int k = views[v].firstNode; k < views[v].firstNode + 40 && seen == 0; k += 2) {
      const GameObject* node = path.child((lead->currentNodeIndex + k) % n);
      const ScreenPoint p = project(*cam, node->position(), w, h);
      if (!p.visible) continue;
      if (count(p.x - tr, p.y - tr, p.x + tr + 1, p.y + tr + 1, trackish) >= (2 * tr + 1) * (2 * tr + 1) / 3) ++seen;
    }
    EXPECT_GT(seen, 0) << "no track ahead of the train in view";

    std::map<int, int> buckets;
    for (int y = h * 2 / 3; y < h; y += 2)
      for (int x = 0; x < w; x += 2) {
        const Pixel p = at(x, y);
        ++buckets[(p.r >> 3) << 10 | (p.g >> 3) << 5 | (p.b >> 3)];
      }
    int total = 0, top = 0;
    for (const auto& [colour, k] : buckets) total += k, top = std::max(top, k);
    EXPECT_LT(top, total * 6 / 10) << "one flat colour covers the lower third";
  }
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, GamePlayScreenshot, ::testing::Values(Size{1280, 720}, Size{800, 600}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace

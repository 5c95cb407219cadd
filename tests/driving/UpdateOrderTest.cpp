// Several components write a train's speed in one frame. They update in scene-file order, so
// the last writer wins: a writer of 0 placed after the throttle keeps the train at 0 in the
// very frame the throttle writes full speed; placed before it, the throttle wins. A held train
// (what a station stop does) stands either way.
#include <gtest/gtest.h>

#include <string>

#include "driving/Train.h"
#include "driving/WayPath.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneLoader.h"

using namespace engine;

namespace {

// Holds the train it is given, as a station stop does while the doors are open.
struct StationHoldProbe : Component {
  GameObject* train = nullptr;
  void update() override { driving::train::stop(train); }
  static void reflect(TypeBuilder<StationHoldProbe>& t) { t.field("train", &StationHoldProbe::train); }
};

const char* kTrain = R"({"id": "path", "name": "Path", "components": [{"type": "WayPoints"}],
   "children": [{"id": "n0", "name": "N0"}, {"name": "N1", "position": [0, 0, 50]}]},
  {"id": "train", "name": "Train", "components": [{"type": "Camera_Views", "TrainSpeed": 2}],
   "children": [{"name": "Car0", "components": [{"type": "WayPath", "path": {"ref": "path"},
                                                 "objectToMoveTowards": {"ref": "n0"}}]},
                {"name": "Car1", "components": [{"type": "WayPath", "path": {"ref": "path"},
                                                 "objectToMoveTowards": {"ref": "n0"}}]}]})";
const char* kThrottle = R"({"id": "slider", "name": "Throttle", "components": [{"type": "Slider", "value": 1}]},
  {"name": "SliderController", "components": [{"type": "SliderController", "SliderValue": 1,
    "SliderObject": {"ref": "slider"}, "AllTrain": [{"ref": "train"}]}]})";
const char* kHold = R"({"name": "StationHold", "components": [{"type": "StationHoldProbe", "train": {"ref": "train"}}]})";

std::string sceneText(bool holdAfterThrottle) {
  const std::string a = holdAfterThrottle ? kThrottle : kHold;
  const std::string b = holdAfterThrottle ? kHold : kThrottle;
  return std::string(R"({"objects": [)") + kTrain + ", " + a + ", " + b + "]}";
}

struct OrderRig {
  Engine e;
  GameObject* train = nullptr;
  explicit OrderRig(const std::string& text) {
    Registry::global().add<StationHoldProbe>("StationHoldProbe");
    e.scenes().setFileLoader([text](const BuildScene& which, std::string& err) -> std::unique_ptr<Scene> {
      SceneLoadResult r = loadSceneJson(text, which.path, which.name, false);
      if (!r.scene) err = r.error();
      return std::move(r.scene);
    });
    e.scenes().setBuild({BuildScene{"Order", "order.json"}});
    std::string err;
    EXPECT_TRUE(e.scenes().loadSceneNow("Order", err)) << err;
    train = e.scenes().find("Train");
  }
};

TEST(UpdateOrder, TheLastWriterOfAFrameWins) {
  struct Case {
    const char* name;
    bool holdAfterThrottle;
    float speed;  // world units per [s], after each frame
  };
  for (const Case c : {Case{"hold after the throttle", true, 0.0f}, Case{"hold before the throttle", false, 2.0f}}) {
    SCOPED_TRACE(c.name);
    LogCapture quiet;
    OrderRig r(sceneText(c.holdAfterThrottle));
    ASSERT_NE(r.train, nullptr);
    for (int i = 0; i < 3; ++i) {
      r.e.frame(1.0 / 60);
      for (driving::WayPath* f : driving::train::followers(r.train)) EXPECT_EQ(f->speed, c.speed) << i;
    }
  }
}

TEST(UpdateOrder, AComponentAddedWhilePlayingUpdatesAfterThoseOfTheFile) {
  LogCapture quiet;
  OrderRig r(sceneText(false));  // the file's hold comes first and loses to the throttle
  ASSERT_NE(r.train, nullptr);
  r.e.frame(1.0 / 60);
  EXPECT_EQ(driving::train::speedOf(r.train), 2.0f);
  auto* late = r.e.scenes().find("StationHold")->addComponent<StationHoldProbe>();
  late->train = r.train;
  r.e.frame(1.0 / 60);  // starts and updates in this frame, after the throttle
  EXPECT_EQ(driving::train::speedOf(r.train), 0.0f);
  GameObject* copy = r.e.scenes().instantiate(*r.e.scenes().find("SliderController"), {}, {}, nullptr);
  ASSERT_NE(copy, nullptr);
  copy->setActive(true);
  r.e.frame(1.0 / 60);  // the copied throttle is later still
  EXPECT_EQ(driving::train::speedOf(r.train), 2.0f);
}

// A station stop does not write the speed after the throttle: it holds the train, and a held
// car keeps speed 0 and stands wherever the throttle sits in the order.
TEST(UpdateOrder, AHeldTrainStandsOnEitherSideOfTheThrottle) {
  for (bool holdAfterThrottle : {true, false}) {
    SCOPED_TRACE(holdAfterThrottle ? "hold after the throttle" : "hold before the throttle");
    LogCapture quiet;
    OrderRig r(sceneText(holdAfterThrottle));
    ASSERT_NE(r.train, nullptr);
    r.e.frame(1.0 / 60);
    driving::train::hold(r.train, true);
    const Vec3 at = r.train->child(0)->position();
    for (int i = 0; i < 3; ++i) {
      r.e.frame(1.0 / 60);
      for (driving::WayPath* f : driving::train::followers(r.train)) EXPECT_EQ(f->speed, 0.0f) << i;
    }
    EXPECT_EQ(r.train->child(0)->position(), at);
    driving::train::hold(r.train, false);
    r.e.scenes().find("StationHold")->setActive(false);
    r.e.frame(1.0 / 60);
    EXPECT_EQ(driving::train::speedOf(r.train), 2.0f) << "released, the throttle drives again";
  }
}

}  // namespace

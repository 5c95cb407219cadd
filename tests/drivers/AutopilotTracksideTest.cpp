#include <gtest/gtest.h>

#include <vector>

#include "drivers/AutopilotTrackside.h"
#include "drivers/AutopilotView.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "fixtures/gameplay/GameplayFixtures.h"

using namespace engine;

namespace {

// A straight track along +z, the train's nose at its start and a crossing's post 60 units on,
// its red lamp (child 2) lit or not.
void crossing(Scene& s, bool red) {
  fixtures::makePath(s, "Path", 5, 50.0f);
  s.createObject("Lead");
  GameObject* post = s.createObject("Post");
  post->setTag("SignalPost");
  post->setPosition(Vec3(2.0f, 0.0f, 60.0f));
  for (int i = 0; i < 3; ++i) {
    GameObject* lamp = s.createObject("Lamp" + std::to_string(i), post);
    lamp->setActive(i == 2 && red);
  }
}

std::vector<drivers::Hazard> signalHazards(Engine& e) {
  drivers::TrackReader track;
  track.read(e.scenes().find("Path")->getComponent<driving::WayPoints>());
  drivers::AutopilotView view;
  view.lead = e.scenes().find("Lead");
  view.track = &track;
  std::vector<drivers::Hazard> out;
  drivers::signalHazard(view, out);
  return out;
}

}  // namespace

// The autopilot looks the posts up once a second; a scene loaded in between (a restart) must
// be read at once, never through the gone scene's objects.
TEST(AutopilotTrackside, AReloadedSceneIsReadAtOnceNotThroughTheGoneOne) {
  Engine e;
  fixtures::load(e, "Red", [](Scene& s) { crossing(s, true); });
  fixtures::step(e, 3);
  const auto before = signalHazards(e);
  ASSERT_EQ(before.size(), 1u);
  EXPECT_NEAR(before[0].distance, 60.0f - 13.0f, 0.5f);
  fixtures::load(e, "Clear", [](Scene& s) { crossing(s, false); });
  fixtures::step(e, 3);
  EXPECT_TRUE(signalHazards(e).empty()) << "the red post of the scene that went still stops the train";
  fixtures::load(e, "RedAgain", [](Scene& s) { crossing(s, true); });
  EXPECT_EQ(signalHazards(e).size(), 1u);
}

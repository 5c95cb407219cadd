// Every building of the generated world stands plumb on the ground: the scenery's houses and
// blocks on the flat grass (clear of every hill), and on every level each station's kiosk,
// shelter, board, lamps and benches on its platform deck.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshGroup.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneLoader.h"

using namespace engine;

namespace {

const std::string kAssets = std::string(NEXTSTOP_ASSETS_DIR);
constexpr float kUpright = 0.99996f;  // cos of 0.5 degrees
constexpr float kOnGround = 0.02f;    // [units]

void eachDescendant(const GameObject& o, const std::function<void(const GameObject&)>& f) {
  f(o);
  for (const GameObject* c : o.children()) eachDescendant(*c, f);
}

// The solid meshes of `d` in the world: its MeshRenderer's (a soft shadow is not solid) and
// each part of its MeshGroup, where the still parts of a building or a station are folded.
std::vector<Mat4> solidParts(const GameObject& d) {
  std::vector<Mat4> out;
  if (const auto* mr = d.getComponent<MeshRenderer>(); mr && mr->mesh != "blob") out.push_back(d.localToWorld());
  if (const auto* g = d.getComponent<MeshGroup>())
    for (const MeshPart& p : g->parts()) out.push_back(d.localToWorld() * p.local);
  return out;
}

Vec3 corner(const Mat4& part, float x, float y, float z) { return Vec3(part * Vec4(x, y, z, 1.0f)); }

// The lowest corner of every solid mesh under `o`.
float baseOf(const GameObject& o) {
  float low = 1e9f;
  eachDescendant(o, [&](const GameObject& d) {
    for (const Mat4& part : solidParts(d))
      for (float x : {-0.5f, 0.5f})
        for (float z : {-0.5f, 0.5f}) low = std::min(low, corner(part, x, -0.5f, z).y);
  });
  return low;
}

// The first object or folded part under `o` that is not upright, or empty.
std::string leaning(const GameObject& o) {
  std::string out;
  eachDescendant(o, [&](const GameObject& d) {
    if (out.empty() && d.up().y < kUpright) out = d.path();
    int k = 0;
    for (const Mat4& part : solidParts(d)) {
      if (out.empty() && glm::normalize(Vec3(part[1])).y < kUpright) out = d.path() + " part " + std::to_string(k);
      ++k;
    }
  });
  return out;
}

class UprightBuildings : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SceneLoadResult r = loadSceneFile(kAssets + "/scenes/GamePlay.json", "GamePlay", false);
    ASSERT_NE(r.scene, nullptr) << r.error();
    scene_ = r.scene.release();
  }
  static void TearDownTestSuite() {
    delete scene_;
    scene_ = nullptr;
  }
  static std::vector<const GameObject*> roots(const std::string& name) {
    std::vector<const GameObject*> out;
    for (const GameObject* r : scene_->roots())
      if (r->name() == name) out.push_back(r);
    return out;
  }
  static Scene* scene_;
};
Scene* UprightBuildings::scene_ = nullptr;

TEST_F(UprightBuildings, SceneryBuildingsStandPlumbOnTheFlatGround) {
  ASSERT_EQ(roots("Ground").size(), 1u);
  ASSERT_EQ(roots("Buildings").size(), 1u);
  ASSERT_EQ(roots("Hills").size(), 1u);
  const float groundY = roots("Ground")[0]->position().y;
  struct Hill {
    Vec3 centre;
    float radius;
  };
  std::vector<Hill> hills;
  for (const GameObject* h : roots("Hills")[0]->children())
    if (h->name().rfind("Hill", 0) == 0)
      hills.push_back({h->position(), 0.5f * std::max(h->localScale().x, h->localScale().z)});
  ASSERT_FALSE(hills.empty());

  const auto& buildings = roots("Buildings")[0]->children();
  ASSERT_GT(buildings.size(), 10u);
  for (const GameObject* b : buildings) {
    SCOPED_TRACE(b->path());
    EXPECT_EQ(leaning(*b), "");
    EXPECT_NEAR(baseOf(*b), groundY, kOnGround) << "the base sits on the ground";
    // Every corner of every solid part's footprint is off every hill, where the ground is flat.
    std::vector<Mat4> parts;
    eachDescendant(*b, [&](const GameObject& d) {
      for (const Mat4& p : solidParts(d)) parts.push_back(p);
    });
    ASSERT_GE(parts.size(), 3u) << "walls, roof and door at least";
    for (const Mat4& part : parts)
      for (float x : {-0.5f, 0.5f})
        for (float z : {-0.5f, 0.5f}) {
          const Vec3 c = corner(part, x, -0.5f, z);
          for (const Hill& h : hills)
            EXPECT_GT(std::hypot(c.x - h.centre.x, c.z - h.centre.z), h.radius) << "on a hill at " << h.centre.x;
        }
  }
}

TEST_F(UprightBuildings, EveryLevelsStationsStandPlumbOnTheirDecks) {
  ASSERT_EQ(roots("LevelObjectivesManager").size(), 1u);
  const GameObject* all = roots("LevelObjectivesManager")[0]->findChild("Levels");
  ASSERT_NE(all, nullptr);
  std::vector<const GameObject*> levels;
  for (const GameObject* level : all->children())
    for (const GameObject* c : level->children())
      if (c->name() == "Stations") levels.push_back(c);
  ASSERT_EQ(levels.size(), 20u) << "one group of stations a level";
  for (std::size_t level = 0; level < levels.size(); ++level) {
    SCOPED_TRACE("level " + std::to_string(level + 1));
    ASSERT_FALSE(levels[level]->children().empty());
    for (const GameObject* station : levels[level]->children()) {
      SCOPED_TRACE(station->path());
      EXPECT_GT(station->up().y, kUpright);
      for (const GameObject* c : station->children())
        if (c->name().rfind("Waiting", 0) != 0) {
          EXPECT_EQ(leaning(*c), "") << "people may lean; buildings not";
        }
      // The deck is the station's first solid part (the platform is built first).
      const std::vector<Mat4> own = solidParts(*station);
      ASSERT_FALSE(own.empty()) << "the deck";
      const float deckTop = corner(own.front(), 0, 0.5f, 0).y;
      int standing = 0;
      for (const GameObject* c : station->children()) {
        const std::string& n = c->name();
        if (n != "TicketKiosk" && n != "Shelter" && n != "NameBoard" && n != "Lamp" && n != "Bench") continue;
        ++standing;
        EXPECT_NEAR(baseOf(*c), deckTop, kOnGround) << c->path() << " stands on the deck";
      }
      EXPECT_GE(standing, 3) << "a board, lamps and a bench at least";
    }
  }
}

}  // namespace

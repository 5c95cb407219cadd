// Every stop zone of the shipped levels shows both its ends: a bar across the track at each end
// of the zone, and a post with a board beside each, on the side away from the platform (the
// zone's +X faces the platform), so the ends read from the cab, the chase and the side views.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneLoader.h"
#include "progress/GameData.h"

namespace {

using engine::GameObject;
using engine::Vec3;

TEST(ZoneEnds, EveryZoneShowsBothEndsBesideTheTrackAwayFromThePlatform) {
  engine::Engine e;
  std::string err;
  ASSERT_TRUE(engine::installSceneFiles(e.scenes(), std::string(NEXTSTOP_ASSETS_DIR), err)) << err;
  engine::Prefs::setInt("tutorial", 1);
  ASSERT_TRUE(e.scenes().loadSceneNow("GamePlay", err)) << err;
  int zones = 0;
  for (int level = 1; level <= progress::data::levelCount(); ++level) {
    for (int stop = 0;; ++stop) {
      const std::string id = "st" + std::to_string(level) + "_" + std::to_string(stop) + "_zone";
      GameObject* zone = e.scenes().findByPath("#" + id);
      if (!zone) break;
      ++zones;
      SCOPED_TRACE(id);
      const glm::quat toZone = glm::inverse(zone->rotation());
      const float half = zone->localScale().z * 0.5f;
      float sides = 1.0f;  // the two bars' places along the zone, multiplied: below 0 at both ends
      for (const char* end : {"_near", "_far"}) {
        SCOPED_TRACE(end);
        GameObject* bar = e.scenes().findByPath("#" + id + end + "_bar");
        GameObject* post = e.scenes().findByPath("#" + id + end + "_post");
        GameObject* board = e.scenes().findByPath("#" + id + end + "_board");
        ASSERT_TRUE(bar && post && board);
        const Vec3 b = toZone * (bar->position() - zone->position());
        EXPECT_NEAR(std::abs(b.z), half, 0.3f) << "the bar marks the zone's end";
        sides *= b.z;
        EXPECT_NEAR(b.x, 0.0f, 0.3f) << "across the track";
        const Vec3 p = toZone * (post->position() - zone->position());
        EXPECT_LT(p.x, -2.0f) << "beside the track, away from the platform";
        EXPECT_NEAR(p.z, b.z, 0.3f);
        EXPECT_GT(board->position().y, post->position().y) << "the board stands on its post";
      }
      EXPECT_LT(sides, 0.0f) << "one at each end";
    }
  }
  EXPECT_GT(zones, progress::data::levelCount()) << "the levels' stops were found";
}

}  // namespace

// Trees a designer places (scenery.json trees.placed): at a point, or in a row beside a level's
// route, every `every` units of `ahead`, `offset` from the track on `side`.
#include <gtest/gtest.h>

#include <cmath>

#include "Content.h"
#include "Scenery.h"
#include "Track.h"

namespace {

using levelgen::PropPlacement;

struct Shipped {
  levelgen::Content content = levelgen::loadContent(std::string(NEXTSTOP_SOURCE_DIR) + "/content/gameplay");
  std::vector<levelgen::Track> tracks;
  Shipped() {
    for (const levelgen::PathSpec& p : content.track.paths)
      tracks.push_back(levelgen::Track::build(p, content.track.nodeSpacing));
  }
  const levelgen::Track& path1() const { return tracks[0].name() == "Path1" ? tracks[0] : tracks[1]; }
};

PropPlacement row(int level, double from, double to, double every, int side, double offset = 12) {
  PropPlacement p;
  p.row = true;
  p.level = level;
  p.from = from;
  p.to = to;
  p.every = every;
  p.side = side;
  p.offset = offset;
  return p;
}

TEST(PlacedTrees, ARowStandsEveryStepBesideTheLevelsRoute) {
  Shipped s;
  s.content.scenery.placedTrees = {row(3, 120, 300, 12, 1)};
  const auto spots = levelgen::placedTreeSpots(s.content, s.tracks);
  ASSERT_EQ(spots.size(), 16u);  // 120, 132, ..., 300
  for (const auto& spot : spots) EXPECT_NEAR(s.path1().groundDistance(spot.x, spot.z), 12.0, 0.2);
  // Level 3 starts on Path1 just behind node 242: the first tree is 120 along from there.
  const double start = s.path1().nodeDistance(241);
  const levelgen::TrackPoint at = s.path1().at(start + 120);
  EXPECT_NEAR(std::hypot(spots[0].x - at.position.x, spots[0].z - at.position.z), 12.0, 1e-6);

  // The other side mirrors it across the track.
  s.content.scenery.placedTrees = {row(3, 120, 300, 12, -1)};
  const auto mirrored = levelgen::placedTreeSpots(s.content, s.tracks);
  ASSERT_EQ(mirrored.size(), 16u);
  EXPECT_NEAR(std::hypot(spots[0].x - mirrored[0].x, spots[0].z - mirrored[0].z), 24.0, 1e-6);

  // Built: the designer's trees come as a group of their own.
  const auto objects = levelgen::buildScenery(s.content.scenery, s.tracks, {{"Path1", "path1"}, {"Path2", "path2"}}, spots);
  bool found = false;
  for (const levelgen::Obj& o : objects)
    if (o.id() == "placedtrees") {
      found = true;
      EXPECT_EQ(o.json()["children"].size(), 16u);
    }
  EXPECT_TRUE(found);
}

TEST(PlacedTrees, APointStandsWhereItIsSaid) {
  Shipped s;
  PropPlacement p;
  p.at = {-300, 250};
  s.content.scenery.placedTrees = {p};
  const auto spots = levelgen::placedTreeSpots(s.content, s.tracks);
  ASSERT_EQ(spots.size(), 1u);
  EXPECT_EQ(spots[0].x, -300);
  EXPECT_EQ(spots[0].z, 250);
}

TEST(PlacedTrees, ARowOfNoLevelOrOnTheRailsIsAFault) {
  struct Case {
    PropPlacement placement;
    const char* fault;
  } cases[] = {
      {row(99, 0, 100, 10, 1), "scenery.json: trees.placed[0].row.level: there is no level 99"},
      {row(3, 120, 300, 12, 1, 2), "stands on Path1; keep it 4 from the track"},
  };
  for (const Case& c : cases) {
    Shipped s;
    s.content.scenery.placedTrees = {c.placement};
    try {
      levelgen::placedTreeSpots(s.content, s.tracks);
      ADD_FAILURE() << c.fault << ": accepted";
    } catch (const levelgen::ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
    }
  }
}

}  // namespace

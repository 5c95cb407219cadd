/*
 * Checks a route map that measures a chain of checkpoints between a train and an end point, places
 * markers along a bar and runs the bar down as the train moves. MapRig builds the scene, and the
 * first frame makes the map measure the chain, so each test steps once before it reads a result.
 * Marker heights follow one formula: distance along the chain, scaled by 200 over the total
 * length, minus 200. The last tests change the car's speed or call UpdatePoint directly and watch
 * the bar value or the current index.
 */
#include <gtest/gtest.h>

#include <vector>

#include "driving/WayPath.h"
#include "engine/runtime/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "fixtures/gameplay/GameplayFixtures.h"
#include "level/Map.h"

using namespace engine;

namespace {

// A route map over checkpoints at the given positions, a car at `car`, the end point at `end`
// and intermediate points at `others`.
struct MapRig {
  Engine e;
  level::Map* map = nullptr;
  Slider* bar = nullptr;
  GameObject* chain = nullptr;
  driving::WayPath* car = nullptr;
  std::vector<Image*> markers;

  MapRig(std::vector<Vec3> checkpoints, Vec3 carAt, Vec3 end, std::vector<Vec3> others = {}, bool reverse = false) {
    fixtures::load(e, "T", [&](Scene& s) {
      GameObject* c = s.createObject("Car");
      // The rig does not hand the car to the map, so its name and tag are all there is to find it
      // by.
      c->setTag("car");
      c->setPosition(carAt);
      car = c->addComponent<driving::WayPath>();
      GameObject* m = s.createObject("Map");
      bar = s.createObject("Bar", m)->addComponent<Slider>();
      map = m->addComponent<level::Map>();
      map->reverse = reverse;
      chain = s.createObject("CheckPoints");
      for (std::size_t j = 0; j < checkpoints.size(); ++j)
        s.createObject("CP" + std::to_string(j), chain)->setPosition(checkpoints[j]);
      map->checkPoints = chain;
      GameObject* endObj = s.createObject("End");
      endObj->setPosition(end);
      map->endPoint = endObj;
      // Runs one past the end of others, since there is one marker more than there are
      // intermediate points. Marker 0 belongs to the end point and marker i + 1 to otherPoints[i].
      for (std::size_t i = 0; i <= others.size(); ++i) {
        GameObject* mk = s.createObject("Marker" + std::to_string(i), m);
        mk->addComponent<RectTransform>();
        markers.push_back(mk->addComponent<Image>());
        if (i < others.size()) {
          GameObject* o = s.createObject("Other" + std::to_string(i));
          o->setPosition(others[i]);
          map->otherPoints.push_back(o);
        }
      }
      map->mapPoints = markers;
    });
  }
  float markerY(std::size_t i) const { return markers[i]->gameObject().getComponent<RectTransform>()->anchoredPosition.y; }
  void frames(int n, double dt = 0.02) { fixtures::step(e, n, dt); }
};

std::vector<Vec3> straightChain(int n, float spacing = 10.0f) {
  std::vector<Vec3> out;
  for (int j = 0; j < n; ++j) out.push_back({0, 0, j * spacing});
  return out;
}

}  // namespace

TEST(Map, MeasuresTheChainAndFitsItsEndsOntoTrainAndEndPoint) {
  // Checkpoints keep their own height; the two nearest move under the train and the end.
  MapRig r({{0, 1, 0}, {0, 1, 10}, {0, 1, 20}, {0, 1, 30}}, {3, 0, 1}, {4, 5, 29});
  r.frames(1);
  EXPECT_EQ(r.map->first(), 0);
  EXPECT_EQ(r.map->last(), 3);
  EXPECT_EQ(r.map->currentIndex, 0);
  // Only x and z come from the car. The height stays the checkpoint's own 1, and likewise at the
  // far end, where the end point's height of 5 is not taken over.
  EXPECT_EQ(r.chain->child(0)->position(), Vec3(3, 1, 1));
  EXPECT_EQ(r.chain->child(3)->position(), Vec3(4, 1, 29));
  // Both outer segments are measured after the move: sqrt(90) = 9.487, then 10, then sqrt(97) =
  // 9.849, about 29.336 in all.
  const float expected = glm::distance(Vec3(3, 1, 1), Vec3(0, 1, 10)) + 10.0f + glm::distance(Vec3(0, 1, 20), Vec3(4, 1, 29));
  EXPECT_NEAR(r.map->total(), expected, 1e-4);
  EXPECT_FLOAT_EQ(r.bar->maxValue, r.map->total());
  EXPECT_FLOAT_EQ(r.bar->value(), r.map->total());
}

TEST(Map, ATieGoesToTheLowerIndex) {
  // The car stands halfway between checkpoints 1 and 2.
  MapRig r(straightChain(4), {5, 0, 15}, {0, 0, 30});
  r.frames(1);
  EXPECT_EQ(r.map->first(), 1);
}

struct EndMeasureCase {
  const char* name;
  int first, last;
  bool reverse;
  float measure;  // along the chain, checkpoints 10 apart
};
void PrintTo(const EndMeasureCase& c, std::ostream* os) { *os << c.name; }

class MapEndMeasure : public ::testing::TestWithParam<EndMeasureCase> {};

TEST_P(MapEndMeasure, StopsOneCheckpointShortOfTheEnd) {
  const EndMeasureCase& c = GetParam();
  // Car and end point stand exactly on checkpoints, so fitting the ends moves nothing and the
  // total stays 70 in all cases.
  MapRig r(straightChain(8), {0, 0, c.first * 10.0f}, {0, 0, c.last * 10.0f}, {}, c.reverse);
  r.frames(1);
  ASSERT_EQ(r.map->first(), c.first);
  ASSERT_EQ(r.map->last(), c.last);
  // A measure of 30 gives 30 * 200 / 70 - 200 = -114.29. A measure of 0, as for adjacent or
  // wrongly ordered ends, leaves the marker at the bottom, -200.
  EXPECT_NEAR(r.markerY(0), c.measure * (200.0f / 70.0f) - 200.0f, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MapEndMeasure,
    ::testing::Values(EndMeasureCase{"First2Last6", 2, 6, false, 30.0f},  // segments 2-3, 3-4, 4-5
                      EndMeasureCase{"Adjacent", 2, 3, false, 0.0f},
                      EndMeasureCase{"WrongOrder", 6, 2, false, 0.0f},
                      EndMeasureCase{"Reversed6To2", 6, 2, true, 30.0f},  // segments 6-5, 5-4, 4-3
                      EndMeasureCase{"ReversedWrongOrder", 2, 6, true, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Map, IntermediateMarkersWalkUpFromTheStart) {
  // Points near checkpoint 4 (on the route) and near checkpoint 1 (behind the start).
  MapRig r(straightChain(8), {0, 0, 20}, {0, 0, 70}, {{2, 0, 41}, {2, 0, 9}});
  r.frames(1);
  // The route starts at checkpoint 2, and the point at z = 41 is nearest to checkpoint 4: two
  // segments, 20 units, height -142.86.
  EXPECT_NEAR(r.markerY(1), 20.0f * (200.0f / 70.0f) - 200.0f, 1e-3);
  // The walk never meets checkpoint 1: it runs to lastIndex - 1 and takes the full end measure.
  EXPECT_NEAR(r.markerY(2), r.markerY(0), 1e-3);
  // From checkpoint 2 up to 6, one short of the end at 7, are four segments: 40 units, height
  // -85.71.
  EXPECT_NEAR(r.markerY(0), 40.0f * (200.0f / 70.0f) - 200.0f, 1e-3);
}

TEST(Map, TheBarRunsDownWithTheSpeed) {
  MapRig r(straightChain(8), {0, 0, 0}, {0, 0, 70});
  r.frames(1);
  const float full = r.bar->value();
  r.car->speed = 4.0f;
  r.frames(1);
  // One frame at speed 4 takes off 0.124, which is 0.031 for each unit of speed.
  EXPECT_NEAR(full - r.bar->value(), 0.124f, 1e-5);
  r.car->speed = 0.0f;
  const float held = r.bar->value();
  r.frames(5);
  EXPECT_FLOAT_EQ(r.bar->value(), held);
  // At that rate a frame takes off 31, so the 70 units are used up in three frames and the rest
  // press against the minimum.
  r.car->speed = 1000.0f;
  r.frames(10);
  EXPECT_FLOAT_EQ(r.bar->value(), r.bar->minValue);  // the bar stops at its minimum
}

struct PointCase {
  const char* name;
  int from;
  const char* met;  // name of the marker's object
  const char* tag;
  int to;
};
void PrintTo(const PointCase& c, std::ostream* os) { *os << c.name; }

class MapUpdatePoint : public ::testing::TestWithParam<PointCase> {};

// The index moves only to a neighbour of the current one, with the chain closed into a ring: of
// five checkpoints, 4 has the neighbours 3 and 0. Anything else leaves it unchanged.
TEST_P(MapUpdatePoint, FollowsTheCheckpointsPassed) {
  const PointCase& c = GetParam();
  MapRig r(straightChain(5), {0, 0, 0}, {0, 0, 40});
  r.frames(1);
  // Set after the first frame, because that frame puts the index on the checkpoint nearest the
  // car.
  r.map->currentIndex = c.from;
  // A new object that only shares its name with a checkpoint of the chain, so the match rests on
  // name and tag and not on identity.
  GameObject* marker = r.e.scenes().createObject(c.met);
  marker->setTag(c.tag);
  auto* col = marker->addComponent<BoxCollider>();
  r.map->UpdatePoint(col);
  EXPECT_EQ(r.map->currentIndex, c.to);
}

INSTANTIATE_TEST_SUITE_P(Cases, MapUpdatePoint,
                         ::testing::Values(PointCase{"Next", 1, "CP2", "Point", 2},
                                           PointCase{"Previous", 2, "CP1", "Point", 1},
                                           PointCase{"LastWrapsToFirst", 4, "CP0", "Point", 0},
                                           PointCase{"FirstWrapsToLast", 0, "CP4", "Point", 4},
                                           PointCase{"TwoAwayIgnored", 4, "CP2", "Point", 4},
                                           PointCase{"TagInOtherCaseIgnored", 1, "CP2", "point", 1},
                                           PointCase{"UnknownName", 1, "Elsewhere", "Point", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

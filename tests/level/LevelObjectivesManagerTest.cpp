/*
 * Builds a fixture level from three stored numbers, level, train and mode, and checks what the
 * level manager makes of them. Loading the scene already picks the train, places it, shows the map
 * and fills the view list; the first frame then picks the objective group, the passengers and the
 * audio source. Tests therefore look at some results straight after the build and at others after
 * one step. The camera tests go on from there and switch views on a single train.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <set>
#include <utility>

#include "engine/core/Log.h"
#include "engine/scene/FieldRuleCheck.h"
#include "engine/prefs/Prefs.h"
#include "fixtures/gameplay/GameplayFixtures.h"
#include "level/LevelObjectivesManager.h"

using namespace engine;

namespace {

struct Rig {
  Engine e;
  fixtures::LevelWorld w;
  // The prefs are written before the load because the manager reads them while the scene is
  // loading. Left to the defaults, a test gets the train at index 1 and mode 0.
  void build(int level, int train = 1, int mode = 0, fixtures::LevelOptions o = {}) {
    Prefs::setInt("Level", level);
    Prefs::setInt("SelectedCArs", train);
    Prefs::setInt("mode", mode);
    fixtures::load(e, "GamePlay", [&](Scene& s) { fixtures::buildLevel(s, w, o); });
  }
  level::LevelObjectivesManager& lom() { return *w.lom; }
  int activeObjectives() const {
    int n = 0;
    // Counts each group's own flag, not whether its parents are active too.
    for (GameObject* g : w.objectives) n += g->activeSelf() ? 1 : 0;
    return n;
  }
};

// Positions and directions come out of float maths, so they are compared within a thousandth of a
// unit.
bool near(const Vec3& a, const Vec3& b) { return glm::distance(a, b) < 1e-3f; }

}  // namespace

TEST(LevelSetup, ActivatesTheChosenTrainAndCollectsItsViews) {
  Rig r;
  r.build(1, 2);
  const fixtures::Train& t = r.w.trains[2];
  EXPECT_TRUE(t.root->activeSelf());
  EXPECT_FALSE(r.w.trains[0].root->activeSelf());
  EXPECT_FALSE(r.w.trains[1].root->activeSelf());
  EXPECT_EQ(r.lom().ActiveBusss, t.root);
  // The manager hands out the train's record component, while ActiveBusss holds its root object.
  EXPECT_EQ(r.lom().currentBus(), t.record);
  EXPECT_EQ(r.lom().Cams_view, t.views);
  for (auto* car : t.cars) EXPECT_TRUE(car->following());  // woken by the activation
}

TEST(LevelSetup, PlacesTheTrainByLayout) {
  struct Case {
    int level;
    int layout;
    int path;  // 1 or 2
    int node;
  };
  // In these cases the layout is (level - 1) % 10, so levels 1 and 11 share layout 0, and 20 gives
  // 19 % 10 = 9. Path and start node belong to the layout, which is why 3 and 13 agree on path 1,
  // node 242.
  for (Case c : {Case{1, 0, 1, 146}, Case{11, 0, 1, 146}, Case{2, 1, 2, 90}, Case{3, 2, 1, 242},
                 Case{13, 2, 1, 242}, Case{6, 5, 2, 343}, Case{10, 9, 2, 213}, Case{20, 9, 2, 213}}) {
    Rig r;
    r.build(c.level);
    const fixtures::Train& t = r.w.trains[1];
    GameObject* at = r.w.positions[c.layout];
    EXPECT_TRUE(near(t.root->position(), at->position())) << "level " << c.level;
    EXPECT_TRUE(near(t.root->forward(), at->forward())) << "level " << c.level;
    // Exactly one of the ten maps may be on, the one with the layout's index.
    for (int k = 0; k < 10; ++k) EXPECT_EQ(r.w.maps[k]->activeSelf(), k == c.layout) << "level " << c.level;
    driving::WayPoints* p = c.path == 1 ? r.w.path1 : r.w.path2;
    for (auto* car : t.cars) {
      EXPECT_EQ(car->path, p) << "level " << c.level;
      EXPECT_EQ(car->currentNodeIndex, c.node) << "level " << c.level;
      // No frame has run yet, so the target is compared with the path's child object, not with its
      // node list.
      EXPECT_EQ(car->objectToMoveTowards, p->gameObject().child(c.node)) << "level " << c.level;
    }
    // The first frame builds the node list, keeping target and index in step.
    fixtures::step(r.e, 1);
    // The index is read back from the car instead of taken from the case, so the check also holds
    // if the frame moved the car on to a later node.
    EXPECT_EQ(t.cars[0]->objectToMoveTowards, p->nodes[static_cast<std::size_t>(t.cars[0]->currentNodeIndex)]);
  }
}

TEST(LevelSetup, LevelOutsideOneToTwentyPlacesNothing) {
  // 0 and 21 lie just outside the range. INT_MIN is there because taking one from it would
  // overflow an int.
  for (int level : {0, 21, -3, INT_MIN, INT_MAX}) {
    Rig r;
    r.build(level);
    const fixtures::Train& t = r.w.trains[1];
    EXPECT_EQ(t.root->position(), Vec3(0.0f)) << level;
    for (GameObject* m : r.w.maps) EXPECT_FALSE(m->activeSelf()) << level;
    for (auto* car : t.cars) EXPECT_EQ(car->path, nullptr) << level;
    // Capturing starts after the build, so the one line counted below comes from the first frame
    // and not from loading.
    LogCapture cap;
    fixtures::step(r.e, 1);
    EXPECT_EQ(r.activeObjectives(), 0) << level;
    EXPECT_EQ(cap.count("LevelObjectivesManager.Level_Objectives"), 1) << level;
    EXPECT_TRUE(cap.contains("GamePlay: /LevelObjectivesManager: LevelObjectivesManager.Level_Objectives: \"Level\" = " +
                             std::to_string(level) + " has no objective group"))
        << level;
  }
}

TEST(LevelSetup, TrainIndexOutsideTheListsIsLoggedAndSkipped) {
  // With three trains the valid indices are 0 to 2, so 3 is the first one past the end.
  for (int train : {3, -1, 40}) {
    // Declared before the rig is built so that it catches the lines logged during loading.
    LogCapture cap;
    Rig r;
    r.build(4, train);
    for (const auto& t : r.w.trains) EXPECT_FALSE(t.root->activeSelf());
    EXPECT_EQ(r.lom().ActiveBusss, nullptr);
    // The view list keeps its four slots, all null, so code that indexes it still finds four
    // entries.
    EXPECT_EQ(r.lom().Cams_view, std::vector<GameObject*>(4, nullptr));
    EXPECT_TRUE(cap.contains("LevelObjectivesManager.ActiveBusArray: \"SelectedCArs\" = " + std::to_string(train) +
                             " names no train (3 entries)"));
    EXPECT_TRUE(cap.contains("LevelObjectivesManager.Active_Bus_For_CamraView"));
    EXPECT_TRUE(cap.contains("LevelObjectivesManager.ActiveBusss: is missing; the train is not placed"));
    fixtures::step(r.e, 1);  // the rest of the level still sets up
    EXPECT_TRUE(r.w.objectives[3]->activeSelf());
  }
}

TEST(LevelSetup, StartNodeBeyondThePathIsLoggedAndSkipped) {
  Rig r;
  LogCapture cap;
  // Level 6 gives layout 5 on path 2. With 300 nodes the last index is 299, so node 343 does not
  // exist and the cars get no path, while the train's position and the map do not depend on it.
  r.build(6, 0, 0, {.path2Nodes = 300});  // layout 5 starts at node 343
  EXPECT_EQ(cap.count("LevelObjectivesManager.Path2"), 1);
  EXPECT_TRUE(cap.contains("LevelObjectivesManager.Path2: has 300 nodes, start node 343 is outside"));
  for (auto* car : r.w.trains[0].cars) EXPECT_EQ(car->path, nullptr);
  EXPECT_TRUE(near(r.w.trains[0].root->position(), r.w.positions[5]->position()));  // still placed
  EXPECT_TRUE(r.w.maps[5]->activeSelf());
}

TEST(LevelSetup, OnlyTheLevelsObjectiveGroupStaysActive) {
  for (int level : {1, 2, 7, 20}) {
    Rig r;
    r.build(level);
    fixtures::step(r.e, 1);
    EXPECT_EQ(r.activeObjectives(), 1) << level;
    // Objective groups do not repeat after ten levels as the maps do: level 20 uses group 19 but
    // map 9.
    EXPECT_TRUE(r.w.objectives[level - 1]->activeSelf()) << level;
  }
}

TEST(LevelSetup, PassengerChoiceStaysInItsRanges) {
  std::set<int> firsts, seconds;
  for (std::uint32_t start = 1; start <= 60; ++start) {
    Rig r;
    r.build(1);
    // Reseeded after the build and before the first step, because the passengers are drawn in that
    // first frame. Sixty start values are enough for the sets below to see each allowed index.
    r.e.random().reseed(start);
    fixtures::step(r.e, 1);
    const int a = r.lom().firstIndex, b = r.lom().secondIndex;
    ASSERT_GE(a, 0);
    ASSERT_LE(a, 2);
    ASSERT_GE(b, 3);
    ASSERT_LE(b, 4);
    firsts.insert(a);
    seconds.insert(b);
    EXPECT_EQ(r.lom().Characters, r.w.passengers);
    // The first choice comes from 0 to 2 and the second from 3 to 4, so the two never coincide and
    // exactly two passengers are shown.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(r.w.passengers[i]->activeSelf(), i == a || i == b);
  }
  EXPECT_EQ(firsts, (std::set<int>{0, 1, 2}));
  EXPECT_EQ(seconds, (std::set<int>{3, 4}));
}

TEST(LevelSetup, EachLevelStartDrawsItsOwnPassengersUnlessTheStartValueIsFixed) {
  // Each call builds a fresh engine and level. Without a start value the engine's own one stays in
  // force, which is what the first half of the test is about.
  const auto pairOf = [](std::optional<std::uint32_t> start) {
    Rig r;
    r.build(1);
    if (start) r.e.random().reseed(*start);
    fixtures::step(r.e, 1);
    return std::pair(r.lom().firstIndex, r.lom().secondIndex);
  };
  std::set<std::pair<int, int>> drawn;
  for (int i = 0; i < 20; ++i) drawn.insert(pairOf(std::nullopt));
  // Three first choices times two second ones make six pairs, so twenty equal draws in a row would
  // be very unlikely by chance.
  EXPECT_GT(drawn.size(), 1u) << "20 level starts all chose the same two passengers";
  const auto fixed = pairOf(7u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(pairOf(7u), fixed);
}

TEST(LevelSetup, ModeOneLeavesThePassengersAlone) {
  Rig r;
  r.build(12, 1, 1);
  fixtures::step(r.e, 1);
  // The list still has its five empty slots because mode 1 does not fill it.
  EXPECT_EQ(r.lom().Characters, std::vector<GameObject*>(5, nullptr));
  for (GameObject* p : r.w.passengers) EXPECT_FALSE(p->activeSelf());
}

TEST(LevelSetup, FindsItsOwnAudioSourceOnTheFirstFrame) {
  Rig r;
  r.build(1);
  EXPECT_EQ(r.lom().selfAudioSource(), nullptr);
  fixtures::step(r.e, 1);
  EXPECT_EQ(r.lom().selfAudioSource(), r.lom().gameObject().getComponent<AudioSource>());
}

// ---- camera views ----

namespace {
// Which of the four views are active, as a string such as "0100", and the main camera.
std::string activeViews(const Rig& r, const fixtures::Train& t) {
  std::string s;
  for (GameObject* v : t.views) s += v->activeSelf() ? '1' : '0';
  return s + (r.w.mainCamera->activeSelf() ? "+main" : "");
}
}  // namespace

TEST(CameraViews, CycleThroughFourViewsWithTheInteriorTag) {
  Rig r;
  // Views tagged "int" are interior ones and switch the main camera off; the others leave it on.
  // The expected strings below follow from this: view 1 gives "0100" and view 2 "0010+main".
  r.build(1, 0, 0, {.trains = 1, .viewTags = {"Untagged", "int", "Untagged", "int"}});
  const fixtures::Train& t = r.w.trains[0];
  fixtures::step(r.e, 1);
  EXPECT_EQ(activeViews(r, t), "1000+main");
  // The fourth switch wraps from view 3 to 0 and the fifth lands on view 1, the index checked at
  // the end.
  const char* expected[] = {"0100", "0010+main", "0001", "1000+main", "0100"};
  for (const char* want : expected) {
    r.lom().switchcamra();
    EXPECT_EQ(activeViews(r, t), want);
  }
  EXPECT_EQ(r.lom().currentCameraIndex(), 1);
}

TEST(CameraViews, BackToViewZeroTheMainCameraIsOnWhateverItsTag) {
  Rig r;
  // View 0 is tagged as interior as well, so the tag alone would keep the main camera off once the
  // cycle returns to it.
  r.build(1, 0, 0, {.trains = 1, .viewTags = {"int", "int", "int", "int"}});
  const fixtures::Train& t = r.w.trains[0];
  fixtures::step(r.e, 1);
  for (int i = 0; i < 3; ++i) r.lom().switchcamra();
  EXPECT_EQ(activeViews(r, t), "0001");
  r.lom().switchcamra();
  EXPECT_EQ(activeViews(r, t), "1000+main");
}

TEST(CameraViews, ResetHidesAndShowsTheCurrentView) {
  Rig r;
  r.build(1, 0, 0, {.trains = 1, .viewTags = {"Untagged", "Untagged", "int"}});
  const fixtures::Train& t = r.w.trains[0];
  fixtures::step(r.e, 1);
  r.lom().switchcamra();
  r.lom().switchcamra();  // view 2, interior
  EXPECT_EQ(activeViews(r, t), "0010");
  r.lom().Reset_Camera_Views(false);
  EXPECT_EQ(activeViews(r, t), "0000");
  r.w.mainCamera->setActive(true);  // the station stop may show it meanwhile
  r.lom().Reset_Camera_Views(true);
  // Showing the view again also applies its tag again: view 2 is interior, so the main camera
  // turned on above goes off.
  EXPECT_EQ(activeViews(r, t), "0010");
  EXPECT_EQ(r.lom().currentCameraIndex(), 2);
}

TEST(CameraViews, ShortViewListFillsWhatItCanAndCyclingSkipsEmptySlots) {
  Rig r;
  LogCapture cap;
  // Two views for four slots: the first two are filled and the rest stay null. From view 1 the
  // next switch passes over slots 2 and 3 and comes back to 0.
  r.build(1, 0, 0, {.trains = 1, .views = 2, .viewTags = {"Untagged", "int"}});
  const fixtures::Train& t = r.w.trains[0];
  // The field rules are looked up by type name and run on the train's record, apart from the level
  // setup, which carries on with the short list.
  const auto faults = checkFieldRules(*Registry::global().find("Camera_Views"), *t.record);
  ASSERT_FALSE(faults.empty());
  EXPECT_EQ(faults[0].field + ": " + faults[0].message, "Camera_Views.views: has 2 entries, at least 4 expected");
  EXPECT_EQ(r.lom().Cams_view, (std::vector<GameObject*>{t.views[0], t.views[1], nullptr, nullptr}));
  fixtures::step(r.e, 1);
  r.lom().switchcamra();
  EXPECT_EQ(activeViews(r, t), "01");
  r.lom().switchcamra();
  EXPECT_EQ(activeViews(r, t), "10+main");
  EXPECT_EQ(r.lom().currentCameraIndex(), 0);
}

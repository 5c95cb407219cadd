// Deferred scene loads, persistent objects, lookups, named messages and instantiate.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// Stands for an object that asks for a scene change from its own update. One with no target just
// counts its updates and onDestroy calls, which is how the keeper in the first test uses it.
struct Loader : Component {
  std::string target;
  int updates = 0;
  int destroyed = 0;
  void update() override {
    ++updates;
    // Asking on exactly the second update leaves one whole frame in which the old scene can be
    // seen still active, and makes the request only once.
    if (updates == 2 && !target.empty()) SceneManager::instance().loadScene(target);
  }
  void onDestroy() override { ++destroyed; }
};

struct Greeter : Component {
  int hellos = 0;
  int lastArg = 0;
  GameObject* other = nullptr;
  Greeter* peer = nullptr;
  void Hello() { ++hellos; }
  void HelloWith(int v) { lastArg = v; }
  // The names given here are what sendMessage looks up, and the two fields are what instantiate
  // has to redirect. Quiet below has no such table, so a named message finds nothing on it.
  static void reflect(TypeBuilder<Greeter>& t) {
    t.field("other", &Greeter::other).field("peer", &Greeter::peer).method("Hello", &Greeter::Hello).method(
        "HelloWith", &Greeter::HelloWith);
  }
};

struct Quiet : Component {};

class SceneManagerTest : public ::testing::Test {
 protected:
  // Runs before each test, so the type is registered before a scene is built that uses it.
  void SetUp() override { Registry::global().add<Greeter>("TestGreeter"); }
  Engine engine;
  SceneManager& sm() { return engine.scenes(); }
  void frame() { engine.frame(1.0 / 60); }
};

TEST_F(SceneManagerTest, LoadHappensAtTheEndOfTheFrameAndPersistentObjectsSurvive) {
  Loader* loader = nullptr;
  Loader* keeper = nullptr;
  // The builder runs inside loadSceneNow, not here, so loader and keeper stay null until scene A
  // is loaded. The captures are by reference, so these locals must outlive that load.
  sm().registerScene("A", [&](Scene& s) {
    loader = s.createObject("L")->addComponent<Loader>();
    loader->target = "B";
    keeper = s.createObject("Keeper")->addComponent<Loader>();
  });
  sm().registerScene("B", [](Scene& s) { s.createObject("InB"); });
  std::string err;
  ASSERT_TRUE(sm().loadSceneNow("A", err));
  // This must come before the second frame, or the keeper would go with scene A just as L does.
  sm().dontDestroyOnLoad(keeper->gameObject());
  frame();
  EXPECT_EQ(sm().activeScene()->name(), "A");
  frame();  // the load is asked for in this frame's update...
  EXPECT_EQ(sm().activeScene()->name(), "B");  // ...and done at its end
  EXPECT_NE(sm().find("InB"), nullptr);
  EXPECT_EQ(sm().find("L"), nullptr);
  ASSERT_NE(sm().find("Keeper"), nullptr);
  // The count is taken after the switch, so the check needs only one more frame's difference. The
  // keeper pointer is still valid here because its object survived; loader belonged to scene A and
  // is not read again.
  const int before = keeper->updates;
  frame();
  EXPECT_EQ(keeper->updates, before + 1) << "the persistent object keeps running";
  EXPECT_EQ(keeper->destroyed, 0);
}

TEST_F(SceneManagerTest, UnloadRunsOnDestroyOfTheOldScene) {
  Loader* l = nullptr;
  sm().registerScene("A", [&](Scene& s) { l = s.createObject("L")->addComponent<Loader>(); });
  sm().registerScene("B", [](Scene&) {});
  std::string err;
  ASSERT_TRUE(sm().loadSceneNow("A", err));
  // The counter lives in the test and not in the component, because the component is gone by the
  // time the result is read.
  int destroyedCount = 0;
  struct Spy : Component {
    // There is no initial value, so the test must set this before the scene is unloaded; onDestroy
    // writes through it unchecked.
    int* count;
    void onDestroy() override { ++*count; }
  };
  auto* spy = l->gameObject().addComponent<Spy>();
  spy->count = &destroyedCount;
  sm().loadScene("B");
  frame();
  EXPECT_EQ(destroyedCount, 1);
}

TEST_F(SceneManagerTest, FailedAndOutOfRangeLoadsKeepTheScene) {
  sm().registerScene("A", [](Scene& s) { s.createObject("X"); });
  std::string err;
  ASSERT_TRUE(sm().loadSceneNow("A", err));
  LogCapture cap;
  // A load by name is only looked up when the frame ends, so the failure shows after frame() and
  // leaves A active, with the name kept in the last error.
  sm().loadScene("Nowhere");
  frame();
  EXPECT_EQ(sm().activeScene()->name(), "A");
  EXPECT_NE(sm().lastLoadError().find("Nowhere"), std::string::npos);
  // A bad index is refused within the call itself: the line is logged and nothing is pending, with
  // no frame run in between.
  sm().loadScene(7);
  EXPECT_TRUE(cap.contains("build index 7"));
  EXPECT_FALSE(sm().loadPending());
}

TEST_F(SceneManagerTest, AGameLoadByNameNeverReadsAFileOutsideTheBuild) {
  // A scene file that exists, named the way a game's load would name a scene.
  const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "NotInTheBuild.json";
  // The temporary stream closes at the end of this statement, so the file is complete on disk
  // before a load is tried. Its existence matters: a refusal below can't be explained by a missing
  // file.
  std::ofstream(file) << "{}";
  int fileLoads = 0;
  sm().setFileLoader([&](const BuildScene& b, std::string&) {
    ++fileLoads;
    return std::make_unique<Scene>(b.name);
  });
  sm().registerScene("A", [](Scene&) {});
  std::string err;
  ASSERT_TRUE(sm().loadSceneNow("A", err));
  LogCapture cap;
  sm().loadScene(file.string());
  frame();
  EXPECT_EQ(sm().activeScene()->name(), "A");
  EXPECT_EQ(fileLoads, 0);
  EXPECT_TRUE(cap.contains("no scene named"));
  // The immediate load refuses a path just as the deferred one does, again without reaching the
  // file loader.
  EXPECT_FALSE(sm().loadSceneNow(file.string(), err));
  EXPECT_EQ(fileLoads, 0);
  // Only the command line's --scene takes a path.
  ASSERT_TRUE(sm().loadStartSceneNow(file.string(), err)) << err;
  // The scene is named after the file without its folder and extension: NotInTheBuild.json becomes
  // NotInTheBuild.
  EXPECT_EQ(sm().activeScene()->name(), "NotInTheBuild");
  EXPECT_EQ(fileLoads, 1);
}

TEST_F(SceneManagerTest, FirstLoadRequestOfAFrameWins) {
  sm().registerScene("A", [](Scene&) {});
  sm().registerScene("B", [](Scene&) {});
  sm().registerScene("C", [](Scene&) {});
  std::string err;
  ASSERT_TRUE(sm().loadSceneNow("A", err));
  // Both requests are made before the frame ends, so B is already pending when C is asked for, and
  // C is dropped instead of replacing it.
  sm().loadScene("B");
  sm().loadScene("C");
  frame();
  EXPECT_EQ(sm().activeScene()->name(), "B");
}

TEST_F(SceneManagerTest, LookupsSeeActiveObjectsOnlyInHierarchyOrder) {
  sm().registerScene("A", [](Scene& s) {
    // The inactive Car is created first, so a lookup that forgot to skip inactive objects would
    // return this one instead of /Root/Car.
    GameObject* hidden = s.createObject("Car");
    hidden->setTag("car");
    hidden->setActive(false);
    GameObject* root = s.createObject("Root");
    GameObject* car = s.createObject("Car", root);
    car->setTag("car");
    car->addComponent<Quiet>();
    s.createObject("Car2", root)->setTag("car");
  });
  std::string err;
  ASSERT_TRUE(sm().loadSceneNow("A", err));
  GameObject* car = sm().findWithTag("car");
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->path(), "/Root/Car");
  // Three objects carry the tag and one of them is inactive, which leaves two.
  EXPECT_EQ(sm().findGameObjectsWithTag("car").size(), 2u);
  EXPECT_EQ(sm().find("Car"), car);
  EXPECT_EQ(sm().findObjectOfType<Quiet>(), car->getComponent<Quiet>());
  EXPECT_EQ(sm().findByPath("/Root/Car2")->name(), "Car2");
  EXPECT_EQ(sm().findByPath("/Car")->activeSelf(), false) << "paths find inactive objects too";
  EXPECT_EQ(sm().findByPath("/Root/Nope"), nullptr);
  EXPECT_EQ(sm().findByPath(""), nullptr);
}

TEST_F(SceneManagerTest, NamedMessagesRunOnEveryComponentThatRegisteredTheMethod) {
  GameObject* target = nullptr;
  sm().registerScene("A", [&](Scene& s) {
    target = s.createObject("GameController");
    target->addComponent<Greeter>();
    target->addComponent<Quiet>();
    // A second Greeter on the same object, with a Quiet between them, shows that a message goes to
    // each matching component and does not stop at the first. The returned count is the number of
    // methods run, here 2.
    target->addComponent<Greeter>();
  });
  std::string err;
  ASSERT_TRUE(sm().loadSceneNow("A", err));
  EXPECT_EQ(sm().sendMessage(*target, "Hello"), 2);
  EXPECT_EQ(sm().sendMessage(*target, "NoSuchMethod"), 0);
  EXPECT_EQ(sm().sendMessage(*target, "HelloWith", MethodArg{7}), 2);
  EXPECT_EQ(target->getComponent<Greeter>()->lastArg, 7);
  // The method exists but takes an int, so a string argument runs it on neither Greeter and the
  // count is 0.
  EXPECT_EQ(sm().sendMessage(*target, "HelloWith", MethodArg{std::string("x")}), 0) << "wrong argument kind";
}

TEST_F(SceneManagerTest, InstantiateCopiesTheSubtreeAndPointsInnerReferencesAtTheCopies) {
  GameObject *original = nullptr, *outside = nullptr;
  sm().registerScene("A", [&](Scene& s) {
    outside = s.createObject("Outside");
    original = s.createObject("Train");
    GameObject* car = s.createObject("Car", original);
    auto* g = original->addComponent<Greeter>();
    auto* cg = car->addComponent<Greeter>();
    // Three kinds of reference are set up: to an object inside the subtree, to a component inside
    // it, and from inside to an object outside. The first two must follow the copy, and the third
    // must stay as it is.
    g->other = car;
    g->peer = cg;
    cg->other = outside;
  });
  std::string err;
  ASSERT_TRUE(sm().loadSceneNow("A", err));
  GameObject* copy = sm().instantiate(*original, {5, 0, 0}, Quat(1, 0, 0, 0));
  ASSERT_NE(copy, original);
  ASSERT_EQ(copy->childCount(), 1);
  auto* g = copy->getComponent<Greeter>();
  // Comparing with the copy's own child catches a plain pointer copy, which would still lead to
  // the original Car.
  EXPECT_EQ(g->other, copy->child(0));
  EXPECT_EQ(g->peer, copy->child(0)->getComponent<Greeter>());
  EXPECT_EQ(copy->child(0)->getComponent<Greeter>()->other, outside);
  EXPECT_EQ(copy->position(), Vec3(5, 0, 0));
  EXPECT_TRUE(copy->activeInHierarchy());
}

}  // namespace

// A slider's value: clamped, and every change from outside counts as a move.
#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"
#include "engine/ui/Slider.h"

using namespace engine;

namespace {

// The binding finds this type by its registered string and calls Moved() by name, so only that
// method is reflected. last starts at -1, outside the slider's range of 0 to 1.
struct MoveCounter : Component {
  int moves = 0;
  float last = -1.0f;
  void Moved(float v) {
    ++moves;
    last = v;
  }
  static void reflect(TypeBuilder<MoveCounter>& t) { t.method("Moved", &MoveCounter::Moved); }
};

TEST(Slider, ChangesAreClampedAndReportedOnceEachWhileActive) {
  Registry::global().add<MoveCounter>("TestMoveCounter");
  Engine e;
  Slider* slider = nullptr;
  MoveCounter* counter = nullptr;
  e.scenes().registerScene("A", [&](Scene& s) {
    GameObject* o = s.createObject("Throttle");
    counter = o->addComponent<MoveCounter>();
    slider = o->addComponent<Slider>();
    slider->onValueChanged.push_back({o, "TestMoveCounter", "Moved", {}});
    slider->setValue(0.5f);  // scene data, before the scene is live: no event
  });
  std::string err;
  ASSERT_TRUE(e.scenes().loadSceneNow("A", err));
  EXPECT_EQ(counter->moves, 0);
  EXPECT_FLOAT_EQ(slider->value(), 0.5f);

  struct Step {
    float set;
    float expected;
    int moves;
  };
  // From 0.5 the first step moves to 1. Setting 1 again changes nothing, and 7 is clamped to 1,
  // which is also no change, so the count stays at 1. Then -2 is clamped to 0 and 0.25 is taken as
  // it is, one move each, which makes 3.
  for (const Step s : {Step{1.0f, 1.0f, 1}, Step{1.0f, 1.0f, 1}, Step{7.0f, 1.0f, 1}, Step{-2.0f, 0.0f, 2},
                       Step{0.25f, 0.25f, 3}}) {
    slider->setValue(s.set);
    EXPECT_FLOAT_EQ(slider->value(), s.expected);
    EXPECT_EQ(counter->moves, s.moves) << "after setting " << s.set;
  }
  EXPECT_FLOAT_EQ(counter->last, 0.25f);
  slider->gameObject().setActive(false);
  slider->setValue(0.75f);
  EXPECT_EQ(counter->moves, 3) << "an inactive slider reports nothing";
}

}  // namespace

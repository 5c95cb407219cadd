/*
 * Drives a real Engine frame by frame with scripted input and checks how UI widgets respond:
 * slider dragging, button clicks, focus movement, default focus, modal layers and cancel handlers.
 * Tests build a scene through load, then call step to queue one input change and run one frame, so
 * presses and releases land in chosen frames. Buttons and cancel handlers call a ClickCounter
 * through their bindings, and the hit counts show which widget reacted. The order of steps
 * matters, because a click or a focus change becomes visible only after the frame that processes
 * it.
 */
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/runtime/Engine.h"
#include "engine/ui/CancelHandler.h"
#include "engine/ui/Image.h"
#include "engine/ui/ModalLayer.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiTestScene.h"

using namespace engine;
using uitest::ClickCounter;

namespace {

constexpr Vec2 kScreen(1280, 720);

// Screen point (origin top left, window pixels) of a reference point (origin bottom left)
// at 1280x720, where the scale is 1.
Vec2 screenAt(Vec2 ref) { return Vec2(ref.x, kScreen.y - ref.y); }

// Holds the engine, the pending input callback and the default click target shared by the tests.
// The counter and any widget pointers belong to the last loaded scene, so a test that loads in a
// loop has to fetch them again on each pass.
class EventSystemTest : public ::testing::Test {
 protected:
  Engine e;
  // Input for the next frame only. The input source installed by load runs it inside e.frame and
  // then empties it.
  std::function<void(Input&)> feed;
  ClickCounter* counter = nullptr;

  void SetUp() override { uitest::registerTypes(); }

  // Registers the builder as scene "Ui" and loads it at once. Tests use the widget pointers their
  // builder filled in right after this returns.
  void load(const std::function<void(Scene&)>& build) {
    // The builder is copied because the registered callback is kept beyond this call. It may still
    // refer to the test's locals, since loadSceneNow runs it while they are alive.
    e.scenes().registerScene("Ui", [&, build](Scene& s) {
      // Created before build runs, so builders can pass counter straight to their buttons.
      counter = s.createObject("Target")->addComponent<ClickCounter>();
      build(s);
    });
    std::string err;
    ASSERT_TRUE(e.scenes().loadSceneNow("Ui", err)) << err;
    e.setInputSource([this] {
      if (feed) feed(e.input());
      // Cleared after one use; otherwise a later frame would replay the same press or release.
      feed = nullptr;
    });
  }
  // Runs one frame at 60 Hz. Without a callback no input changes, so a key or pointer that is down
  // stays held through the frame.
  void step(std::function<void(Input&)> f = nullptr) {
    feed = std::move(f);
    e.frame(1.0 / 60);
  }
  // Press and release go into separate frames, because the button reports pressed after the first
  // and clicks on the second.
  void click(Vec2 ref) {
    step([ref](Input& in) { in.pressPointer(screenAt(ref)); });
    step([ref](Input& in) { in.releasePointer(screenAt(ref)); });
  }
};

// The value is the pointer's position along the slider's own axis as a fraction of its length.
// With a 400 wide slider, pressing 100 left of centre is 100 units from the left edge, so 100/400
// = 0.25, and dragging to 100 right gives 300/400 = 0.75. RightToLeft mirrors these values. The 5
// unit offsets across the axis must not matter.
TEST_F(EventSystemTest, DraggingASliderMovesItsValueAlongItsDirection) {
  struct Case {
    int direction;
    Vec2 size;
    Vec2 press, drag;  // reference offsets from the slider's centre
    float afterPress, afterDrag;
  };
  const Case cases[] = {
      {Slider::LeftToRight, {400, 40}, {-100, 0}, {100, 5}, 0.25f, 0.75f},
      {Slider::RightToLeft, {400, 40}, {-100, 0}, {100, 5}, 0.75f, 0.25f},
      {Slider::BottomToTop, {40, 400}, {0, -100}, {5, 200}, 0.25f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direction);
    Slider* slider = nullptr;
    load([&](Scene& s) {
      GameObject* cv = uitest::canvas(s);
      slider = uitest::widget(s, cv, "Throttle", Vec2(0.5f), Vec2(0.0f), c.size)->addComponent<Slider>();
      slider->direction = c.direction;
    });
    const Vec2 centre(640, 360);
    step([&](Input& in) { in.pressPointer(screenAt(centre + c.press)); });
    EXPECT_NEAR(slider->value(), c.afterPress, 1e-3);
    step([&](Input& in) { in.setPointer(screenAt(centre + c.drag)); });
    EXPECT_NEAR(slider->value(), c.afterDrag, 1e-3);
    // Releases where the drag ended, so the release itself leaves the value alone and the next
    // step tests only movement without a hold.
    step([&](Input& in) { in.releasePointer(screenAt(centre + c.drag)); });
    step([&](Input& in) { in.setPointer(screenAt(centre + c.press)); });  // no longer held
    EXPECT_NEAR(slider->value(), c.afterDrag, 1e-3);
  }
}

TEST_F(EventSystemTest, NonInteractableSliderIgnoresDrag) {
  Slider* slider = nullptr;
  load([&](Scene& s) {
    slider = uitest::widget(s, uitest::canvas(s), "S", Vec2(0.5f), Vec2(0.0f), Vec2(400, 40))->addComponent<Slider>();
    slider->interactable = false;
  });
  // On an interactable slider this press would give 300/400 = 0.75 and the move after it 0.9, so a
  // value still at 0 shows that both were ignored.
  step([](Input& in) { in.pressPointer(screenAt(Vec2(740, 360))); });
  step([](Input& in) { in.setPointer(screenAt(Vec2(800, 360))); });
  EXPECT_EQ(slider->value(), 0.0f);
}

TEST_F(EventSystemTest, ClickOnButtonCallsItsBindingOnceOnRelease) {
  Button* b = nullptr;
  load([&](Scene& s) { b = uitest::button(s, uitest::canvas(s), "Play", Vec2(0.0f), counter); });
  step([](Input& in) { in.pressPointer(screenAt(Vec2(640, 360))); });
  EXPECT_EQ(counter->hits, 0) << "a press alone does not click";
  EXPECT_TRUE(b->pressed);
  step();  // still held
  // Released 10 units away from the press point on both axes but still over the button: a click
  // needs the same widget, not the same point.
  step([](Input& in) { in.releasePointer(screenAt(Vec2(650, 370))); });
  EXPECT_EQ(counter->hits, 1);
  EXPECT_FALSE(b->pressed);
  // A frame with no new input: the click must not repeat, and the resting pointer keeps the button
  // hovered.
  step();
  EXPECT_EQ(counter->hits, 1);
  EXPECT_TRUE(b->hovered);
}

TEST_F(EventSystemTest, ButtonsThatCannotReactIgnoreClicks) {
  struct Case {
    const char* name;
    // Runs inside the scene builder after the button exists, so whatever it adds to the button's
    // canvas is drawn later, on top of it.
    std::function<void(Scene&, Button&)> spoil;
  };
  const Case cases[] = {
      {"inactive object", [](Scene&, Button& b) { b.gameObject().setActive(false); }},
      {"inactive parent", [](Scene&, Button& b) { b.gameObject().parent()->setActive(false); }},
      {"not interactable", [](Scene&, Button& b) { b.interactable = false; }},
      {"disabled component", [](Scene&, Button& b) { b.setEnabled(false); }},
      {"covered by an image drawn later",
       [](Scene& s, Button& b) {
         uitest::widget(s, b.gameObject().parent(), "Blocker", Vec2(0.5f), Vec2(0.0f), Vec2(600, 400))
             ->addComponent<Image>();
       }},
      {"covered by a higher canvas",
       [](Scene& s, Button&) {
         // Order 5 puts this canvas above the button's, so its panel covers the button although
         // the two share no parent canvas.
         GameObject* top = uitest::canvas(s, 5);
         uitest::widget(s, top, "Panel", Vec2(0.5f), Vec2(0.0f), Vec2(600, 400))->addComponent<Image>();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    load([&](Scene& s) {
      Button* b = uitest::button(s, uitest::canvas(s), "Play", Vec2(0.0f), counter);
      c.spoil(s, *b);
    });
    // The screen centre lies on the button and inside both 600x400 blockers, so an unspoiled
    // button would count a hit here.
    click(Vec2(640, 360));
    EXPECT_EQ(counter->hits, 0);
  }
}

TEST_F(EventSystemTest, ReleaseAwayFromTheButtonDoesNotClick) {
  load([&](Scene& s) { uitest::button(s, uitest::canvas(s), "Play", Vec2(0.0f), counter); });
  step([](Input& in) { in.pressPointer(screenAt(Vec2(640, 360))); });
  step([](Input& in) { in.releasePointer(screenAt(Vec2(100, 100))); });
  EXPECT_EQ(counter->hits, 0);
}

TEST_F(EventSystemTest, TopmostOfOverlappingButtonsWins) {
  ClickCounter* second = nullptr;
  load([&](Scene& s) {
    second = s.createObject("Target2")->addComponent<ClickCounter>();
    GameObject* cv = uitest::canvas(s);
    uitest::button(s, cv, "Under", Vec2(0.0f), counter);
    // Its centre is 50 units to the right, so the clicked point is the middle of Under and still
    // within Over. Over is created later in the same canvas and therefore wins.
    uitest::button(s, cv, "Over", Vec2(50, 0), second);
  });
  click(Vec2(640, 360));  // inside both
  EXPECT_EQ(counter->hits, 0);
  EXPECT_EQ(second->hits, 1);
}

TEST_F(EventSystemTest, GamepadAndKeyboardMoveFocusAndPressTheFocusedButton) {
  ClickCounter* right = nullptr;
  Button *bl = nullptr, *br = nullptr;
  load([&](Scene& s) {
    right = s.createObject("Target2")->addComponent<ClickCounter>();
    GameObject* cv = uitest::canvas(s);
    bl = uitest::button(s, cv, "Left", Vec2(-300, 0), counter);
    br = uitest::button(s, cv, "Right", Vec2(300, 0), right);
  });
  step([](Input& in) { in.pressPad(PadButton::DpadRight); });
  EXPECT_EQ(e.events().focusedButton(), bl) << "the first move focuses the first button";
  // Lets the direction go so that the next DpadRight is a new press rather than a held one.
  step([](Input& in) { in.releasePad(PadButton::DpadRight); });
  step([](Input& in) { in.pressPad(PadButton::DpadRight); });
  EXPECT_EQ(e.events().focusedButton(), br);
  EXPECT_TRUE(br->focused);
  // A behaves like the pointer: the press frame only marks the focused button as pressed, and the
  // hit comes with the release.
  step([](Input& in) { in.pressPad(PadButton::A); });
  EXPECT_EQ(right->hits, 0);
  EXPECT_TRUE(br->pressed);
  step([](Input& in) { in.releasePad(PadButton::A); });
  EXPECT_EQ(right->hits, 1);
  EXPECT_EQ(counter->hits, 0);

  step([](Input& in) { in.pressKey(Key::Tab); });  // wraps round to the first
  EXPECT_EQ(e.events().focusedButton(), bl);
  // Tab's release and Return's press share a frame; the press still has to reach the button that
  // Tab focused.
  step([](Input& in) {
    in.releaseKey(Key::Tab);
    in.pressKey(Key::Return);
  });
  step([](Input& in) { in.releaseKey(Key::Return); });
  EXPECT_EQ(counter->hits, 1);
  EXPECT_EQ(right->hits, 1);
}

TEST_F(EventSystemTest, FocusSkipsButtonsThatCannotBeClicked) {
  Button *bl = nullptr, *bm = nullptr, *br = nullptr;
  load([&](Scene& s) {
    GameObject* cv = uitest::canvas(s);
    bl = uitest::button(s, cv, "Left", Vec2(-300, 0), counter);
    bm = uitest::button(s, cv, "Middle", Vec2(0, 0), counter);
    br = uitest::button(s, cv, "Right", Vec2(300, 0), counter);
    // Middle lies directly between the other two, so moving right from Left has to pass over it to
    // reach Right.
    bm->interactable = false;
  });
  step([](Input& in) { in.pressKey(Key::Right); });
  ASSERT_EQ(e.events().focusedButton(), bl);
  step([](Input& in) {
    in.releaseKey(Key::Right);
  });
  step([](Input& in) { in.pressKey(Key::Right); });
  EXPECT_EQ(e.events().focusedButton(), br);
  // The focused button goes away: the focus drops instead of dangling.
  br->gameObject().setActive(false);
  // Focus is re-evaluated while a frame runs, so the deactivated button loses it only after this
  // step.
  step();
  EXPECT_EQ(e.events().focusedButton(), nullptr);
}

TEST_F(EventSystemTest, WidgetGoneBetweenPressAndReleaseDropsTheClick) {
  Button* b = nullptr;
  load([&](Scene& s) { b = uitest::button(s, uitest::canvas(s), "Play", Vec2(0.0f), counter); });
  step([](Input& in) { in.pressPointer(screenAt(Vec2(640, 360))); });
  e.scenes().destroy(b->gameObject());
  // A full frame passes without the button before the pointer is released, so the release finds no
  // pressed widget left to click.
  step();
  step([](Input& in) { in.releasePointer(screenAt(Vec2(640, 360))); });
  EXPECT_EQ(counter->hits, 0);
}

// Adds a CancelHandler (bound to `target`'s Hit) to `panel`, or destroys the one there.
struct HandlerSwitch : Component {
  GameObject* panel = nullptr;
  ClickCounter* target = nullptr;
  // Adds another handler on each call. The binding names its component and method by string, so
  // both must match the names registered for the click counter.
  void Add() {
    auto* c = panel->addComponent<CancelHandler>();
    Binding b;
    b.target = &target->gameObject();
    b.component = "UiTestClickCounter";
    b.method = "Hit";
    c->onCancel.push_back(b);
  }
  // Needs a CancelHandler on the panel, since the lookup result is dereferenced unchecked. The
  // test binds Remove only in the case that added a handler first.
  void Remove() { SceneManager::instance().destroy(*panel->getComponent<CancelHandler>()); }
  // Exposes both methods by name, which lets a button's onClick binding call them.
  static void reflect(TypeBuilder<HandlerSwitch>& t) {
    t.method("Add", &HandlerSwitch::Add).method("Remove", &HandlerSwitch::Remove);
  }
};

TEST_F(EventSystemTest, EscapeInTheFrameOfAClickFindsTheHandlersTheClickLeft) {
  Registry::global().add<HandlerSwitch>("UiTestHandlerSwitch");
  struct Case {
    const char* method;
    bool handlerBefore;
    int cancels;  // expected
  };
  // Add: the click creates the panel's handler and Escape in that frame reaches it, so cancelled
  // gets 1 and behind 0. Remove: the click destroys that handler, so Escape falls through to the
  // screen's own, giving 0 and 1.
  for (const Case& c : {Case{"Add", false, 1}, Case{"Remove", true, 0}}) {
    SCOPED_TRACE(c.method);
    ClickCounter* cancelled = nullptr;
    ClickCounter* behind = nullptr;  // the screen's own handler, under the panel
    load([&](Scene& s) {
      GameObject* cv = uitest::canvas(s);
      behind = s.createObject("Behind")->addComponent<ClickCounter>();
      // A plain local used just for its Add code; it is never attached to an object, and the
      // handler it creates lives on the canvas.
      HandlerSwitch screen;
      screen.panel = cv;
      screen.target = behind;
      screen.Add();
      GameObject* panel = uitest::widget(s, cv, "Panel", Vec2(0.5f), Vec2(0.0f), Vec2(600, 400));
      cancelled = s.createObject("Cancelled")->addComponent<ClickCounter>();
      auto* sw = s.createObject("Switch")->addComponent<HandlerSwitch>();
      sw->panel = panel;
      sw->target = cancelled;
      if (c.handlerBefore) sw->Add();
      Button* b = uitest::button(s, panel, "Switch", Vec2(0.0f), counter);
      // The helper has already bound the button to counter; redirecting that first binding makes
      // the click run the switch instead.
      b->onClick.front().target = &sw->gameObject();
      b->onClick.front().component = "UiTestHandlerSwitch";
      b->onClick.front().method = c.method;
    });
    step();
    step([](Input& in) { in.pressPointer(screenAt(Vec2(640, 360))); });
    // Release and Escape arrive in one frame, so the click's binding has to run before the cancel
    // handler is looked up.
    step([](Input& in) {
      in.releasePointer(screenAt(Vec2(640, 360)));
      in.pressKey(Key::Escape);
    });
    EXPECT_EQ(cancelled->hits, c.cancels) << "the panel's handler is the topmost";
    EXPECT_EQ(behind->hits, 1 - c.cancels);
    step([](Input& in) { in.releaseKey(Key::Escape); });
  }
}

// A screen with PLAY as its default and a modal dialog over it whose OK is the dialog's
// default; the dialog's cancel handler clicks OK (and also answers the Pause action).
class DefaultFocusTest : public EventSystemTest {
 protected:
  ClickCounter* okHits = nullptr;
  Button *play = nullptr, *other = nullptr, *ok = nullptr;
  GameObject* dialog = nullptr;

  // Builds the dialog in either case and only sets its active state at the end, so ok and dialog
  // are valid pointers even while it is closed.
  void build(bool dialogOpen) {
    load([&, dialogOpen](Scene& s) {
      okHits = s.createObject("OkTarget")->addComponent<ClickCounter>();
      GameObject* cv = uitest::canvas(s);
      other = uitest::button(s, cv, "Other", Vec2(-300, 0), counter);
      play = uitest::button(s, cv, "Play", Vec2(300, 0), counter);
      play->defaultFocus = true;
      dialog = uitest::canvas(s, 5);
      dialog->addComponent<ModalLayer>();
      ok = uitest::button(s, dialog, "Ok", Vec2(0, -200), okHits);
      ok->defaultFocus = true;
      auto* cancel = dialog->addComponent<CancelHandler>();
      Binding b;
      // Cancelling calls click on OK directly, so it shows up in okHits without the button being
      // focused or held.
      b.target = &ok->gameObject();
      b.component = "Button";
      b.method = "click";
      cancel->onCancel.push_back(b);
      cancel->alsoOn = "Pause";
      dialog->setActive(dialogOpen);
    });
  }
  // Two frames, because Return clicks the focused button on release; the release also makes a
  // later tap of the same key a new press.
  void tap(Key k) {
    step([k](Input& in) { in.pressKey(k); });
    step([k](Input& in) { in.releaseKey(k); });
  }
  void tap(PadButton p) {
    step([p](Input& in) { in.pressPad(p); });
    step([p](Input& in) { in.releasePad(p); });
  }
};

TEST_F(DefaultFocusTest, AScreenOpensOnItsDefaultAndReturnPressesIt) {
  build(false);
  // The default receives focus during a frame, not while the scene loads.
  step();
  EXPECT_EQ(e.events().focusedButton(), play) << "focused without a key";
  tap(Key::Return);
  EXPECT_EQ(counter->hits, 1);
  // A pointer press clears the focus; Return then presses the default again.
  click(Vec2(640, 700));
  EXPECT_EQ(e.events().focusedButton(), nullptr);
  tap(Key::Return);
  EXPECT_EQ(counter->hits, 2);
  step([](Input& in) { in.pressKey(Key::Left); });
  EXPECT_EQ(e.events().focusedButton(), other) << "arrows move on from the default";
}

TEST_F(DefaultFocusTest, AModalDialogTakesTheFocusKeepsItAndGivesItBack) {
  build(false);
  step();
  dialog->setActive(true);
  step();
  EXPECT_EQ(e.events().focusedButton(), ok) << "the dialog's OK takes the focus";
  for (Key k : {Key::Left, Key::Right, Key::Up, Key::Down, Key::Tab}) {
    tap(k);
    EXPECT_EQ(e.events().focusedButton(), ok) << "the focus stays inside the dialog";
  }
  tap(PadButton::A);
  // OK only counts the hit and leaves the dialog open, so the test closes it by hand below.
  EXPECT_EQ(okHits->hits, 1);
  EXPECT_EQ(counter->hits, 0) << "nothing behind the dialog was pressed";
  dialog->setActive(false);
  step();
  EXPECT_EQ(e.events().focusedButton(), play) << "closing it gives the screen its default back";
}

TEST_F(DefaultFocusTest, EscapeBAndTheExtraActionCancelTheDialog) {
  struct Case {
    const char* name;
    std::function<void(Input&)> press;
  };
  const Case cases[] = {
      {"Escape", [](Input& in) { in.pressKey(Key::Escape); }},
      {"pad B", [](Input& in) { in.pressPad(PadButton::B); }},
      {"pad Start (Pause)", [](Input& in) { in.pressPad(PadButton::Start); }},
  };
  for (const Case& c : cases) {
    build(true);
    step();
    // One frame is enough: the handler fires on the press, unlike A on a focused button, which
    // waits for the release.
    step(c.press);
    EXPECT_EQ(okHits->hits, 1) << c.name;
    EXPECT_TRUE(e.events().cancelTaken()) << c.name;
  }
  build(false);
  step();
  step([](Input& in) { in.pressPad(PadButton::Start); });
  EXPECT_FALSE(e.events().cancelTaken()) << "no dialog: Start is the game's";
}

TEST_F(DefaultFocusTest, ALayerShownOnlyAsAMessageHoldsNoInput) {
  build(true);
  // Ties the layer's modal state to the OK object. While OK is active the layer counts as the top
  // one; once it is hidden, top returns null and Play takes the focus even though the dialog
  // object itself stays active.
  dialog->getComponent<ModalLayer>()->onlyWhile = &ok->gameObject();
  step();
  EXPECT_NE(ModalLayer::top(e.scenes()), nullptr);
  ok->gameObject().setActive(false);
  step();
  EXPECT_EQ(ModalLayer::top(e.scenes()), nullptr) << "its button hidden, the layer is a message";
  EXPECT_EQ(e.events().focusedButton(), play);
}

}  // namespace

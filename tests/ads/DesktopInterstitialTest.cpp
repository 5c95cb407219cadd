/*
 * Tests the desktop interstitial in three settings: the sdk alone, over an Engine stepped by hand,
 * and through a window's input and pixels. Most tests write their own cards.json into a temporary
 * folder and follow the same path: cache() starts a load, eventually() polls isLoaded(), and
 * show() puts up a card. That order matters, because show() without a finished load shows nothing.
 * Frame lengths are passed in explicitly, so seconds on the card are counted in frames and not in
 * waiting time.
 */
#include "ads/DesktopInterstitial.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <thread>

#include <unistd.h>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/GlTestSupport.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/ModalLayer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestScene.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// An assets folder of its own holding ads/cards.json (or not).
struct CardDir {
  fs::path dir;
  explicit CardDir(const std::string& name, const char* cards) {
    // The process id keeps test programs running side by side apart; the name separates folders
    // alive together in one test, such as "cards" and "bad".
    dir = fs::temp_directory_path() / ("nextstop_cards_" + std::to_string(::getpid()) + "_" + name);
    fs::create_directories(dir / "ads");
    // Null leaves the folder without the file, which is how a failed load is staged. The temporary
    // stream closes at the end of this statement, so the text is on disk before a test reads it.
    if (cards) std::ofstream(dir / "ads" / "cards.json") << cards;
  }
  ~CardDir() { fs::remove_all(dir); }
};

constexpr const char* kCards = R"({"cards": [
  {"title": "Night Express", "text": "Unlock it", "body": [0.1, 0.1, 0.1]},
  {"title": "Our other game", "text": "On the store", "store": true}]})";

// Waits for the bridge's own threads; a bound, not a timing: they finish within microseconds.
template <class F> bool eventually(F f) {
  // The bound turns a thread that never finishes into a failed assertion instead of a hang. The
  // condition is asked once more after the loop, so it has to stay true once it was.
  for (int i = 0; i < 2000000 && !f(); ++i) std::this_thread::yield();
  return f();
}

// Counts the frames in which a game object sees the space key go down, to show whether keys get
// past the card.
struct KeyProbe : Component {
  int spaceDowns = 0;
  void update() override { spaceDowns += Input::instance().keyDown(Key::Space) ? 1 : 0; }
};

TEST(DesktopInterstitial, RaisesReadyOnItsOwnThreadAndCallsLateSubscribersAtOnce) {
  CardDir d("ready", kCards);
  ads::DesktopInterstitial sdk(d.dir.string(), "https://example.invalid/store", 0.0);
  // Atomic because the callback runs on the sdk's thread while the test reads the count.
  std::atomic<int> calls{0};
  sdk.subscribeReady([&] { ++calls; });
  sdk.initialise();
  sdk.initialise();  // a second start does nothing
  ASSERT_TRUE(eventually([&] { return calls.load() == 1; }));
  sdk.subscribeReady([&] { ++calls; });
  // No waiting here: the late subscriber is called inside subscribeReady() itself, giving 1 + 1.
  EXPECT_EQ(calls.load(), 2);
}

TEST(DesktopInterstitial, StopsCleanlyBeforeItIsReady) {
  CardDir d("early", kCards);
  std::atomic<int> calls{0};
  {
    // With an hour to go until ready, leaving the scope destroys the sdk in mid-wait. The counter
    // is declared outside so that it outlives the sdk.
    ads::DesktopInterstitial sdk(d.dir.string(), "", 3600.0);
    sdk.subscribeReady([&] { ++calls; });
    sdk.initialise();
  }
  EXPECT_EQ(calls.load(), 0);
}

TEST(DesktopInterstitial, CardsNeedATitleAndStoreCardsNeedTheStorePage) {
  CardDir d("cards", kCards);
  std::vector<ads::Card> cards;
  std::string err;
  ASSERT_TRUE(ads::DesktopInterstitial::loadCards((d.dir / "ads/cards.json").string(), "https://s", cards, err));
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_EQ(cards[0].url, "");
  EXPECT_EQ(cards[1].url, "https://s");
  cards.clear();
  ASSERT_TRUE(ads::DesktopInterstitial::loadCards((d.dir / "ads/cards.json").string(), "", cards, err));
  EXPECT_EQ(cards.size(), 1u) << "no store page in the build: no store card";
  // One wrong top-level type, one card without a title and one text that is not JSON: each must
  // make the whole load fail.
  for (const char* bad : {"[]", "{\"cards\": [{\"text\": \"no title\"}]}", "not json"}) {
    CardDir b("bad", bad);
    cards.clear();
    EXPECT_FALSE(ads::DesktopInterstitial::loadCards((b.dir / "ads/cards.json").string(), "", cards, err)) << bad;
  }
}

TEST(DesktopInterstitial, AFailedLoadIsLoggedOnceAndLeavesNothingLoaded) {
  CardDir d("missing", nullptr);
  ads::DesktopInterstitial sdk(d.dir.string(), "", 0.0);
  LogCapture log;
  sdk.cache();
  ASSERT_TRUE(eventually([&] {
    sdk.isLoaded();  // a failure is logged on the main thread, by the next question
    return log.count("did not load") > 0;
  }));
  EXPECT_FALSE(sdk.isLoaded());
  // The polling above and the line before asked again after the failure was logged, so a repeated
  // message would make this 2.
  EXPECT_EQ(log.count("adverts: the interstitial did not load"), 1);
}

// The rank decides at show() which card comes up: the best first, taking turns among equals,
// a card ranked out never, and with every card ranked out nothing at all.
TEST(DesktopInterstitialChoice, TheBestOfferedCardShowsAndNoneWhenNothingIsOffered) {
  CardDir d("choice", R"({"cards": [
    {"title": "A", "train": 3}, {"title": "B", "train": 9}, {"title": "C", "train": 4},
    {"title": "Bad", "train": 40}]})");
  // Looking up a title without an entry yields an empty optional, which ranks the card out. The
  // sdk's callback reads this map by reference, so assigning new ranks affects the next show().
  std::map<std::string, std::optional<int>> ranks;
  Engine e;
  e.scenes().registerScene("Result", [](Scene& s) { s.createObject("Game"); });
  std::string err;
  ASSERT_TRUE(e.scenes().loadSceneNow("Result", err)) << err;
  ads::DesktopInterstitial sdk(d.dir.string(), "", 0.0, [&](const ads::Card& c) { return ranks[c.title]; });
  LogCapture log;
  // Gives the title of the card that came up, "" when show() raised none, and a marker text when
  // the load itself failed, so these outcomes cannot be confused.
  const auto showOne = [&]() -> std::string {
    sdk.cache();
    if (!eventually([&] { return sdk.isLoaded(); })) return "<not loaded>";
    sdk.show();
    auto* card = e.scenes().findObjectOfType<ads::InterstitialCard>();
    if (!card) return "";
    std::string t = "<no title>";
    for (Text* x : card->gameObject().getComponentsInChildren<Text>())
      if (x->gameObject().name() == "Title") t = x->text;
    // The shown card is removed and a frame run, so that the next call cannot find it again and
    // report its title.
    e.scenes().destroy(*card->gameObject().root());
    e.frame(0.1);
    return t;
  };
  ranks = {{"A", 1}, {"B", 0}, {"C", 0}};
  // The lowest number is the best rank: B and C at 0 beat A at 1 and alternate. A shows only once
  // it is the sole card with a rank.
  EXPECT_EQ(showOne(), "B");
  EXPECT_EQ(showOne(), "C") << "equals take turns";
  EXPECT_EQ(showOne(), "B");
  ranks = {{"A", 1}};
  EXPECT_EQ(showOne(), "A");
  ranks = {};
  EXPECT_EQ(showOne(), "") << "nothing to offer: nothing shows";
  EXPECT_TRUE(log.contains("no card has anything to offer"));
}

struct Overlay : ::testing::Test {
  CardDir d{"overlay", kCards};
  Engine e;
  uitest::ClickCounter* game = nullptr;
  Button* gameButton = nullptr;
  KeyProbe* keys = nullptr;
  // Declared after the folder and the engine, so it is built once both exist and destroyed before
  // either goes.
  ads::DesktopInterstitial sdk{d.dir.string(), "https://example.invalid/store", 0.0};

  void SetUp() override {
    uitest::registerTypes();
    // The scene fills in the fixture's pointers, which belong to "Result"; do not use them after
    // loading "Home".
    e.scenes().registerScene("Result", [this](Scene& s) {
      GameObject* o = s.createObject("Game");
      game = o->addComponent<uitest::ClickCounter>();
      keys = o->addComponent<KeyProbe>();
      gameButton = uitest::button(s, uitest::canvas(s), "Next", Vec2(0.0f), game);
    });
    e.scenes().registerScene("Home", [](Scene& s) { s.createObject("Home"); });
    std::string err;
    ASSERT_TRUE(e.scenes().loadSceneNow("Result", err)) << err;
    sdk.cache();
    ASSERT_TRUE(eventually([&] { return sdk.isLoaded(); }));
  }
  ads::InterstitialCard* card() { return e.scenes().findObjectOfType<ads::InterstitialCard>(); }
};

TEST_F(Overlay, ShowPutsTheCardOverTheGameAndFreesIt) {
  sdk.show();
  EXPECT_FALSE(sdk.isLoaded()) << "a shown interstitial is used up";
  ASSERT_NE(card(), nullptr);
  EXPECT_EQ(card()->gameObject().scene(), &e.scenes().persistentScene());
  EXPECT_TRUE(ModalLayer::blocks(gameButton->gameObject()));
  EXPECT_FALSE(gameButton->click()) << "the game below takes no clicks";
  e.scenes().loadScene("Home");
  e.frame(0.25);
  ASSERT_NE(card(), nullptr) << "a scene load under it keeps it up";
  sdk.show();  // nothing loaded: nothing more shown
  EXPECT_EQ(e.scenes().findObjectsOfType<ads::InterstitialCard>().size(), 1u);
}

TEST_F(Overlay, TheCloseButtonAppearsAfterThreeSecondsOfRealTimeEvenWhenPaused) {
  sdk.show();
  ads::InterstitialCard* c = card();
  ASSERT_NE(c->closeButton, nullptr);
  Time::setTimeScale(0.0f);
  // 11 frames of 0.25 s make 2.75 s, so the 0.25 s left reads as "Close in 1". The twelfth frame
  // below reaches 3 s and brings up the button. With the time scale at 0, only unscaled time can
  // get there.
  for (int i = 0; i < 11; ++i) e.frame(0.25);
  EXPECT_FALSE(c->closeButton->activeInHierarchy());
  EXPECT_TRUE(c->countdown->gameObject().activeInHierarchy());
  EXPECT_EQ(c->countdown->text, "Close in 1");
  c->Close();  // not yet
  e.frame(0.25);
  ASSERT_EQ(card(), c);
  EXPECT_TRUE(c->closeButton->activeInHierarchy());
  EXPECT_FALSE(c->countdown->gameObject().activeInHierarchy());
  EXPECT_TRUE(c->closeButton->getComponent<Button>()->click());
  e.frame(0.25);
  EXPECT_EQ(card(), nullptr);
  EXPECT_FALSE(ModalLayer::blocks(gameButton->gameObject()));
  EXPECT_TRUE(gameButton->click());
  EXPECT_EQ(game->hits, 1);
  // The time scale is global state, so it is put back for the tests that follow.
  Time::setTimeScale(1.0f);
}

// Through the window's own input path: pointer and keys reach the card, not the game, until
// the close button is pressed.
struct WindowedOverlay : gltest::GlTest {};

TEST_F(WindowedOverlay, ItsCloseButtonFreesTheGamesInput) {
  CardDir d("windowed", kCards);
  ads::DesktopInterstitial sdk(d.dir.string(), "", 0.0);
  uitest::registerTypes();
  uitest::ClickCounter* game = nullptr;
  KeyProbe* keys = nullptr;
  ASSERT_TRUE(load([&](Scene& s) {
    GameObject* o = s.createObject("Game");
    game = o->addComponent<uitest::ClickCounter>();
    keys = o->addComponent<KeyProbe>();
    uitest::button(s, uitest::canvas(s), "Next", Vec2(0.0f), game);
  }));
  sdk.cache();
  ASSERT_TRUE(eventually([&] { return sdk.isLoaded(); }));
  sdk.show();
  // Window pixels, origin top left: the game's button in the middle, the card's close
  // button at its top right corner.
  const Vec2 middle(640, 360), close(1080, 120);
  std::vector<std::function<void(Input&)>> steps;
  auto tap = [&](Vec2 p) {
    // Each step is the input of one frame, so a tap or a key press takes two: down, then up.
    steps.push_back([p](Input& in) { in.pressPointer(p); });
    steps.push_back([p](Input& in) { in.releasePointer(p); });
  };
  auto space = [&] {
    steps.push_back([](Input& in) { in.pressKey(Key::Space); });
    steps.push_back([](Input& in) { in.releaseKey(Key::Space); });
  };
  tap(middle);
  space();
  // 200 frames at 1/60 s are about 3.3 s. An empty function stands for a frame without input, and
  // the hook skips it.
  for (int i = 0; i < 200; ++i) steps.push_back({});  // past the three seconds
  tap(close);
  steps.push_back({});
  tap(middle);
  space();
  std::size_t at = 0;
  // The hook runs within app->frame() and shares `at` with the loop below, which thereby picks the
  // step for each frame. The size check covers a frame run after the last step.
  app->setInputHook([&](Input& in) {
    if (at < steps.size() && steps[at]) steps[at](in);
  });
  int hitsWhileUp = -1, keysWhileUp = -1;
  for (at = 0; at < steps.size(); ++at) {
    app->frame(1.0 / 60);
    // Steps 0 and 1 are the tap and 2 and 3 the space key, so by now the card has had both. The
    // starting value -1 fails the checks if this point is never reached.
    if (at == 3) {
      hitsWhileUp = game->hits;
      keysWhileUp = keys->spaceDowns;
    }
  }
  EXPECT_EQ(hitsWhileUp, 0);
  EXPECT_EQ(keysWhileUp, 0);
  EXPECT_EQ(engine->scenes().findObjectOfType<ads::InterstitialCard>(), nullptr) << "closed";
  // Exactly one of each: the second tap and key press arrive, and the first pair was not held back
  // for later.
  EXPECT_EQ(game->hits, 1);
  EXPECT_EQ(keys->spaceDowns, 1);
}

}  // namespace

namespace {

// The shipped result scene with the shipped cards over it, as a player sees it after the
// close button came up.
TEST_F(WindowedOverlay, TheShippedCardCoversTheResultScreen) {
  const std::string assets = std::string(NEXTSTOP_ASSETS_DIR);
  std::string err;
  ASSERT_TRUE(installSceneFiles(engine->scenes(), assets, err)) << err;
  Prefs::setString("LevelEnd", "complete");
  ASSERT_TRUE(engine->scenes().loadSceneNow("LevelEnd", err)) << err;
  ads::DesktopInterstitial sdk(assets, "https://example.invalid/store", 0.0);
  sdk.cache();
  ASSERT_TRUE(eventually([&] { return sdk.isLoaded(); }));
  sdk.show();
  // Again about 3.3 s, enough for the close button to be on screen when the pixels are counted.
  for (int i = 0; i < 200; ++i) app->frame(1.0 / 60);
  frame();
  const std::string png = (fs::temp_directory_path() / "nextstop_interstitial.png").string();
  EXPECT_TRUE(app->renderer().writePng(png));
  // The close button (light, round) at the card's top right; the card's own dark ground in
  // the middle where the result panel was.
  EXPECT_GT(count(1060, 100, 1100, 140, gltest::whitish), 200);
  // Not one whitish pixel may appear in this 80 by 60 block, so light parts of the result panel
  // showing through would fail the test.
  EXPECT_EQ(count(600, 330, 680, 390, gltest::whitish), 0);
}

}  // namespace

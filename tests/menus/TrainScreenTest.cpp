// The train screen and its shop on the shipped "TrainSelection", and the shop records' rules
// on small scenes of their own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <algorithm>
#include <cmath>
#include <map>

#include "menus/Auto_Unlock.h"
#include "menus/CarSelectionScript.h"
#include "menus/CurrentCash.h"
#include "menus/Items_.h"
#include "menus/MenuFixture.h"
#include "menus/SmoothFollow.h"
#include "engine/ui/Notice.h"
#include "support/FullDisk.h"

using engine::Prefs;

namespace {

class TrainScreen : public menutest::ShippedScreens {
 protected:
  menus::CarSelectionScript* script() { return comp<menus::CarSelectionScript>("carselection"); }
  menus::CurrentCash* shop() { return comp<menus::CurrentCash>("shop"); }
  void openIn(int mode, float balance) {
    Prefs::setInt("mode", mode);
    // Marks the starting balance as given. Without it the screen would take this for a first visit
    // and replace the wanted balance with 500.
    Prefs::setInt("First__Time_Cash", 1);
    Prefs::setFloat("TotalCoins", balance);
    open("TrainSelection");
  }
  // Presses "next" index times from the train now shown, so the number is a distance and equals
  // the index only when starting at the first train. The wait outlasts the half second in which
  // the buttons block. A failed ASSERT leaves this helper only, and the calling test goes on.
  void browseTo(int index) {
    for (int i = 0; i < index; ++i) {
      ASSERT_TRUE(click("next")) << "to " << i + 1;
      seconds(0.5);
    }
  }
};

TEST_F(TrainScreen, PlayStoresTheTrainAmongAllTwelveAndLoadsTheLevelScreen) {
  struct Case {
    int mode, browse, stored;
  };
  // The stored number counts through both modes: the trains of mode 1 start at 7, so the third one
  // there is 7 + 2 = 9.
  for (const Case c : {Case{0, 0, 0}, Case{1, 2, 9}, Case{1, 0, 7}}) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + ", train " + std::to_string(c.browse));
    Prefs::setInt("unlocking_p_pref", 1);
    // Each train is marked as bought, so a press on play leads on to the levels and not to the
    // offer.
    for (int n = 1; n <= 12; ++n) Prefs::setInt("Subway Train" + std::to_string(n) + "_Item_Cash", 1);
    for (const char* last : {"LastTrainMode0", "LastTrainMode1"}) Prefs::store().deleteKey(last);  // from the first train
    openIn(c.mode, 0.0f);
    browseTo(c.browse);
    ASSERT_TRUE(click("playtrain"));
    EXPECT_TRUE(shown("loading"));
    EXPECT_FALSE(shown("showroom"));
    EXPECT_EQ(Prefs::getInt("SelectedCArs", -1), c.stored);
    EXPECT_FALSE(Prefs::store().hasPendingChanges());
    // The click has used one frame already, so this point lies about 0.32 s after the press,
    // before the 0.4 s are over. The next wait ends at about 0.52 s, after them.
    seconds(0.3);
    EXPECT_EQ(scene(), "TrainSelection") << "the level screen follows 0.4 s later";
    seconds(0.2);
    EXPECT_EQ(scene(), "LevelSelection");
  }
}

TEST_F(TrainScreen, TheShowroomOffersTheModesSlice) {
  for (int mode : {0, 1}) {
    openIn(mode, 0.0f);
    // The twelve trains are split into 0 to 6 for mode 0 and 7 to 11 for mode 1. The list of the
    // script is cut to that part, while the panels keep their number among all twelve.
    const int count = mode == 0 ? 7 : 5, first = mode == 0 ? 0 : 7;
    EXPECT_EQ(script()->All_Items.size(), std::size_t(count));
    for (int t = 0; t < 12; ++t)
      EXPECT_EQ(shown("sr" + std::to_string(t) + "_train0"), t >= first && t < first + count) << "mode " << mode << " train " << t;
    EXPECT_TRUE(shown("panel" + std::to_string(first)));
  }
}

TEST_F(TrainScreen, TheBrowseButtonsHideAtTheEndsAndBlockForHalfASecond) {
  openIn(1, 0.0f);
  EXPECT_FALSE(shown("prev"));
  EXPECT_TRUE(shown("next"));
  ASSERT_TRUE(click("next"));
  EXPECT_TRUE(shown("prev"));
  EXPECT_FALSE(click("next")) << "blocked right after a press";
  seconds(0.5);
  // One train on already, three more presses reach index 4, the last of the five. Its panel is
  // number 7 + 4 = 11.
  browseTo(3);
  EXPECT_EQ(script()->currentIndex(), 4);
  EXPECT_FALSE(shown("next"));
  EXPECT_TRUE(shown("panel11"));
  EXPECT_FALSE(shown("panel10"));
  // At the last train: the dialogs close, the click plays, and the (hidden) button blocks.
  obj("unlockdialog")->setActive(true);
  // Called directly, because the button is hidden at the last train and click() would not react.
  script()->SelectNext();
  EXPECT_EQ(script()->currentIndex(), 4);
  EXPECT_FALSE(shown("unlockdialog"));
  EXPECT_FALSE(comp<engine::Button>("next")->interactable);
  seconds(0.55);
  EXPECT_TRUE(comp<engine::Button>("next")->interactable);
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(click("prev"));
    seconds(0.5);
  }
  EXPECT_EQ(script()->currentIndex(), 0);
  EXPECT_FALSE(shown("prev"));
  EXPECT_TRUE(shown("next"));
}

TEST_F(TrainScreen, TheCameraGlidesToTheShownTrain) {
  openIn(0, 0.0f);
  browseTo(2);
  // The camera glides and does not jump, so it gets two seconds and then only has to be close to
  // the view point of train 2, not exactly on it.
  seconds(2.0);
  const engine::Vec3 cam = obj("maincamera")->position(), view = obj("view2")->position();
  EXPECT_LT(glm::length(cam - view), 0.05f);
  EXPECT_EQ(comp<menus::SmoothFollow>("maincamera")->speed, 10.0f);
}

TEST_F(TrainScreen, ALockedTrainOpensTheOfferWithItsPriceInstead) {
  openIn(0, 100.0f);
  browseTo(1);
  EXPECT_TRUE(shown("panel1_lock"));
  EXPECT_EQ(text("panel1_price"), "1500");
  log.clear();
  auto* card = comp<engine::RectTransform>("panel1");
  ASSERT_NE(card, nullptr);
  // Taken before the press, as the shake starts with it. The largest distance from here is
  // gathered over 20 frames, and after another second the panel must be back at exactly this
  // position.
  const engine::Vec2 rest = card->anchoredPosition;
  ASSERT_TRUE(click("playtrain"));
  EXPECT_TRUE(log.contains("Not Availabe"));
  EXPECT_TRUE(shown("unlockdialog"));
  EXPECT_TRUE(shown("page_offer"));
  EXPECT_EQ(text("offer_price"), "1500");
  EXPECT_TRUE(cameraPlays("clip_locked"));
  // Its panel shakes side to side and settles where it was.
  float widest = 0.0f;
  for (int f = 0; f < 20; ++f) {
    step(1);
    widest = std::max(widest, std::abs(card->anchoredPosition.x - rest.x));
  }
  EXPECT_GT(widest, 3.0f);
  seconds(1.0);
  EXPECT_EQ(card->anchoredPosition, rest);
  EXPECT_EQ(scene(), "TrainSelection");
  ASSERT_TRUE(click("offer_cancel"));
  EXPECT_FALSE(shown("unlockdialog"));
}

// One attempt to buy train 2. The price repeats what the shipped scene asks for it and is used
// only to work out the expected balance.
struct Purchase {
  float balance, price;
  bool bought;
};

TEST_F(TrainScreen, APurchaseNeedsTheWholePriceAndAnExactBalanceIsEnough) {
  // An exact 2000 leaves 0, a balance of 1999 is one coin short and stays untouched, and 2500.5
  // leaves 500.5, so fractions of a coin are kept.
  for (const Purchase p : {Purchase{2000, 2000, true}, Purchase{1999, 2000, false}, Purchase{2500.5f, 2000, true}}) {
    SCOPED_TRACE("balance " + std::to_string(p.balance));
    // Clears the purchase of the case before, which would otherwise leave train 2 open and bring
    // no offer.
    Prefs::deleteAll();
    openIn(0, p.balance);
    browseTo(2);
    ASSERT_TRUE(click("playtrain"));
    ASSERT_TRUE(click("offer_buy"));
    EXPECT_EQ(shown("page_success"), p.bought);
    EXPECT_EQ(shown("page_notenough"), !p.bought);
    EXPECT_FALSE(shown("page_offer"));
    EXPECT_FLOAT_EQ(Prefs::getFloat("TotalCoins"), p.bought ? p.balance - p.price : p.balance);
    // The label is compared with the stored balance in the general number format, so a fraction
    // has to show there as well.
    EXPECT_EQ(text("store_cash"), engine::formatGeneral(Prefs::getFloat("TotalCoins")));
    EXPECT_EQ(Prefs::getInt("Subway Train2_Item_Cash"), p.bought ? 1 : 0);
    EXPECT_EQ(Prefs::getInt("Subway Train2_Item_Status"), p.bought ? 1 : 0);
    EXPECT_EQ(shown("panel2_lock"), !p.bought);
    if (p.bought) {
      EXPECT_FALSE(Prefs::store().hasPendingChanges()) << "a purchase is saved at once";
    }
    ASSERT_TRUE(click(p.bought ? "success_ok" : "notenough_ok"));
    EXPECT_FALSE(shown("unlockdialog"));
    // The same button again: a bought train now leads to the level screen, while a locked one
    // brings the offer back and stays.
    ASSERT_TRUE(click("playtrain"));
    seconds(0.5);
    EXPECT_EQ(scene(), p.bought ? "LevelSelection" : "TrainSelection");
  }
}

TEST_F(TrainScreen, ABoughtTrainShowsNoLockOnTheNextVisitAndPlays) {
  // Only the bought flag is stored and no status key, so this flag alone has to be enough to open
  // the train.
  Prefs::setInt("Subway Train3_Item_Cash", 1);
  openIn(0, 0.0f);
  browseTo(3);
  EXPECT_FALSE(shown("panel3_lock"));
  EXPECT_TRUE(shown("panel3_ready_text"));
  ASSERT_TRUE(click("playtrain"));
  seconds(0.5);
  EXPECT_EQ(Prefs::getInt("SelectedCArs"), 3);
}

TEST_F(TrainScreen, TheFirstVisitGivesTheStartingBalanceOnce) {
  Prefs::setFloat("TotalCoins", 77.0f);  // a store without "First__Time_Cash"
  Prefs::setInt("mode", 0);
  open("TrainSelection");
  // The missing flag decides, not the balance: the 77 coins are replaced by 500. On the second
  // visit the flag is there and the 800 coins stay.
  EXPECT_FLOAT_EQ(Prefs::getFloat("TotalCoins"), 500.0f);
  EXPECT_EQ(Prefs::getInt("First__Time_Cash"), 1);
  EXPECT_FALSE(Prefs::store().hasPendingChanges());
  Prefs::setFloat("TotalCoins", 800.0f);
  open("TrainSelection");
  EXPECT_FLOAT_EQ(Prefs::getFloat("TotalCoins"), 800.0f);
  EXPECT_EQ(text("store_cash"), "800");
}

TEST_F(TrainScreen, UnlockingAllTrainsOpensEveryCoinTrainOfTheMode) {
  openIn(0, 0.0f);
  script()->unlockAllTrains();
  EXPECT_FALSE(Prefs::store().hasPendingChanges());
  for (int i = 1; i < 7; ++i) {
    // Each pass moves one train on from the one before, so a distance of 1 reaches trains 1 to 6
    // in turn.
    browseTo(1);
    EXPECT_FALSE(shown("panel" + std::to_string(i) + "_lock")) << i;
    EXPECT_TRUE(comp<menus::Items_>("record" + std::to_string(i))->Item_Status) << i;
  }
  script()->unlockAllLevels();
  // Both counters go to 10, although the screen is open in mode 0.
  EXPECT_EQ(Prefs::getInt("unlocking_p_pref"), 10);
  EXPECT_EQ(Prefs::getInt("unlocking_c_pref"), 10);
  script()->buyCash(1000);
  EXPECT_EQ(text("store_cash"), "1000");
}

TEST_F(TrainScreen, WithoutAVideoSourceThereIsNoFreeCoinsButton) {
  openIn(0, 100.0f);
  EXPECT_FALSE(shown("freecoins"));
  EXPECT_FALSE(click("freecoins"));
}

// The shop's video path, for a platform with a rewarded-video source (its button shown).
TEST_F(TrainScreen, TheFreeCoinsVideoEndsOnTheNoVideoPageWithoutAReward) {
  openIn(0, 100.0f);
  // The screen keeps this button hidden when there is no video source, so it is switched on by
  // hand to reach the dialogs behind it.
  obj("freecoins")->setActive(true);
  ASSERT_TRUE(click("freecoins"));
  EXPECT_TRUE(shown("watchvideo"));
  log.clear();
  ASSERT_TRUE(click("watchvideo_watch"));
  EXPECT_TRUE(shown("novideo"));
  EXPECT_FALSE(shown("watchvideo"));
  EXPECT_FALSE(shown("unlockdialog"));
  EXPECT_TRUE(log.contains("no video"));
  EXPECT_TRUE(log.contains("vall-----False"));
  EXPECT_FLOAT_EQ(Prefs::getFloat("TotalCoins"), 100.0f);
  ASSERT_TRUE(click("novideo_ok"));
  EXPECT_FALSE(shown("novideo"));
}

TEST_F(TrainScreen, AWatchedVideoPays250AndShowsThemAMomentLater) {
  openIn(0, 100.0f);
  obj("freecoins")->setActive(true);
  ASSERT_TRUE(click("freecoins"));
  log.clear();
  // Stands for the answer of a video source that played to the end. The 250 coins are in the store
  // and on the label at once, 100 + 250 = 350, and only the "250+" text comes later.
  shop()->Rewarding_Player(true);
  EXPECT_FLOAT_EQ(Prefs::getFloat("TotalCoins"), 350.0f);
  EXPECT_EQ(text("store_cash"), "350");
  EXPECT_FALSE(shown("watchvideo"));
  EXPECT_TRUE(log.contains("vallTrue"));
  // The text is still hidden after 0.25 s and visible after 0.35 s, so its delay has to lie
  // between the two.
  seconds(0.25);
  EXPECT_FALSE(shown("donor"));
  seconds(0.1);
  EXPECT_TRUE(shown("donor"));
  EXPECT_EQ(text("donor"), "250+");
  EXPECT_TRUE(log.contains("amount------250"));
}

TEST_F(TrainScreen, TheAutomaticPurchaseBuysItsTrainOnceTheBalanceCoversIt) {
  struct Visit {
    float balance;
    bool buys;
  };
  // Below the price; enough; the next visit with the train bought.
  for (const Visit v : {Visit{1499, false}, Visit{1600, true}, Visit{9000, false}}) {
    SCOPED_TRACE("balance " + std::to_string(v.balance));
    Prefs::setInt("mode", 0);
    Prefs::setInt("First__Time_Cash", 1);
    Prefs::setFloat("TotalCoins", v.balance);
    std::string err;
    // Loaded without open(), which would step two frames first. This way the purchase object is
    // switched on before the first frame of the scene and starts with it.
    ASSERT_TRUE(e->scenes().loadSceneNow("TrainSelection", err)) << err;
    obj("autounlock")->setActive(true);
    // Longer than the 0.2 s that the automatic purchase waits before it looks at the balance.
    seconds(0.3);
    EXPECT_FLOAT_EQ(Prefs::getFloat("TotalCoins"), v.buys ? v.balance - 1500 : v.balance);
    EXPECT_EQ(shown("autounlock_dialog"), v.buys);
    EXPECT_EQ(shown("showroom"), !v.buys);
    // Follows the balance and not v.buys, because the flag is still stored on the third visit,
    // which buys nothing.
    EXPECT_EQ(Prefs::getInt("Subway Train1_Item_Cash"), v.balance >= 1500 ? 1 : 0);
    if (v.buys) {
      EXPECT_EQ(text("store_cash"), "100");
      ASSERT_TRUE(click("autounlock_ok"));
      EXPECT_TRUE(shown("showroom"));
    }
  }
}

// Shop records on a small scene: one record and the dialog component.
class ShopRecord : public ::testing::Test {
 protected:
  engine::Engine e;
  // Filled in while the scene is built. The objects belong to that scene, so both pointers are
  // good only until the next load.
  menus::Items_* item = nullptr;
  engine::GameObject* lock = nullptr;

  void build(int kind, bool status) {
    // kind and status are copied into the function because it stays registered after build() has
    // returned. Everything else it uses belongs to the fixture.
    e.scenes().registerScene("Shop", [&, kind, status](engine::Scene& s) {
      auto* cash = s.createObject("Shop")->addComponent<menus::CurrentCash>();
      engine::GameObject* rec = s.createObject("Subway Train5");
      item = rec->addComponent<menus::Items_>();
      item->Items_Value = kind;
      item->Item_Status = status;
      item->Current_Cash_Instance = cash;
      lock = s.createObject("Lock");
      item->LockingChild_Images = {nullptr, lock};  // an empty entry is skipped
    });
    std::string err;
    ASSERT_TRUE(e.scenes().loadSceneNow("Shop", err)) << err;
    // The record reads the store on its first frame, so its lock and status mean nothing before
    // this step.
    e.frame(1.0 / 60);
  }
};

TEST_F(ShopRecord, EachKindReadsItsLockStateOnItsFirstFrame) {
  struct Case {
    const char* what;
    int kind;
    const char* key;  // stored as 1 first, or nullptr
    bool sceneStatus, locked, status;
  };
  // For a coin train the stored flag overrules the status set in the scene. For a video train the
  // flag only opens the lock, and the status stays as the scene had it.
  const Case cases[] = {
      {"a free train is always open", menus::Items_::simple, nullptr, false, false, true},
      {"a coin train not bought", menus::Items_::coins, nullptr, true, true, false},
      {"a coin train bought", menus::Items_::coins, "Subway Train5_Item_Cash", false, false, true},
      {"a video train not watched", menus::Items_::rewarded, nullptr, false, true, false},
      {"a video train watched keeps the scene's status", menus::Items_::rewarded, "Subway Train5_Item_video", false,
       false, false},
      {"... either way", menus::Items_::rewarded, "Subway Train5_Item_video", true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Prefs::deleteAll();
    // Stored before the scene is built, since the record looks at the store only when it starts.
    if (c.key) Prefs::setInt(c.key, 1);
    build(c.kind, c.sceneStatus);
    EXPECT_EQ(lock->activeSelf(), c.locked);
    EXPECT_EQ(item->Item_Status, c.status);
    EXPECT_EQ(item->self(), item);
  }
}

TEST_F(ShopRecord, TheAutomaticPurchaseTrustsTheStoreOverAnUnreadRecord) {
  Prefs::setInt("Subway Train5_Item_Cash", 1);
  // Far above the price of 1500, so only the stored flag can hold the purchase back, not a lack of
  // coins.
  Prefs::setFloat("TotalCoins", 5000.0f);
  e.scenes().registerScene("Auto", [&](engine::Scene& s) {
    engine::GameObject* panel = s.createObject("Panel");
    panel->setActive(false);  // never shown this visit: the record has not read its state
    item = s.createObject("Subway Train5", panel)->addComponent<menus::Items_>();
    item->Items_Value = menus::Items_::coins;
    item->cost_ = 1500.0f;
    auto* au = s.createObject("Auto")->addComponent<menus::Auto_Unlock>();
    au->item_ = item;
    au->AllItems = s.createObject("All");
  });
  std::string err;
  ASSERT_TRUE(e.scenes().loadSceneNow("Auto", err)) << err;
  for (int i = 0; i < 30; ++i) e.frame(1.0 / 60);
  EXPECT_FLOAT_EQ(Prefs::getFloat("TotalCoins"), 5000.0f) << "bought once, never paid twice";
  // A purchase would hide this object behind its dialog, so finding it active shows that none took
  // place.
  EXPECT_TRUE(e.scenes().findByPath("/All")->activeSelf());
}

// The automatic purchase buys as soon as the balance covers the price: an exact balance is
// enough, one coin short is not. A second visit (the train now bought) does nothing.
TEST(AutomaticPurchase, BuysOnceTheBalanceCoversThePrice) {
  struct Case {
    const char* what;
    float balance;
    bool bought;
    float after;
  };
  const Case cases[] = {
      {"one coin short", 1499.0f, false, 1499.0f},
      {"the exact price", 1500.0f, true, 0.0f},
      {"more than the price", 2000.0f, true, 500.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new engine for each case brings an empty store. With a shared one the third case would
    // find the train bought by the second.
    engine::Engine e;
    Prefs::setFloat("TotalCoins", c.balance);
    menus::Items_* item = nullptr;
    engine::GameObject* dialog = nullptr;
    // The function runs again on each load and sets item and dialog anew, so the checks of the
    // second visit look at that visit's objects.
    e.scenes().registerScene("Auto", [&](engine::Scene& s) {
      item = s.createObject("Subway Train5")->addComponent<menus::Items_>();
      item->Items_Value = menus::Items_::coins;
      item->cost_ = 1500.0f;
      auto* au = s.createObject("Auto")->addComponent<menus::Auto_Unlock>();
      au->item_ = item;
      au->AllItems = s.createObject("All");
      dialog = s.createObject("Bought");
      dialog->setActive(false);
      au->Auto_Unlock_dialogue = dialog;
    });
    for (int visit = 0; visit < 2; ++visit) {
      SCOPED_TRACE(visit == 0 ? "first visit" : "second visit");
      std::string err;
      ASSERT_TRUE(e.scenes().loadSceneNow("Auto", err)) << err;
      for (int i = 0; i < 30; ++i) e.frame(1.0 / 60);  // past the 0.2 s wait
      EXPECT_FLOAT_EQ(Prefs::getFloat("TotalCoins"), c.after);
      EXPECT_EQ(Prefs::getInt("Subway Train5_Item_Cash", 0), c.bought ? 1 : 0);
      EXPECT_EQ(item->Item_Status, c.bought);
      EXPECT_EQ(dialog->activeSelf(), c.bought && visit == 0) << "the bought dialog shows on the buying visit only";
    }
  }
}

TEST(TrainWithoutView, LeavesTheCameraOnThePreviousViewPoint) {
  engine::Engine e;
  menus::CarSelectionScript* cs = nullptr;
  e.scenes().registerScene("Show", [&](engine::Scene& s) {
    cs = s.createObject("Script")->addComponent<menus::CarSelectionScript>();
    auto* cam = s.createObject("Camera")->addComponent<menus::SmoothFollow>();
    cs->smooth_follow = cam;
    // All twelve trains are made, as on the shipped screen, because the script takes its mode's
    // part from the full lists. Train 1 is the only one without a view point.
    for (int i = 0; i < 12; ++i) {
      engine::GameObject* t = s.createObject("Train" + std::to_string(i));
      t->setActive(false);
      if (i != 1) s.createObject("View", t)->setTag("view");
      engine::GameObject* panel = s.createObject("Panel" + std::to_string(i));
      panel->setActive(false);
      cs->Item_Buttons.push_back(s.createObject("Subway Train" + std::to_string(i), panel)->addComponent<menus::Items_>());
      cs->All_Items.push_back(t);
    }
  });
  engine::Prefs::setInt("mode", 0);
  std::string err;
  ASSERT_TRUE(e.scenes().loadSceneNow("Show", err)) << err;
  e.frame(1.0 / 60);
  // Sets the known starting point by hand. In mode 0 the script's part begins at train 0, so the
  // indices here match the numbers given in the loop.
  cs->Temp_view = cs->All_Items[0]->child(0);
  // Train 1 has nothing to look at, so both the stored view and the camera's target have to stay
  // with train 0. The next step reaches train 2, which has a view again, and the camera follows.
  cs->SelectNext();
  EXPECT_EQ(cs->Temp_view, cs->All_Items[0]->child(0));
  EXPECT_EQ(cs->smooth_follow->target, cs->All_Items[0]->child(0));
  cs->SelectNext();
  EXPECT_EQ(cs->smooth_follow->target, cs->All_Items[2]->child(0));
}

}  // namespace

// The shop on a file store whose disk fills up just before the purchase is saved.
class FullDiskShop : public TrainScreen {
 protected:
  testsupport::FullDisk disk;
  // The process id keeps test runs at the same time out of each other's folder.
  std::string folder = testing::TempDir() + "/nextstop-fulldisk-" + std::to_string(::getpid());
  std::string path = folder + "/prefs.db";
  void SetUp() override {
    // The base creates the scenes on the engine first. After that the engine's own store is
    // replaced by one on a file in an emptied folder, so the tests start without any keys.
    TrainScreen::SetUp();
    std::filesystem::remove_all(folder);
    std::string err;
    auto store = engine::PrefsStore::open(path, err);
    ASSERT_NE(store, nullptr) << err;
    e->setPrefs(std::move(store));
  }
  void TearDown() override {
    // The engine goes first, because it owns the store and the store has its file in the folder
    // removed next.
    e.reset();
    std::filesystem::remove_all(folder);
  }
  // What the file holds, read by a second opening after this one closed.
  std::map<std::string, engine::PrefsStore::Value> onDisk() {
    // Closes the engine together with its store before the file is read. The fixture's helpers all
    // need the engine, so this has to be the last use of it in a test.
    e.reset();
    std::string err;
    auto again = engine::PrefsStore::open(path, err);
    EXPECT_NE(again, nullptr) << err;
    return again ? again->entries() : std::map<std::string, engine::PrefsStore::Value>{};
  }
};

TEST_F(FullDiskShop, AFailedPurchaseSaysSoAndTheScreenTheMemoryAndTheFileAllKeepTheCoins) {
  openIn(0, 2500.0f);
  // Puts the 2500 coins on the disk while there is room, so the file has a known state from before
  // the purchase.
  ASSERT_TRUE(Prefs::save());
  browseTo(2);
  ASSERT_TRUE(click("playtrain"));
  // Filled only now, so opening the screen and the offer still had room and the purchase is the
  // first save to fail.
  disk.fill();
  ASSERT_TRUE(click("offer_buy"));
  EXPECT_GT(disk.failedWrites(), 0);
  EXPECT_TRUE(log.contains("notice: Could not save: disk full"));
  EXPECT_EQ(engine::Notice::current(), "Could not save: disk full");
  EXPECT_FALSE(shown("page_success"));
  EXPECT_TRUE(shown("page_offer")) << "the offer stays, to try again";
  EXPECT_TRUE(shown("panel2_lock"));
  EXPECT_EQ(text("store_cash"), "2500");
  EXPECT_FLOAT_EQ(Prefs::getFloat("TotalCoins"), 2500.0f);
  // The keys have to be gone and not just 0, so the failed purchase is taken back completely in
  // memory.
  EXPECT_FALSE(Prefs::hasKey("Subway Train2_Item_Cash"));
  EXPECT_FALSE(Prefs::hasKey("Subway Train2_Item_Status"));

  // With room again the same button buys it, in one save.
  disk.free();
  ASSERT_TRUE(click("offer_buy"));
  EXPECT_TRUE(shown("page_success"));
  EXPECT_EQ(text("store_cash"), "500");
  const auto file = onDisk();
  // The file now holds the price taken off, 2500 - 2000 = 500, together with both keys of the
  // train. A missing key or a value of another type throws here and fails the test.
  EXPECT_EQ(std::get<float>(file.at("TotalCoins")), 500.0f);
  EXPECT_EQ(std::get<int>(file.at("Subway Train2_Item_Cash")), 1);
  EXPECT_EQ(std::get<int>(file.at("Subway Train2_Item_Status")), 1);
}

TEST_F(FullDiskShop, AFailedPurchaseLeavesTheFileAsBefore) {
  openIn(0, 2500.0f);
  ASSERT_TRUE(Prefs::save());
  browseTo(2);
  ASSERT_TRUE(click("playtrain"));
  disk.fill();
  ASSERT_TRUE(click("offer_buy"));
  // Room is made before the store closes, so a purchase still waiting to be written would no
  // longer be held back by the full disk and would show up in the file.
  disk.free();
  const auto file = onDisk();
  EXPECT_EQ(std::get<float>(file.at("TotalCoins")), 2500.0f);
  EXPECT_EQ(file.count("Subway Train2_Item_Cash"), 0u);
}

TEST_F(FullDiskShop, AFailedAutomaticPurchaseLeavesTheTrainLockedAndTheCoinsKept) {
  Prefs::setInt("mode", 0);
  Prefs::setInt("First__Time_Cash", 1);
  // Enough for the price of 1500, so the purchase is really tried and only the save stops it.
  Prefs::setFloat("TotalCoins", 1600.0f);
  ASSERT_TRUE(Prefs::save());
  std::string err;
  ASSERT_TRUE(e->scenes().loadSceneNow("TrainSelection", err)) << err;
  disk.fill();
  obj("autounlock")->setActive(true);
  seconds(0.3);
  EXPECT_TRUE(log.contains("notice: Could not save: disk full"));
  EXPECT_FALSE(shown("autounlock_dialog"));
  // The showroom is hidden by a successful purchase only, so after the failed one the player still
  // has the normal screen.
  EXPECT_TRUE(shown("showroom"));
  EXPECT_FLOAT_EQ(Prefs::getFloat("TotalCoins"), 1600.0f);
  EXPECT_FALSE(Prefs::hasKey("Subway Train1_Item_Cash"));
  disk.free();
  const auto file = onDisk();
  EXPECT_EQ(std::get<float>(file.at("TotalCoins")), 1600.0f);
  EXPECT_EQ(file.count("Subway Train1_Item_Cash"), 0u);
}

TEST_F(TrainScreen, ItOpensOnTheTrainLastPlayedInThatMode) {
  openIn(0, 100.0f);
  script()->unlockAllTrains();
  browseTo(2);
  // Called directly and without stepping a frame, so the level screen has not loaded yet when the
  // train screen is opened again below.
  script()->PlayBtn();
  EXPECT_EQ(Prefs::getInt("SelectedCArs"), 2);
  struct Visit {
    int mode;
    int index;  // within the mode's trains
    bool back, forward;
  };
  // Mode 0 comes back on train 2 with trains on both sides. Nothing was played in mode 1, so it
  // opens on its first train, which is panel 7, with no way back.
  for (const Visit& v : {Visit{0, 2, true, true}, Visit{1, 0, false, true}}) {
    openIn(v.mode, 100.0f);
    EXPECT_EQ(script()->currentIndex(), v.index) << "mode " << v.mode;
    EXPECT_TRUE(shown("panel" + std::to_string(v.index + (v.mode == 1 ? 7 : 0)))) << "mode " << v.mode;
    EXPECT_EQ(shown("prev"), v.back) << "mode " << v.mode;
    EXPECT_EQ(shown("next"), v.forward) << "mode " << v.mode;
  }
}

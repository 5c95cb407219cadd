// Which advert card the desktop build may show: a train only while it is not bought, the
// current mode's trains before the other mode's, the store card only for a real store page.
#include "app/AdvertOffers.h"

#include <gtest/gtest.h>

#include "engine/prefs/Prefs.h"
#include "engine/runtime/Engine.h"
#include "menus/ShopRecords.h"

namespace {

using engine::Prefs;

TEST(AdvertOffers, ATrainIsOfferedWhileNotBoughtTheCurrentModesFirst) {
  engine::Engine e;  // the store
  struct Case {
    const char* what;
    int train, mode;
    bool bought;
    std::optional<int> rank;
  };
  const Case cases[] = {
      {"a locked train of the mode played", 3, 0, false, 0},
      {"a locked train of the other mode", 9, 0, false, 1},
      {"mode 1's own", 9, 1, false, 0},
      {"the first train of mode 1 from mode 0", 7, 0, false, 1},
      {"a bought train", 3, 0, true, std::nullopt},
      {"a bought train of the other mode", 9, 0, true, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Prefs::deleteAll();
    Prefs::setInt("mode", c.mode);
    if (c.bought) Prefs::setInt(menus::shop::trainRecordName(c.train) + "_Item_Cash", 1);
    ads::Card card;
    card.title = "A train";
    card.train = c.train;
    EXPECT_EQ(app::advertRank(card), c.rank);
  }
}

TEST(AdvertOffers, TheStoreCardNeedsARealStorePageAndOtherCardsComeLast) {
  ads::Card store;
  store.url = "https://example.invalid/store";
  EXPECT_EQ(app::advertRank(store), std::nullopt) << "a placeholder page is no page";
  store.url = "https://shop.example.com/nextstop";
  EXPECT_EQ(app::advertRank(store), 2);
  ads::Card plain;
  EXPECT_EQ(app::advertRank(plain), 2);
  ads::Card broken;
  broken.train = 12;
  EXPECT_EQ(app::advertRank(broken), std::nullopt);
}

}  // namespace

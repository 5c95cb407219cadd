// The shipped advert cards say only what is true: a card that offers a train names a train
// bought with coins, under the train's own name, and says on which line (mode) it is
// unlocked; its colours are the train's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "MenusContent.h"

namespace {

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

TEST(AdvertCards, EveryTrainCardOffersACoinTrainUnderItsNameAndLine) {
  const levelgen::MenusContent c = levelgen::loadMenusContent(std::string(NEXTSTOP_SOURCE_DIR) + "/content");
  std::ifstream in(std::string(NEXTSTOP_SOURCE_DIR) + "/assets/ads/cards.json");
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false, true);
  ASSERT_TRUE(doc.is_object() && doc.contains("cards"));
  int trainCards = 0;
  for (const auto& card : doc["cards"]) {
    if (!card.contains("train")) continue;
    ++trainCards;
    const int t = card["train"].get<int>();
    SCOPED_TRACE(card["title"].get<std::string>());
    ASSERT_TRUE(t >= 0 && t < 12);
    const auto& train = c.trains.trains[static_cast<std::size_t>(t)];
    EXPECT_EQ(card["title"].get<std::string>(), train.name);
    EXPECT_EQ(c.shop.trains[static_cast<std::size_t>(t)].kind, levelgen::ShopTrain::Coins)
        << "a free train needs no advert";
    const std::string line = c.screens.modes[t < 7 ? 0 : 1].name;
    EXPECT_NE(lower(card["text"].get<std::string>()).find(lower(line)), std::string::npos)
        << "the text says it is unlocked on the " << line;
    EXPECT_NE(card["text"].get<std::string>().find(std::to_string(train.topSpeed)), std::string::npos)
        << "its top speed is the train's";
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(card["body"][static_cast<std::size_t>(k)].get<double>(), train.body[static_cast<std::size_t>(k)], 0.01)
          << "drawn in the train's own colour";
  }
  EXPECT_GT(trainCards, 0);
}

}  // namespace

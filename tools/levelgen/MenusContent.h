#pragma once
// What a designer writes in content/menus/ (see content/README.md), parsed and checked; the
// loaders throw ContentError naming the file and the entry at fault.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "Content.h"

namespace levelgen {

struct ShopTrain {
  enum Kind { Free = 0, Coins = 1, Video = 2 };  // the shop record's kinds, in its order
  Kind kind = Free;
  double price = 0.0;  // [coins]
};

struct ShopSpec {
  double startingBalance = 0.0;
  std::vector<ShopTrain> trains;  // twelve, in train-index order
  double freeCoinsVideo = 0.0;
  int autoUnlockTrain = 1;
  bool autoUnlockActive = false;
};

struct ModeText {
  std::string name, about, trains;
};

struct Backdrop {
  int train = 0;
  V3 camera{}, look{};
};

struct ScreensSpec {
  std::string title, tagline;
  std::array<ModeText, 2> modes;
  std::map<std::string, Backdrop> backdrops;  // by scene name
};

struct MenusContent {
  ShopSpec shop;
  ScreensSpec screens;
  TrainsSpec trains;  // from content/gameplay/trains.json: the same models as in "GamePlay"
  progress::data::LevelTable levels;  // from content/gameplay/layouts.json: the level cards
};

// `root` holds menus/ and gameplay/.
MenusContent loadMenusContent(const std::string& root);

}  // namespace levelgen

/*
 * Turns the two menu files and the gameplay content into one checked MenusContent. The shop and
 * screens readers load their own JSON, test a value before later code relies on it, and stop at
 * the first fault through ContentFile's fail. The combined loader then takes the trains and levels
 * from the gameplay loader, so menus and game share one source for both.
 */
#include "MenusContent.h"

#include "ContentFile.h"

namespace levelgen {
namespace {

using J = nlohmann::json;

ShopSpec readShop(const std::string& dir) {
  const ContentFile r{"shop.json"};
  const J j = r.load(dir);
  ShopSpec s;
  r.only(j, "", {"startingBalance", "trains", "freeCoinsVideo", "autoUnlock"});
  s.startingBalance = r.number(j, "startingBalance", "");
  if (s.startingBalance < 0) r.fail("startingBalance", "must not be negative");
  const J& list = r.need(j, "trains", "");
  // The size is settled before anything else because the fixed indexes 0 and 7 and the autoUnlock
  // index below go into this list without another bounds check.
  if (!list.is_array() || list.size() != 12) r.fail("trains", "there must be exactly twelve trains");
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string where = at("trains", i);
    r.only(list[i], where, {"kind", "price"});
    const std::string kind = r.text(list[i], "kind", where);
    ShopTrain t;
    if (kind == "free") t.kind = ShopTrain::Free;
    else if (kind == "coins") t.kind = ShopTrain::Coins;
    else if (kind == "video") t.kind = ShopTrain::Video;
    else r.fail(where + ".kind", "is \"" + kind + "\", not \"free\", \"coins\" or \"video\"");
    // The price is read for coin trains alone. On a free or video train a "price" key is accepted
    // but ignored, and the stored price stays 0.
    if (t.kind == ShopTrain::Coins) {
      t.price = r.number(list[i], "price", where);
      if (t.price <= 0) r.fail(where + ".price", "a coin train needs a positive price");
    }
    s.trains.push_back(t);
  }
  // A new player must be able to play each mode at once.
  for (int first : {0, 7})
    if (s.trains[static_cast<std::size_t>(first)].kind != ShopTrain::Free)
      r.fail(at("trains", static_cast<std::size_t>(first)), "the first train of each mode must be free");
  s.freeCoinsVideo = r.number(j, "freeCoinsVideo", "");
  if (s.freeCoinsVideo <= 0) r.fail("freeCoinsVideo", "must be positive");
  const J& au = r.need(j, "autoUnlock", "");
  r.only(au, "autoUnlock", {"train", "active"});
  const double train = r.number(au, "train", "autoUnlock");
  // The range tests run first, so the cast sees only values from 0 to 11. The cast then finds
  // fractions: 3.5 becomes 3, which differs, and is refused.
  if (train < 0 || train > 11 || train != static_cast<int>(train)) r.fail("autoUnlock.train", "is not a train index 0 to 11");
  s.autoUnlockTrain = static_cast<int>(train);
  if (s.trains[static_cast<std::size_t>(s.autoUnlockTrain)].kind != ShopTrain::Coins)
    r.fail("autoUnlock.train", "must be a coin train");
  const J& active = r.need(au, "active", "autoUnlock");
  // Testing the type first gives a fault that names the entry; get<bool> on another type would
  // throw the JSON library's own error instead.
  if (!active.is_boolean()) r.fail("autoUnlock.active", "not true or false");
  s.autoUnlockActive = active.get<bool>();
  return s;
}

ScreensSpec readScreens(const std::string& dir) {
  const ContentFile r{"screens.json"};
  const J j = r.load(dir);
  ScreensSpec s;
  r.only(j, "", {"title", "tagline", "modes", "backdrops"});
  s.title = r.text(j, "title", "");
  s.tagline = r.text(j, "tagline", "");
  const J& modes = r.need(j, "modes", "");
  if (!modes.is_array() || modes.size() != 2) r.fail("modes", "there must be exactly two modes");
  for (std::size_t i = 0; i < 2; ++i) {
    const std::string where = at("modes", i);
    r.only(modes[i], where, {"name", "about", "trains"});
    s.modes[i] = {r.text(modes[i], "name", where), r.text(modes[i], "about", where), r.text(modes[i], "trains", where)};
  }
  const J& shots = r.need(j, "backdrops", "");
  r.only(shots, "backdrops", {"Home", "ModeSelection", "LevelSelection", "LevelEnd"});
  // The key list above limits what may appear, while this loop demands that all four are there.
  // "TrainSelection" takes no backdrop from this file.
  for (const char* scene : {"Home", "ModeSelection", "LevelSelection", "LevelEnd"}) {
    const std::string where = std::string("backdrops.") + scene;
    const J& b = r.need(shots, scene, "backdrops");
    r.only(b, where, {"train", "camera", "look"});
    Backdrop d;
    const double train = r.number(b, "train", where);
    if (train < 0 || train > 11 || train != static_cast<int>(train)) r.fail(where + ".train", "is not a train index 0 to 11");
    d.train = static_cast<int>(train);
    d.camera = r.vec<3>(b, "camera", where);
    d.look = r.vec<3>(b, "look", where);
    // Equal points give a zero-length view direction, from which no camera angle can be worked
    // out.
    if (d.camera == d.look) r.fail(where, "the camera looks at its own position");
    s.backdrops[scene] = d;
  }
  return s;
}

}  // namespace

// The menu files are read first, so a fault in them surfaces before the gameplay content is
// loaded. Of that content, only trains and levels are kept.
MenusContent loadMenusContent(const std::string& root) {
  MenusContent c;
  c.shop = readShop(root + "/menus");
  c.screens = readScreens(root + "/menus");
  const Content gameplay = loadContent(root + "/gameplay");
  c.trains = gameplay.trains;
  c.levels = gameplay.levels;
  return c;
}

}  // namespace levelgen

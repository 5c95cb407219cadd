// "TrainSelection": the showroom with the twelve trains on parallel tracks, a panel under the
// shown one, the shop's dialogs and the browse / play / back buttons.
#include <cmath>

#include "Menus.h"
#include "Showroom.h"
#include "Trains.h"

namespace levelgen::menu {

using namespace ui;

namespace {

// Ids of the two objects the buttons call: the first carries CarSelectionScript, PanelSwitch and
// the back key, the second CurrentCash. buildTrainSelection creates both under these ids.
const std::string kScript = "carselection";
const std::string kShop = "shop";

// The two modes' trains share the tracks: train k of a mode stands on track k, and only the
// mode's own trains are switched on, so the camera's first view point suits both.
int slotOf(int train) { return train < 7 ? train : train - 7; }

// Where the camera stands for a train, from the train's root (lead car centre).
const glm::dvec3 kViewOffset{5.0, 3.2, 16.5};
// The point the camera looks at, in the same frame as kViewOffset. It is used only for the
// camera's starting rotation.
const V3 kViewLook{0.2, 1.6, -4.0};

// Prints 500.0 as "500"; a price with a fraction keeps six decimals, so 2.5 becomes "2.500000".
std::string coinText(double v) {
  const double whole = std::round(v);
  return std::abs(v - whole) < 1e-9 ? std::to_string(static_cast<long long>(whole)) : std::to_string(v);
}

// Panel i: the train's name and figures, its shop record (object "Subway Train" + i) and the
// lock overlay over the status strip.
Obj trainPanel(const MenusContent& c, int i) {
  // The train and shop lists are read with the same index, so both must hold the trains in the
  // same order.
  const TrainSpec& t = c.trains.trains[static_cast<std::size_t>(i)];
  const ShopTrain& s = c.shop.trains[static_cast<std::size_t>(i)];
  const std::string id = "panel" + std::to_string(i);
  Obj p = panel(id, "Panel" + std::to_string(i), corner({0.5, 0}, {0, 24}, {600, 176}));
  p.active(false);
  p.child(label(id + "_name", "Name", corner({0.5, 1}, {0, -14}, {560, 50}), t.name, 36));
  p.child(label(id + "_facts", "Facts", corner({0.5, 1}, {0, -62}, {560, 34}),
                "TOP SPEED " + std::to_string(t.topSpeed) + " km/h   -   " + std::to_string(t.cars.size()) + " CARS",
                22, 4, kDim));
  // The green strip is built for every train. A locked one has the lock laid over the same
  // rectangle, so hiding the lock is enough to reveal the status.
  p.child(panel(id + "_ready", "Ready", corner({0.5, 0}, {0, 14}, {300, 54}), {0.20, 0.55, 0.26, 0.95}));
  p.child(label(id + "_ready_text", "ReadyText", corner({0.5, 0}, {0, 14}, {300, 54}),
                s.kind == ShopTrain::Free ? "FREE - READY" : "OWNED - READY", 26));
  // Stays empty for a free train, whose record then has no lock images.
  std::vector<std::string> locks;
  if (s.kind != ShopTrain::Free) {
    // Fully opaque, unlike the strip below it, so the "OWNED - READY" text does not show through.
    Obj lock = panel(id + "_lock", "Lock", corner({0.5, 0}, {0, 14}, {300, 54}), {0.14, 0.15, 0.19, 1.0});
    lock.child(padlock(id + "_padlock", {{0, 0.5}, {0, 0.5}, {0, 0.5}, {12, 0}, {40, 40}}));
    lock.child(widget(id + "_coin", "Coin", {{0, 0.5}, {0, 0.5}, {0, 0.5}, {64, 0}, {32, 32}}).add(image(kGold, "round")));
    // Stretched over the strip but 110 narrower and shifted 50 right: of 300 units it covers 105
    // to 295, clear of the coin, which ends at 96.
    lock.child(label(id + "_price", "Price", {{0, 0}, {1, 1}, {0.5, 0.5}, {50, 0}, {-110, 0}},
                     s.kind == ShopTrain::Coins ? coinText(s.price) : "WATCH VIDEO", 28, 3, kGold));
    // The id has to be taken before the lock is moved into the panel on the next step.
    locks.push_back(lock.id());
    p.child(std::move(lock));
  }
  Json item = component("Items_");
  // The enum's number goes into the scene, so reordering ShopTrain's kinds changes what the
  // records say.
  item["Items_Value"] = static_cast<int>(s.kind);
  item["cost_"] = s.price;
  item["Current_Cash_Instance"] = ref(kShop, "CurrentCash");
  item["LockingChild_Images"] = refs(locks);
  item["Item_Status"] = false;
  item["Is_Get_Free_Coins_By_video"] = false;
  item["Free_Coins_Amount"] = 0.0;
  p.child(Obj("record" + std::to_string(i), "Subway Train" + std::to_string(i)).add(std::move(item)));
  p.add(component("Shake"));  // PLAY on a locked train shakes its panel
  return p;
}

// A page fills its parent, so the pages of one dialog lie on top of each other and no more than
// one should be active.
Obj page(const std::string& id, const std::string& name, bool active) {
  Obj p = widget(id, name, stretch());
  p.active(active);
  return p;
}

// The unlock dialog: a frame whose pages are the offer, success and not-enough.
Obj unlockDialog() {
  // The offer is the page that starts active; CurrentCash holds references to all three and to the
  // dialog itself.
  Obj d = dimmer("unlockdialog", "UnlockDialogue");
  Obj box = panel("unlockdialog_box", "Box", centred({0, 40}, {620, 340}));
  Obj offer = page("page_offer", "Unlocked_", true);
  offer.add(soundOnShow("clip_locked"));  // a locked train was pressed
  offer.child(label("offer_heading", "Heading", corner({0.5, 1}, {0, -26}, {580, 56}), "UNLOCK THIS TRAIN?", 36));
  offer.child(widget("offer_coin", "Coin", centred({-70, 30}, {52, 52})).add(image(kGold, "round")));
  // CurrentCash gets this label as Coin_Text_Dialogue. The text starts at -34 from the middle, 10
  // units right of the coin's edge at -44.
  offer.child(label("offer_price", "Price", {{0.5, 0.5}, {0.5, 0.5}, {0, 0.5}, {-34, 30}, {260, 60}}, "0", 48, 3, kGold));
  offer.child(button("offer_buy", "BuyButton", corner({0.5, 0}, {-140, 30}, {240, 72}), "BUY",
                     {call(kShop, "CurrentCash", "Unlock_Button")}, kGo));
  // The focus starts on CANCEL, not on BUY, so confirming straight away does not ask for a
  // purchase.
  offer.child(focusedFirst(button("offer_cancel", "CancelButton", corner({0.5, 0}, {140, 30}, {240, 72}), "CANCEL",
                                  {call(kShop, "CurrentCash", "Cancel")})));
  box.child(std::move(offer));
  Obj success = page("page_success", "Success_", false);
  success.add(soundOnShow("clip_purchase"));
  success.child(label("success_heading", "Heading", corner({0.5, 1}, {0, -40}, {580, 60}), "TRAIN UNLOCKED!", 40, 4, kGo));
  success.child(label("success_body", "Body", centred({0, 20}, {560, 60}), "It is yours to drive. Press PLAY.", 26));
  // OK makes the same Cancel call as the offer's button, as does the OK on the not-enough page.
  success.child(focusedFirst(button("success_ok", "OkButton", corner({0.5, 0}, {0, 30}, {240, 72}), "OK",
                                    {call(kShop, "CurrentCash", "Cancel")}, kGo)));
  box.child(std::move(success));
  Obj broke = page("page_notenough", "NotEnoughCash_", false);
  broke.add(soundOnShow("clip_locked"));
  broke.child(label("notenough_heading", "Heading", corner({0.5, 1}, {0, -40}, {580, 60}), "NOT ENOUGH COINS", 40, 4, kDanger));
  // The 500 is part of the text and not read from the shop's data, so it must be edited by hand if
  // the reward changes.
  broke.child(label("notenough_body", "Body", centred({0, 20}, {560, 80}),
                    "Every finished level pays 500 coins.", 26));
  broke.child(focusedFirst(button("notenough_ok", "OkButton", corner({0.5, 0}, {0, 30}, {240, 72}), "OK",
                                  {call(kShop, "CurrentCash", "Cancel")})));
  box.child(std::move(broke));
  d.child(std::move(box));
  // One closing button per page. The same ids stand in the back key's list in buildTrainSelection,
  // so a renamed button has to change in both places.
  modal(d, {"offer_cancel", "success_ok", "notenough_ok"});
  return d;
}

// The video pages stand beside the frame: the no-video page shows while the frame is closed.
Obj videoDialog() {
  Obj d = dimmer("watchvideo", "WatchVideoDialogue");
  Obj box = panel("watchvideo_box", "Box", centred({0, 40}, {620, 320}));
  box.child(label("watchvideo_heading", "Heading", corner({0.5, 1}, {0, -30}, {580, 56}), "FREE COINS", 40, 4, kGold));
  box.child(label("watchvideo_body", "Body", centred({0, 20}, {560, 80}), "Watch a short video for free coins.", 26));
  // WATCH makes two shop calls, listed in this order, and the second passes false.
  box.child(focusedFirst(button("watchvideo_watch", "WatchButton", corner({0.5, 0}, {-140, 30}, {240, 72}), "WATCH",
                   {call(kShop, "CurrentCash", "WatchRewardedVideo_Ad"),
                    call(kShop, "CurrentCash", "Rewarding_Player", false)},
                   kGo)));
  box.child(button("watchvideo_cancel", "CancelButton", corner({0.5, 0}, {140, 30}, {240, 72}), "CANCEL",
                   {call(kShop, "CurrentCash", "Cancel")}));
  d.child(std::move(box));
  // Here the closing button differs from the focused one: the focus starts on WATCH, while CANCEL
  // is the one listed.
  modal(d, {"watchvideo_cancel"});
  return d;
}

// A dialog of its own with its own dimmer, not a page of the video dialog; its OK button also goes
// through the shop's Cancel.
Obj noVideoDialog() {
  Obj d = dimmer("novideo", "NoVideoDialogue");
  Obj box = panel("novideo_box", "Box", centred({0, 40}, {620, 300}));
  box.child(label("novideo_heading", "Heading", corner({0.5, 1}, {0, -30}, {580, 56}), "NO VIDEO RIGHT NOW", 36));
  box.child(label("novideo_body", "Body", centred({0, 20}, {560, 80}), "Please try again later.", 26));
  box.child(focusedFirst(button("novideo_ok", "OkButton", corner({0.5, 0}, {0, 30}, {240, 72}), "OK",
                                {call(kShop, "CurrentCash", "Cancel")})));
  d.child(std::move(box));
  modal(d, {"novideo_ok"});
  return d;
}

Obj autoUnlockDialog(const MenusContent& c) {
  // Used as an index without a check, here for the name and later for the record's id, so it must
  // be 0 to 11.
  const int t = c.shop.autoUnlockTrain;
  Obj d = dimmer("autounlock_dialog", "AutoUnlockDialog");
  Obj box = panel("autounlock_box", "Box", centred({0, 40}, {640, 320}));
  box.child(label("autounlock_heading", "Heading", corner({0.5, 1}, {0, -30}, {600, 56}), "NEW TRAIN!", 40, 4, kGo));
  // The name is written into the scene when it is generated, so changing autoUnlockTrain means
  // generating the scene again.
  box.child(label("autounlock_body", "Body", centred({0, 20}, {580, 90}),
                  "Your coins bought the " + c.trains.trains[static_cast<std::size_t>(t)].name + ".", 26));
  // This dialog closes through PanelSwitch instead of the shop: it hides itself, then shows the
  // showroom, the object Auto_Unlock holds as AllItems. click() is listed because the call does
  // not go through the shop object, which carries its own click sound.
  box.child(focusedFirst(button("autounlock_ok", "OkButton", corner({0.5, 0}, {0, 30}, {240, 72}), "OK",
                                {click(), call(kScript, "PanelSwitch", "Hide", ref("autounlock_dialog")),
                                 call(kScript, "PanelSwitch", "Show", ref("showroom"))},
                                kGo)));
  d.child(std::move(box));
  modal(d, {"autounlock_ok"});
  return d;
}

}  // namespace

// Builds the backdrop and trains first, then the canvas, and last the script objects that tie them
// together by id. An id used in a ref() must match an object made elsewhere in this file or by the
// shared menu helpers.
Json buildTrainSelection(const MenusContent& c) {
  // Seven tracks are enough for twelve trains: trains 0 to 6 take slots 0 to 6, and 7 to 11 share
  // slots 0 to 4.
  std::vector<Obj> roots = stationBackdrop("sr_", 7, kShowroomSpacing, false);
  // The showroom: every train on its track, all switched off until the screen picks the mode's.
  Obj showroom("showroom", "Showroom");
  // trainModel returns Json and not Obj, so the models are collected here and attached to the
  // showroom's Json by hand.
  std::vector<Json> models;
  std::vector<std::string> trainIds;
  for (int i = 0; i < 12; ++i) {
    const glm::dvec3 at(slotOf(i) * kShowroomSpacing, 0, 0);
    // The numbered prefix keeps the ids of the twelve models apart, also from the backdrop's plain
    // "sr_".
    Json model = trainModel(c.trains, i, "sr" + std::to_string(i) + "_", at, false);
    Obj view("view" + std::to_string(i), "ShowroomView");
    view.tag("view").pos(kViewOffset);
    // The view point becomes a child of the train, so kViewOffset counts from that train's root:
    // view9 belongs to train 9 in slot 2. This has to happen before the model is moved into the
    // list.
    model["children"].push_back(view.json());
    trainIds.push_back(model["id"].get<std::string>());
    models.push_back(std::move(model));
  }
  Json showroomJson = showroom.json();
  showroomJson["children"] = std::move(models);

  // Train 0 stands in slot 0 at the origin, so its view offset is also a scene position. The
  // camera therefore starts exactly at view0, its first follow target, and has no way to travel
  // when the screen opens.
  const V3 firstView{kViewOffset.x, kViewOffset.y, kViewOffset.z};
  const V3 look{kViewLook[0], kViewLook[1], kViewLook[2]};
  Obj cam = mainCamera(firstView, lookAt(firstView, look));
  Json follow = component("SmoothFollow");
  follow["target"] = ref("view0");
  follow["speed"] = 10.0;
  cam.add(std::move(follow));
  roots.push_back(std::move(cam));
  roots.push_back(clips());

  Obj ui = canvas("canvas", "TrainCanvas", 0);
  ui.child(title("title", "CHOOSE YOUR TRAIN", -32, 48));
  ui.child(coinBadge("coins", "store_cash", corner({1, 1}, {-24, -24}, {240, 64})));
  // Two calls in order: the free-coins record is told first, then the video dialog is shown.
  ui.child(button("freecoins", "FreeCoinsButton", corner({1, 1}, {-24, -100}, {240, 56}), "+ FREE COINS",
                  {call("freecoins_record", "Items_", "GetFree_Coins_Video_"),
                   call(kScript, "PanelSwitch", "Show", ref("watchvideo"))},
                  {0.80, 0.58, 0.10, 1}, 22));
  {
    // This record is separate from the trains': it is not in `records`, has no lock images and
    // carries the coin amount for a video.
    Json item = component("Items_");
    item["Items_Value"] = 2;
    item["Current_Cash_Instance"] = ref(kShop, "CurrentCash");
    item["LockingChild_Images"] = Json::array();
    item["Item_Status"] = true;
    item["Is_Get_Free_Coins_By_video"] = true;
    item["Free_Coins_Amount"] = c.shop.freeCoinsVideo;
    ui.child(Obj("freecoins_record", "FreeCoins").add(std::move(item)));
  }
  // Starts empty and hidden; CurrentCash gets it as Coins_dnor_Text.
  ui.child(label("donor", "CoinsReceived", corner({1, 1}, {-60, -170}, {200, 50}), "", 34, 5, kGold).active(false));
  ui.child(button("prev", "PrevButton", corner({0, 0.5}, {24, 40}, {96, 140}), "<", {call(kScript, "CarSelectionScript", "SelectPrev")},
                  kAccent, 64));
  ui.child(button("next", "NextButton", corner({1, 0.5}, {-24, 40}, {96, 140}), ">", {call(kScript, "CarSelectionScript", "SelectNext")},
                  kAccent, 64));
  std::vector<std::string> records;
  // records[i] and trainIds[i] mean the same train. CarSelectionScript gets both lists, so neither
  // may skip or reorder an entry.
  for (int i = 0; i < 12; ++i) {
    ui.child(trainPanel(c, i));
    records.push_back("record" + std::to_string(i));
  }
  ui.child(focusedFirst(button("playtrain", "PlayButton", corner({1, 0}, {-24, 24}, {230, 96}), "PLAY",
                               {call(kScript, "CarSelectionScript", "PlayBtn")}, kGo, 40)));
  ui.child(button("back", "BackButton", corner({0, 1}, {24, -24}, {190, 68}), "< BACK",
                  {call(kScript, "CarSelectionScript", "Back_Btn")}, kAccent, 28));
  // The dialogs come after the panels and buttons because later children of a canvas are drawn
  // over earlier ones. The loading overlay is last and so covers the dialogs too.
  ui.child(unlockDialog());
  ui.child(videoDialog());
  ui.child(noVideoDialog());
  ui.child(autoUnlockDialog(c));
  ui.child(loadingOverlay("loading"));
  roots.push_back(std::move(ui));

  Json cs = component("CarSelectionScript");
  cs["All_Items"] = refs(trainIds);
  cs["Loading_image"] = ref("loading");
  cs["Item_Buttons"] = refs(records, "Items_");
  cs["UnlockDialogue"] = ref("unlockdialog");
  cs["WatchVideo_Dialogue"] = ref("watchvideo");
  cs["NoVideo_Dialogue"] = ref("novideo");
  cs["ClickSound"] = ref(kClick, "AudioClip");
  cs["Forward_Btn"] = ref("next", "Button");
  cs["Reverse_Btn"] = ref("prev", "Button");
  cs["smooth_follow"] = ref(kCamera, "SmoothFollow");
  cs["store_Cash_Text"] = ref("store_cash", "Text");
  // The same view the camera's SmoothFollow starts with; change the two together.
  cs["Temp_view"] = ref("view0");
  // The back key's list names each dialog page's closing button ahead of the screen's own BACK
  // button. A new dialog needs its closing button here as well as in its modal() call.
  roots.push_back(Obj(kScript, "CarSelection").add(std::move(cs)).add(component("PanelSwitch"))
                      .add(backKey({"offer_cancel", "success_ok", "notenough_ok", "watchvideo_cancel", "novideo_ok",
                                    "autounlock_ok", "back"})));

  Json shop = component("CurrentCash");
  shop["Cash_Text"] = ref("store_cash", "Text");
  shop["Coins_dnor_Text"] = ref("donor", "Text");
  shop["Current_Cash"] = c.shop.startingBalance;
  shop["UnlockDialogue"] = ref("unlockdialog");
  shop["Coin_Text_Dialogue"] = ref("offer_price", "Text");
  // The three pages of the unlock dialog, followed by the two video dialogs, which are whole
  // objects with their own dimmers.
  shop["Unlocked_"] = ref("page_offer");
  shop["NotEnoughCash_"] = ref("page_notenough");
  shop["Success_"] = ref("page_success");
  shop["WatchVideoDialogue"] = ref("watchvideo");
  shop["NoVideoDialogue"] = ref("novideo");
  shop["FreeCoinsButton"] = ref("freecoins");
  shop["videoSource"] = false;  // the desktop build has no rewarded video
  // Gives the shop object its own click sound, a little below full volume.
  Json shopSound = component("AudioSource");
  shopSound["clip"] = ref(kClick, "AudioClip");
  shopSound["volume"] = 0.9;
  roots.push_back(Obj(kShop, "Shop").add(std::move(shop)).add(std::move(shopSound)));

  Json au = component("Auto_Unlock");
  // The record of the train to be unlocked, the same index autoUnlockDialog uses for the name in
  // its message.
  au["item_"] = ref("record" + std::to_string(c.shop.autoUnlockTrain), "Items_");
  au["AllItems"] = ref("showroom");
  au["Auto_Unlock_dialogue"] = ref("autounlock_dialog");
  au["currency_text"] = ref("store_cash", "Text");
  // With autoUnlockActive off this object is still written but inactive; the dialog is built
  // either way, so its references stay valid.
  roots.push_back(Obj("autounlock", "AutoUnlock").active(c.shop.autoUnlockActive).add(std::move(au)));
  roots.push_back(Obj("cashmanager", "Cash").add(component("CashManager")));

  // The showroom is passed separately because it is already Json, while the other roots are Obj.
  return scene("TrainSelection", std::move(roots), {std::move(showroomJson)});
}

}  // namespace levelgen::menu

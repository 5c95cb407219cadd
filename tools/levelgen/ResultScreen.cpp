// "LevelEnd": the result panel over the station, with the captions of both outcomes, three
// stars that pop in one after another, the coin balance and the coins just paid, the three
// ways on, and the rate-us prompt.
#include "Menus.h"
#include "Showroom.h"

namespace levelgen::menu {

using namespace ui;

namespace {

const std::string kScript = "levelcomplete";
constexpr double kStarsX = -230;  // [px] the stars stand left of the explanation

Json popIn(double delay) {
  Json p = component("PopIn");
  p["delay"] = delay;
  p["duration"] = 0.3;
  p["overshoot"] = 1.25;
  return p;
}

// A star slot: a dim star, and the gold star itself (hidden) over it, a little smaller so the
// dim one rims it. The star is the slot's sibling, so the slot's reveal never hides a star the
// screen has shown.
void starSlot(Obj& dialogue, int i, std::vector<std::string>& stars) {
  const double x = kStarsX + (i - 1) * 140.0;
  const double y = i == 1 ? 18.0 : 0.0;
  const double size = i == 1 ? 136.0 : 120.0;  // the middle one stands taller
  dialogue.child(panel("starslot" + std::to_string(i), "StarSlot", centred({x, 40 + y}, {size, size}),
                       {0.22, 0.24, 0.29, 0.95}, "star"));
  Obj star = panel("star" + std::to_string(i), "Star", centred({x, 40 + y}, {size - 16, size - 16}), kGold, "star");
  star.active(false).add(popIn(0.2 + 0.35 * i)).add(soundOnShow("clip_star", 0.2 + 0.35 * i + 0.12));
  stars.push_back(star.id());
  dialogue.child(std::move(star));
}

}  // namespace

Json buildLevelEnd(const MenusContent& c) {
  std::vector<Json> trains;
  std::vector<Obj> roots = backdrop(c, "LevelEnd", trains);
  roots.push_back(clips(false));  // its `background` plays the menus' track

  Obj ui = canvas("canvas", "ResultCanvas", 0);
  ui.child(coinBadge("coins", "result_cash", corner({1, 1}, {-24, -24}, {240, 64})));
  Json rising = component("AnimateText");
  rising["moveSpeed"] = 30.0;
  rising["alphaValue"] = 1.8;
  ui.child(label("donor", "CoinsPaid", corner({1, 1}, {-280, -30}, {200, 56}), "", 40, 5, kGold).active(false).add(std::move(rising)).add(soundOnShow("clip_coins")));

  // Short enough to clear the coin badge at the largest interface scale; the stars on the
  // left, the explanation on the right.
  Obj dialogue = panel("dialogue", "ResultPanel", centred({0, -8}, {1000, 460}));
  dialogue.child(label("complete", "CompleteText", corner({0.5, 1}, {0, -28}, {660, 70}), "LEVEL COMPLETE!", 52, 4, kGo).active(false));
  dialogue.child(label("over", "overText", corner({0.5, 1}, {0, -28}, {660, 70}), "LEVEL FAILED", 52, 4, kDanger).active(false));
  dialogue.child(label("timesup", "TimesUptext", corner({0.5, 0}, {kStarsX, 128}, {420, 50}), "TIME UP!", 36, 4, kGold).active(false));
  // The cause sits on its box's bottom, a gap above the facts, and grows upwards when it wraps.
  dialogue.child(label("result_cause", "Cause", corner({0.5, 1}, {250, -100}, {440, 60}), "", 22, 6, {1.0, 0.55, 0.50, 1}));
  dialogue.child(label("result_details", "Details", corner({0.5, 1}, {250, -176}, {440, 150}), "", 20, 0));
  std::vector<std::string> stars;
  for (int i = 0; i < 3; ++i) starSlot(dialogue, i, stars);
  dialogue.child(button("home", "HomeButton", corner({0.5, 0}, {-220, 36}, {190, 80}), "HOME",
                        {call(kScript, "LevelCompleteScript", "homeButton_OnClickListener")}));
  // NEXT after a success, RETRY after a failure (NEXT is hidden then).
  dialogue.child(focusedFirst(button("retry", "RefreshButton", corner({0.5, 0}, {0, 36}, {190, 80}), "RETRY",
                                     {call(kScript, "LevelCompleteScript", "RefreshButton_OnClickListener")})));
  dialogue.child(focusedFirst(button("next", "NextButton", corner({0.5, 0}, {220, 36}, {190, 80}), "NEXT",
                                     {call(kScript, "LevelCompleteScript", "NextButton_OnClickListener")}, kGo)));
  dialogue.child(button("moregames", "MoreGamesButton", corner({0.5, 0}, {0, -70}, {260, 56}), "MORE GAMES",
                        {click(), call(kScript, "LevelCompleteScript", "PopUpButton")}, {0.30, 0.34, 0.42, 1}, 22));
  ui.child(std::move(dialogue));

  Obj rate = dimmer("ratedialog", "RateDialog");
  Obj rateBox = panel("ratedialog_box", "Box", centred({0, 0}, {620, 320}));
  rateBox.child(label("rate_heading", "Heading", corner({0.5, 1}, {0, -30}, {580, 56}), "ENJOYING " + c.screens.title + "?", 36));
  rateBox.child(label("rate_body", "Body", centred({0, 20}, {560, 80}), "Would you rate the game?", 26));
  rateBox.child(button("rate_yes", "YesButton", corner({0.5, 0}, {-140, 30}, {240, 72}), "YES",
                       {call(kScript, "LevelCompleteScript", "RateDialogYesButton_YesButton_OnClickListener")}, kGo));
  rateBox.child(focusedFirst(button("rate_no", "NoButton", corner({0.5, 0}, {140, 30}, {240, 72}), "NOT NOW",
                                    {call(kScript, "LevelCompleteScript", "RateDialogNoButton_NoButton_OnClickListener")})));
  rate.child(std::move(rateBox));
  // The prompt holds the keys while it covers the panel: its buttons alone take the focus.
  modal(rate, {"rate_no"});
  ui.child(std::move(rate));
  ui.child(loadingOverlay("loading"));
  roots.push_back(std::move(ui));

  Json l = component("LevelCompleteScript");
  l["clickSound"] = ref(kClick, "AudioClip");
  l["background"] = ref(kMusic, "AudioClip");
  l["homeButton"] = ref("home");
  l["RefreshButton"] = ref("retry");
  l["NextButton"] = ref("next");
  l["RateDialog"] = ref("ratedialog");
  l["RateDialogYesButton"] = ref("rate_yes");
  l["RateDialogNoButton"] = ref("rate_no");
  l["overText"] = ref("over");
  l["CompleteText"] = ref("complete");
  l["dialogue"] = ref("dialogue");
  l["TimesUptext"] = ref("timesup");
  l["loading"] = ref("loading");
  l["currencyText"] = ref("result_cash", "Text");
  l["donorCoins"] = ref("donor", "AnimateText");
  l["stars"] = refs(stars);
  Json lanes = component("TextLanes");
  lanes["texts"] = refs({"donor"}, "Text");
  roots.push_back(Obj("text_lanes", "TextLanes").add(std::move(lanes)));
  Json report = component("ResultReport");
  report["causeText"] = ref("result_cause", "Text");
  report["detailsText"] = ref("result_details", "Text");
  report["moreGames"] = ref("moregames");
  roots.push_back(Obj("result_report", "ResultReport").add(std::move(report)));
  roots.push_back(Obj(kScript, "LevelComplete").add(std::move(l)).add(backKey({"rate_no", "home"})));
  return scene("LevelEnd", std::move(roots), std::move(trains));
}

}  // namespace levelgen::menu

/*
 * Builds the JSON scenes of the menus from the content. buildMenuScenes calls one builder per
 * screen; the three written out here start from backdrop and clips, lay their widgets on a canvas,
 * add an object with the component that the buttons call into, and hand everything to scene.
 * Objects are tied together by id strings, so a button may name an object that is added later, but
 * an id and its references must change together. Trains travel in a vector of their own because
 * they are ready JSON, while the other roots stay Obj until scene converts them.
 */
#include "Menus.h"

#include "Showroom.h"

#include <algorithm>

namespace levelgen {
namespace menu {

using namespace ui;

// Takes both vectors by value, so the callers move theirs in and the entries of `extra` can be
// moved out again. The roots come first in the object list and the extra JSON objects after them,
// each group in its given order.
Json scene(const std::string& name, std::vector<Obj> roots, std::vector<Json> extra) {
  Json s;
  s["name"] = name;
  s["skybox"] = "day";
  Json objects = Json::array();
  for (const Obj& o : roots) objects.push_back(o.json());
  for (Json& j : extra) objects.push_back(std::move(j));
  s["objects"] = std::move(objects);
  return s;
}

// The camera also carries the audio source that click and soundOnShow address by kCamera. Its clip
// is null because those callers name the clip themselves, so a scene that uses either helper needs
// this object as well as clips.
Obj mainCamera(const V3& at, const glm::dvec3& euler) {
  Json source = component("AudioSource");
  source["clip"] = nullptr;
  source["volume"] = 0.9;
  return Obj(kCamera, "Main Camera").tag("MainCamera").pos({at[0], at[1], at[2]}).rot(euler)
      .add(cameraComponent()).add(std::move(source));
}

// Makes one group with a child object for each sound. The clip objects are added either way, the
// music's included; `withMusic` decides just whether something plays the track.
Obj clips(bool withMusic) {
  Obj group("clips", "AudioClips");
  if (withMusic) {
    // The menus' track: each menu scene starts it, and the sound output carries the one that
    // plays on from scene to scene.
    Json music = component("AudioSource");
    // Points at the clip object that the loop below adds under the same id.
    music["clip"] = ref(kMusic, "AudioClip");
    music["loop"] = true;
    music["volume"] = 1.0;
    music["playOnAwake"] = true;
    group.child(Obj("menumusic", "MenuMusic").add(std::move(music)));
  }
  struct Clip {
    std::string id, synth;
    double length;
  };
  // Names of content/sounds.json; the lengths are the rendered files'.
  for (const Clip& c : {Clip{kClick, "click", 0.1}, Clip{kMusic, "music_menu", 91.43}, Clip{"clip_coins", "coins", 0.8},
                        Clip{"clip_star", "star", 0.8}, Clip{"clip_purchase", "purchase", 1.2},
                        Clip{"clip_locked", "locked", 0.35}}) {
    Json clip = component("AudioClip");
    clip["clipName"] = c.synth;
    clip["sound"] = c.synth;
    // Written by hand in the list above, so a sound rendered anew with another length needs its
    // number changed there too.
    clip["length"] = c.length;
    group.child(Obj(c.id, c.synth + "Clip").add(std::move(clip)));
  }
  return group;
}

// Works in scenes that hold both the camera from mainCamera and the kClick object from clips,
// since it refers to the two by id.
Json click() { return binding(kCamera, "AudioSource", "playOneShot", ref(kClick)); }

Json soundOnShow(const std::string& clipId, double delay) {
  Json s = component("SoundOnShow");
  s["clip"] = ref(clipId, "AudioClip");
  s["source"] = ref(kCamera, "AudioSource");
  s["delay"] = delay;
  return s;
}
Json call(const std::string& target, const std::string& component, const std::string& method) {
  return binding(target, component, method);
}
// The argument is JSON, so it can be a plain number, such as the level number of a card, or a ref
// to another object, such as the dialog to show.
Json call(const std::string& target, const std::string& component, const std::string& method, Json arg) {
  return binding(target, component, method, std::move(arg));
}

Json backKey(const std::vector<std::string>& buttons) {
  Json b = component("BackKey");
  b["buttons"] = refs(buttons, "Button");
  return b;
}

// `y` is measured from the top edge, so negative values move the title down. The box is one and a
// half times the type size high: size 56 gives 84. The shadow is added before the text so that it
// lies underneath, 3 to the right and 4 down.
Obj title(const std::string& id, const std::string& s, double y, int size) {
  Obj t = widget(id, "Title", corner({0.5, 1}, {0, y}, {1040, size * 1.5}));
  t.child(label(id + "_shadow", "Shadow", {{0, 0}, {1, 1}, {0.5, 0.5}, {3, -4}, {0, 0}}, s, size, 4, {0, 0, 0, 0.55}));
  t.child(label(id + "_text", "Text", stretch(), s, size));
  return t;
}

// Returns the scene's first roots, the station and the camera, and appends the trains to `trains`,
// which the caller later passes to scene as `extra`. A scene name that has no entry among the
// backdrops makes at() throw.
std::vector<Obj> backdrop(const MenusContent& c, const std::string& sceneName, std::vector<Json>& trains) {
  const Backdrop& b = c.screens.backdrops.at(sceneName);
  std::vector<Obj> out = stationBackdrop("bd_", 2, 12.0);
  out.push_back(mainCamera(b.camera, lookAt(b.camera, b.look)));
  trains.push_back(trainModel(c.trains, b.train, "bd_", {0, 0, 0}, true));
  // Five places further on in the train list, wrapping at its end: with 7 trains and train 3
  // standing, 8 % 7 gives train 1. The list must not be empty, and with 1 or 5 trains both are the
  // same model.
  if (sceneName == "Home") {
    // On Home a second train runs through on the far track every 25 s.
    const int other = (b.train + 5) % static_cast<int>(c.trains.trains.size());
    // The id prefix differs from the standing train's "bd_", so the parts of the two trains keep
    // separate ids even when the model is the same. The 12.0 repeats the figure given to
    // stationBackdrop above; move both together.
    Json passing = trainModel(c.trains, other, "bd_pass_", {12.0, 0, 0}, true);
    Json motion = component("PassingTrain");
    // From -260 to 260 is 520 units, covered in 15 s, which comes to about 35 units a second.
    // Moving an end without changing the time alters the speed.
    motion["from"] = -260.0;
    motion["to"] = 260.0;
    motion["passSeconds"] = 15.0;
    motion["everySeconds"] = 25.0;
    motion["firstAfter"] = 1.5;
    passing["components"].push_back(std::move(motion));
    trains.push_back(std::move(passing));
  }
  return out;
}

namespace {

// Sizes its texts from the box: a box 560 wide gets a heading of 520 and a body of 500. The body
// is 90 high whatever the box's height, and an empty one adds no label, which leaves that room to
// the caller's buttons.
Obj dialogBox(const std::string& id, const Box& b, const std::string& heading, const std::string& body) {
  Obj box = panel(id, "Box", b);
  box.child(label(id + "_heading", "Heading", corner({0.5, 1}, {0, -24}, {b.size.x - 40, 56}), heading, 36));
  if (!body.empty()) box.child(label(id + "_body", "Body", centred({0, 20}, {b.size.x - 60, 90}), body, 24));
  return box;
}

// A dialog of its own over the screen: a modal canvas (the screen below takes no input while it
// is up) with a shade; Escape or the pad's B clicks `closeButton`. Returns the shade, where
// the box goes; `dialog` receives the canvas.
Obj modalDialog(const std::string& id, const std::string& name, const std::string& closeButton) {
  // Order 5 puts the dialog over the screen's own canvas, which is built with 0. The callers hang
  // a shade with the box under this canvas, and open and close the whole through PanelSwitch by
  // the canvas id.
  Obj d = canvas(id, name, 5, false);
  d.add(component("ModalLayer"));
  Json cancel = component("CancelHandler");
  // Clicking the button, instead of repeating its calls here, runs its complete list. For the exit
  // dialog that means the box is also sent back before the canvas is hidden.
  cancel["onCancel"] = Json::array({binding(closeButton, "Button", "click")});
  d.add(std::move(cancel));
  return d;
}

Json home(const MenusContent& c) {
  // Id of the object that holds both MainMenu and PanelSwitch. It is added at the end of this
  // function; the buttons built before then refer to it by this id.
  const std::string mm = "mainmenu";
  std::vector<Json> trains;
  std::vector<Obj> roots = backdrop(c, "Home", trains);
  roots.push_back(clips());

  Obj ui = canvas("canvas", "HomeCanvas", 0);
  ui.child(title("title", c.screens.title, -36, 88));
  ui.child(label("tagline", "Tagline", corner({0.5, 1}, {0, -176}, {1000, 40}), c.screens.tagline, 24));
  ui.child(coinBadge("coins", "home_cash", corner({1, 1}, {-24, -24}, {240, 64})));
  ui.child(focusedFirst(button("play", "PlayButton", corner({0.5, 0}, {0, 140}, {380, 100}), "PLAY",
                               {call(mm, "MainMenu", "PlayButton_OnClickListener")}, kGo, 44)));

  Obj sound = button("sound", "SoundButton", corner({0, 0}, {24, 24}, {210, 72}), "",
                     {call(mm, "MainMenu", "volumeOnOff"), click()});
  sound.child(widget("sound_icon", "SoundIcon", {{0, 0.5}, {0, 0.5}, {0, 0.5}, {16, 0}, {40, 40}}).add(image(kWhite, "speaker")));
  // The text area starts where the icon ends. The icon covers 16 to 56; this label is 56 narrower
  // than the 210 wide button and its centre is shifted by 28, so it runs from 56 to 210.
  sound.child(label("sound_label", "Label", {{0, 0}, {1, 1}, {0.5, 0.5}, {28, 0}, {-56, 0}}, "SOUND", 26));
  ui.child(std::move(sound));
  // What the game keeps, on a page of its own: there is no web page to send the player to.
  ui.child(button("privacy", "PrivacyButton", corner({0, 0}, {250, 24}, {210, 72}), "PRIVACY",
                  {click(), call(mm, "PanelSwitch", "Show", ref("privacydialog"))}, kAccent, 26));
  ui.child(button("settings", "SettingsButton", corner({0, 1}, {24, -24}, {230, 72}), "SETTINGS",
                  {click(), call(mm, "MainMenu", "SettingsButton_OnClickListener")}, kAccent, 26));
  ui.child(button("reset", "ResetButton", corner({1, 0}, {-250, 24}, {210, 72}), "RESET",
                  {click(), call(mm, "PanelSwitch", "Show", ref("resetdialog"))}, kAccent, 26));
  // Two steps open this dialog, where the others need one: Show brings up the canvas, then the box
  // is moved into view. Without the second call the shade would cover the screen with no box on
  // it.
  ui.child(button("exit", "ExitButton", corner({1, 0}, {-24, 24}, {210, 72}), "EXIT",
                  {call(mm, "PanelSwitch", "Show", ref("exitdialog")),
                   call(mm, "MainMenu", "Set_rect_trnasform", ref("exitdialog_box")), click()},
                  kDanger, 26));

  // The exit box waits below the screen; the exit button brings it to the centre and "No"
  // sends it back.
  Obj exitDialog = modalDialog("exitdialog", "ExitDialog", "exit_no");
  // PanelSwitch is given the canvas alone, so the shade has to be active already for it to appear
  // together with the canvas.
  Obj exitShade = dimmer("exitdialog_shade", "Shade").active(true);
  // At -900 the 300 high box has its top edge at -750, well below the lower edge of a 720 high
  // reference canvas at -360.
  Obj exitBox = dialogBox("exitdialog_box", centred({0, -900}, {560, 300}), "LEAVE THE GAME?", "Your progress is saved.");
  exitBox.child(button("exit_yes", "YesButton", corner({0.5, 0}, {-130, 30}, {220, 72}), "YES",
                       {call(mm, "MainMenu", "Exit_YesButton_OnClickListener")}, kDanger));
  // Undoes what the exit button did: the box goes back to its waiting place, then the canvas is
  // hidden. This is also the button that Escape clicks, so the next opening starts from the same
  // state.
  exitBox.child(focusedFirst(button("exit_no", "NoButton", corner({0.5, 0}, {130, 30}, {220, 72}), "NO",
                                    {call(mm, "MainMenu", "Exit_NoButton_OnClickListener"),
                                     call(mm, "MainMenu", "Reset_rect", ref("exitdialog_box")),
                                     call(mm, "PanelSwitch", "Hide", ref("exitdialog"))})));
  exitShade.child(std::move(exitBox));
  exitDialog.child(std::move(exitShade));

  Obj resetDialog = modalDialog("resetdialog", "ResetDialog", "reset_no");
  Obj resetShade = dimmer("resetdialog_shade", "Shade").active(true);
  Obj resetBox = dialogBox("resetdialog_box", centred({0, 0}, {640, 320}), "START OVER?",
                           "Coins, bought trains and open levels are all deleted.");
  // updateCash follows deletpref because, called earlier, it would still work from the coins as
  // they were before the deletion.
  resetBox.child(button("reset_yes", "DeleteButton", corner({0.5, 0}, {-140, 30}, {240, 72}), "DELETE",
                        {click(), call(mm, "MainMenu", "deletpref"), call(mm, "MainMenu", "updateCash"),
                         call(mm, "PanelSwitch", "Hide", ref("resetdialog"))},
                        kDanger));
  // The first focus goes to the harmless choice, so a second press of the confirm key right after
  // opening the dialog does not delete the progress.
  resetBox.child(focusedFirst(button("reset_no", "KeepButton", corner({0.5, 0}, {140, 30}, {240, 72}), "KEEP",
                                     {click(), call(mm, "PanelSwitch", "Hide", ref("resetdialog"))})));
  resetShade.child(std::move(resetBox));
  resetDialog.child(std::move(resetShade));

  Obj privacyDialog = modalDialog("privacydialog", "PrivacyDialog", "privacy_close");
  Obj privacyShade = dimmer("privacydialog_shade", "Shade").active(true);
  // Put together by hand because dialogBox gives its body a height of 90, and this text needs 210.
  Obj privacyBox = panel("privacydialog_box", "Box", centred({0, 0}, {760, 400}));
  privacyBox.child(label("privacy_heading", "Heading", corner({0.5, 1}, {0, -24}, {700, 56}), "PRIVACY", 36));
  privacyBox.child(label("privacy_body", "Body", centred({0, 20}, {680, 210}),
                         "The game keeps, on this computer only: your coins, trains, levels and settings "
                         "(its store), a log of the last two runs, and the screenshots you take with F9.\n"
                         "Nothing is sent anywhere.",
                         24));
  privacyBox.child(focusedFirst(button("privacy_close", "CloseButton", corner({0.5, 0}, {0, 24}, {220, 64}), "CLOSE",
                                       {click(), call(mm, "PanelSwitch", "Hide", ref("privacydialog"))})));
  privacyShade.child(std::move(privacyBox));
  privacyDialog.child(std::move(privacyShade));

  // The testers' grants, switched on from a script: {"call": "#extras", ...} or PanelSwitch.
  Obj extras = modalDialog("extras", "Extras", "extras_close");
  Obj extrasShade = dimmer("extras_shade", "Shade").active(true);
  Obj extrasBox = dialogBox("extras_box", centred({0, 0}, {560, 520}), "EXTRAS", "");
  const std::pair<const char*, Json> grants[] = {
      {"+500 COINS", call(mm, "MainMenu", "buyCash", 500)},
      {"OPEN ALL LEVELS", call(mm, "MainMenu", "unlockAllLevels")},
      {"UNLOCK ALL TRAINS", call(mm, "MainMenu", "unlockAllTrains")},
      {"UNLOCK EVERYTHING", call(mm, "MainMenu", "unlockAllTrainsAndLevels")},
  };
  int row = 0;
  for (const auto& [caption, grant] : grants) {
    // The rows hang from the top of the box, 84 apart and 68 high. Row 3 starts at 352 and ends at
    // 420, while the close button begins at 520 - 24 - 64 = 432. A fifth grant would run into it
    // unless the box grows.
    extrasBox.child(button("extras_" + std::to_string(row), "Grant", corner({0.5, 1}, {0, -100 - row * 84}, {420, 68}),
                           caption, {click(), grant}));
    ++row;
  }
  extrasBox.child(focusedFirst(button("extras_close", "CloseButton", corner({0.5, 0}, {0, 24}, {220, 64}), "CLOSE",
                                      {click(), call(mm, "PanelSwitch", "Hide", ref("extras"))})));
  extrasShade.child(std::move(extrasBox));
  extras.child(std::move(extrasShade));
  // Added after the screen's other widgets, so that it covers them when it is shown.
  ui.child(loadingOverlay("loading"));
  roots.push_back(std::move(ui));
  roots.push_back(std::move(exitDialog));
  roots.push_back(std::move(resetDialog));
  roots.push_back(std::move(extras));
  roots.push_back(std::move(privacyDialog));

  Json menu = component("MainMenu");
  menu["Cash_Text"] = ref("home_cash", "Text");
  menu["soundImage"] = ref("sound_icon", "Image");
  // The same sprite name that sound_icon is built with above. Change both together, or the icon
  // would start with a picture that is neither of the two states.
  menu["soundOn"] = "speaker";
  menu["soundOff"] = "speaker_off";
  menu["clickSound"] = ref(kClick, "AudioClip");
  menu["loading"] = ref("loading");
  // Both components sit on one object because the buttons address them by the same id. The key
  // list names the closing button of each of the four dialogs, then the screen's own exit button.
  roots.push_back(Obj(mm, "MainMenu").add(std::move(menu)).add(component("PanelSwitch"))
                      .add(backKey({"exit_no", "reset_no", "extras_close", "privacy_close", "exit"})));
  return scene("Home", std::move(roots), std::move(trains));
}

// `m` numbers the ids and is also the argument of selectMode, so the card and the mode it chooses
// cannot drift apart. `x` is the card's centre. The level count is spelled out with its plural: 1
// gives "1 LEVEL", 0 and 2 give "LEVELS".
Obj modeCard(int m, const ModeText& t, double x, int levels) {
  const std::string id = "mode" + std::to_string(m);
  Obj card = button(id, "Mode" + std::to_string(m) + "Button", centred({x, -20}, {470, 320}), "",
                    {call("modeselection", "ModeSelection", "selectMode", m)}, m == 0 ? kAccent : Rgba{0.55, 0.25, 0.75, 1});
  card.child(label(id + "_name", "Name", corner({0.5, 1}, {0, -30}, {430, 60}), t.name, 40));
  card.child(label(id + "_about", "About", centred({0, 10}, {420, 100}), t.about, 24));
  card.child(label(id + "_trains", "Trains", corner({0.5, 0}, {0, 70}, {420, 36}), t.trains, 24, 4, kGold));
  card.child(label(id + "_levels", "Levels", corner({0.5, 0}, {0, 28}, {420, 36}), std::to_string(levels) + (levels == 1 ? " LEVEL" : " LEVELS"), 22, 4, kDim));
  return card;
}

// The id is fixed, so a scene can hold one of these. The backKey lists and MissionSelection's
// BackButton refer to it as "back".
Obj backButton(const std::vector<Json>& onClick) {
  return button("back", "BackButton", corner({0, 1}, {24, -24}, {190, 68}), "< BACK", onClick, kAccent, 28);
}

Json modeSelection(const MenusContent& c) {
  std::vector<Json> trains;
  std::vector<Obj> roots = backdrop(c, "ModeSelection", trains);
  roots.push_back(clips());
  Obj ui = canvas("canvas", "ModeCanvas", 0);
  ui.child(title("title", "CHOOSE A MODE", -40, 56));
  // Cards 470 wide centred at -260 and 260 leave a gap of 50 between them. The first one takes the
  // focus.
  ui.child(focusedFirst(modeCard(0, c.screens.modes[0], -260, c.levels.levelsInMode(0))));
  ui.child(modeCard(1, c.screens.modes[1], 260, c.levels.levelsInMode(1)));
  ui.child(backButton({call("modeselection", "ModeSelection", "Back")}));
  ui.child(loadingOverlay("loading"));
  roots.push_back(std::move(ui));
  Json ms = component("ModeSelection");
  ms["clickSound"] = ref(kClick, "AudioClip");
  ms["loading"] = ref("loading");
  // The cards and the back button of this screen carry no click(); ModeSelection gets the clip and
  // a source on its own object instead.
  Json source = component("AudioSource");
  source["clip"] = nullptr;
  roots.push_back(Obj("modeselection", "ModeSelection").add(std::move(ms)).add(std::move(source)).add(backKey({"back"})));
  return scene("ModeSelection", std::move(roots), std::move(trains));
}

// The best grade under the number: three dim slots, each holding its gold star (hidden). The
// level screen shows the row for open levels only, so a locked card shows its padlock alone.
Obj starRow(const std::string& id) {
  // Row and gold stars are hidden separately, so showing a grade takes both: switching the row on,
  // then as many stars as were earned.
  Obj row = widget(id, "Stars", centred({0, -34}, {100, 28}));
  row.active(false);
  for (int k = 0; k < 3; ++k) {
    const std::string slot = id + std::to_string(k);
    // k of 0, 1 and 2 gives offsets of -32, 0 and 32. With slots 28 wide that leaves gaps of 4,
    // and the three take 92 of the row's 100.
    Obj s = panel(slot, "Slot", centred({(k - 1) * 32.0, 0}, {28, 28}), {0.10, 0.12, 0.18, 0.9}, "star");
    s.child(panel(slot + "_star", "Star", centred({0, 0}, {24, 24}), kGold, "star").active(false));
    row.child(std::move(s));
  }
  return row;
}

// Child 0 of each level button is its lock overlay.
// Cards in rows of five (two rows for ten), more to a row as a mode has more levels; the
// screen hides the cards beyond the chosen mode's levels.
struct CardGrid {
  int columns = 5;
  double stepX = 200, stepY = 190;  // [reference px]
  explicit CardGrid(int cards) {
    // Half the cards, rounded up, so that two rows are enough, but never fewer than five columns.
    // 10 cards give 5 columns, 13 give 7.
    columns = std::max(5, (cards + 1) / 2);
    const int rows = (cards + columns - 1) / columns;
    // Keeps a row within the 1040 wide grid. Five columns would allow 208 and stay at 200; seven
    // get about 148.6, and the cards shrink with the step.
    stepX = std::min(200.0, 1040.0 / columns);
    if (rows > 2) stepY = 380.0 / rows;
  }
};

// `n` counts from 1, as the player sees it, and goes to MissionSelection unchanged.
Obj levelCard(int n, const CardGrid& g) {
  const std::string id = "level" + std::to_string(n);
  // Columns are placed about the middle and rows go downwards. In five columns, level 7 has column
  // 1 and row 1, so its centre is at x = (1 - 2) * 200 = -200 and y = 70 - 190 = -120.
  const int col = (n - 1) % g.columns, row = (n - 1) / g.columns;
  Obj card = button(id, "Level" + std::to_string(n) + "Button",
                    centred({(col - (g.columns - 1) / 2.0) * g.stepX, 70 - row * g.stepY},
                            {g.stepX - 28, g.stepY - 26}),
                    "",
                    {call("levelselection", "MissionSelection", "myBtnUpFunctions", n)});
  // Has to be added before the number and the other parts. MissionSelection is handed the buttons
  // but no ids of locks, so the place among the children is what identifies this one.
  Obj lock = panel(id + "_lock", "Lock", stretch(), kShade);
  lock.child(padlock(id + "_padlock", corner({0.5, 0}, {0, 10}, {56, 56})));
  card.child(std::move(lock));
  card.child(label(id + "_number", "Number", centred({0, 14}, {160, 56}), std::to_string(n), 52));
  card.child(label(id + "_caption", "Caption", corner({0.5, 1}, {0, -8}, {160, 30}), "LEVEL", 18, 4, kDim));
  card.child(starRow(id + "_stars"));
  // Shown by the screen when this level's best run is kept.
  card.child(button(id + "_watch", "WatchBestRun", corner({0.5, 0}, {0, 6}, {g.stepX - 44, 28}), "WATCH BEST RUN",
                    {call("levelselection", "MissionSelection", "watchBestRun", n)}, kAccent, 14)
                 .active(false));
  card.add(component("Shake"));  // a locked card shakes when pressed
  return card;
}

Json levelSelection(const MenusContent& c) {
  std::vector<Json> trains;
  std::vector<Obj> roots = backdrop(c, "LevelSelection", trains);
  roots.push_back(clips());
  Obj ui = canvas("canvas", "LevelCanvas", 0);
  ui.child(title("title", "CHOOSE A LEVEL", -40, 56));
  // Three parallel lists: entry i of each belongs to level i + 1. The ids are put together again
  // in the loop and must match those that levelCard gives its parts.
  std::vector<std::string> buttons, starRows, watchButtons;
  Obj grid = widget("grid", "Levels", centred({0, -30}, {1040, 400}));
  // One grid serves both modes, so it is built for the longer one: modes of 10 and 6 levels give
  // 10 cards. The layout follows this number too, not the chosen mode's.
  const int cards = std::max(c.levels.levelsInMode(0), c.levels.levelsInMode(1));
  const CardGrid layout(cards);
  for (int n = 1; n <= cards; ++n) {
    grid.child(n == 1 ? focusedFirst(levelCard(n, layout)) : levelCard(n, layout));
    buttons.push_back("level" + std::to_string(n));
    starRows.push_back("level" + std::to_string(n) + "_stars");
    watchButtons.push_back("level" + std::to_string(n) + "_watch");
  }
  ui.child(std::move(grid));
  Obj note = panel("lockednote", "LockedNote", corner({0.5, 0}, {0, 40}, {760, 64}));
  note.child(label("lockednote_text", "Text", stretch(), "", 26, 4, kGold));
  note.active(false);
  ui.child(std::move(note));
  ui.child(backButton({click(), call("levelselection", "MissionSelection", "BackButton_OnClickListener")}));
  ui.child(loadingOverlay("loading"));
  roots.push_back(std::move(ui));
  Json m = component("MissionSelection");
  m["loadingImage"] = ref("loading");
  m["clickSound"] = ref(kClick, "AudioClip");
  m["lockedSound"] = ref("clip_locked", "AudioClip");
  m["Buttons"] = refs(buttons);
  m["unlocking_no"] = 1;
  m["BackButton"] = ref("back");
  m["StarRows"] = refs(starRows);
  m["WatchButtons"] = refs(watchButtons);
  m["lockedNote"] = ref("lockednote");
  roots.push_back(Obj("levelselection", "LevelSelection").add(std::move(m)).add(backKey({"back"})));
  return scene("LevelSelection", std::move(roots), std::move(trains));
}

}  // namespace
}  // namespace menu

// The first string of a pair repeats the name that the builder passes to scene and, for the
// screens built here, to backdrop, so a renamed scene needs the change in all of these places. An
// exception in any builder leaves the caller without a list, not with a shortened one.
std::vector<std::pair<std::string, Json>> buildMenuScenes(const MenusContent& c) {
  return {
      {"Home", menu::home(c)},
      {"ModeSelection", menu::modeSelection(c)},
      {"TrainSelection", menu::buildTrainSelection(c)},
      {"LevelSelection", menu::levelSelection(c)},
      {"LevelEnd", menu::buildLevelEnd(c)},
  };
}

}  // namespace levelgen

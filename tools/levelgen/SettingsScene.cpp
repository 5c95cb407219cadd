/*
 * Builds the settings panel as scene JSON and places it in two settings: a menu screen of its own
 * over a train backdrop, and an overlay on the pause dialog of a finished GamePlay scene. The
 * optional settings.json supplies title, tab names, preview interval and backdrop. One builder
 * makes the widgets and, beside them, a Settings component that refers to them by id; the caller
 * puts that component on the owner object it named, together with an audio source. Widgets and
 * component meet through id strings, so a suffix changed on one side has to change on the other.
 */
#include "SettingsScene.h"

#include <optional>

#include "ContentFile.h"
#include "ControlsPanel.h"
#include "Menus.h"
#include "Widgets.h"

namespace levelgen {

using namespace ui;

namespace {

using J = nlohmann::json;

const ContentFile kFile{"settings.json"};

// Sizes of the panel, in reference pixels; it fits the smallest canvas (1088x612).
constexpr double kPanelW = 1040, kPanelH = 600;
// The page is the panel less a margin of 36 on both sides (1040 - 72 = 968), and its height is
// exactly five full rows with their gaps: 5 * 64 + 4 * 6 = 344.
constexpr double kPageW = 968, kPageH = 344;
constexpr double kRowH = 64, kRowGap = 6;

// Rows hang from the top centre of the page and count from 0 downwards: row 2 at the full height
// starts 2 * (64 + 6) = 140 below the top. Rows of one page must share the same `h`, or they may
// overlap.
Box row(int i, double h = kRowH) { return corner({0.5, 1}, {0, -i * (h + kRowGap)}, {kPageW, h}); }
// The sound page holds six rows: a little shorter ones.
constexpr double kSoundRowH = 50;

// The caption takes x 8 to 368 of the row and stretches over its height, so the controls can start
// at 380.
Obj caption(const std::string& id, const std::string& s) {
  return label(id, "Caption", {{0, 0}, {0, 1}, {0, 0.5}, {8, 0}, {360, 0}}, s, 26, 3);
}

// A row with a caption and a slider; `value` receives the readout id.
Obj sliderRow(const std::string& id, int i, const std::string& title, double lo, double hi, const Json& onChange,
              double h = kRowH) {
  // buildSettingsPanel looks up id + "_slider" and id + "_value" for the component's fields, so
  // these suffixes must stay. The slider spans x 380 to 820 and the readout 830 to 960 of the 968
  // wide row.
  Obj r = widget(id, title, row(i, h));
  r.child(caption(id + "_caption", title));
  Json s = component("Slider");
  s["minValue"] = lo;
  s["maxValue"] = hi;
  s["value"] = hi;
  s["interactable"] = true;
  s["direction"] = 0;
  s["onValueChanged"] = Json::array({onChange});
  // Capped at 56 in a full row of 64 and cut to 50 in a sound row, so the control does not stick
  // out into its neighbours.
  r.child(widget(id + "_slider", "Slider", {{0, 0.5}, {0, 0.5}, {0, 0.5}, {380, 0}, {440, std::min(56.0, h)}}).add(std::move(s)));
  r.child(label(id + "_value", "Value", {{1, 0.5}, {1, 0.5}, {1, 0.5}, {-8, 0}, {130, std::min(56.0, h)}}, "100 %", 26, 5));
  return r;
}

// A row with a caption and one button whose caption shows the state ("ON"/"OFF").
Obj toggleRow(const std::string& id, int i, const std::string& title, const Json& onClick, double h = kRowH) {
  Obj r = widget(id, title, row(i, h));
  r.child(caption(id + "_caption", title));
  // Settings reaches the state caption as id + "_button_label", which counts on button() naming
  // its caption with "_label".
  r.child(button(id + "_button", "Toggle", {{1, 0.5}, {1, 0.5}, {1, 0.5}, {-8, 0}, {200, h}}, "ON", {onClick},
                 kAccent, 26));
  return r;
}

// The announcements: their volume slider and an on / off button on one row.
Obj announcementRow(const std::string& id, int i, double h, const Json& onChange, const Json& onClick) {
  Obj r = widget(id, "ANNOUNCEMENTS", row(i, h));
  r.child(caption(id + "_caption", "ANNOUNCEMENTS"));
  Json s = component("Slider");
  s["minValue"] = 0.0;
  s["maxValue"] = 1.0;
  s["value"] = 1.0;
  s["interactable"] = true;
  s["direction"] = 0;
  s["onValueChanged"] = Json::array({onChange});
  // Narrower than in sliderRow (320 against 440): it ends at x 700, as the button takes 760 to
  // 960. That leaves no room for a percentage readout.
  r.child(widget(id + "_slider", "Slider", {{0, 0.5}, {0, 0.5}, {0, 0.5}, {380, 0}, {320, std::min(56.0, h)}}).add(std::move(s)));
  r.child(button(id + "_button", "Toggle", {{1, 0.5}, {1, 0.5}, {1, 0.5}, {-8, 0}, {200, h}}, "ON",
                 {onClick}, kAccent, 26));
  return r;
}

// A row with a caption, "<", the chosen value and ">".
Obj choiceRow(const std::string& id, int i, const std::string& title, const Json& back, const Json& next) {
  Obj r = widget(id, title, row(i));
  r.child(caption(id + "_caption", title));
  // Positions count from the row's right edge: "<" ends at 968 - 284 = 684 and starts at 612, the
  // value takes 688 to 880 and ">" 888 to 960.
  r.child(button(id + "_prev", "Previous", {{1, 0.5}, {1, 0.5}, {1, 0.5}, {-284, 0}, {72, kRowH}}, "<", {back},
                 kAccent, 30));
  r.child(label(id + "_value", "Value", {{1, 0.5}, {1, 0.5}, {1, 0.5}, {-88, 0}, {192, kRowH}}, "", 26));
  r.child(button(id + "_next", "Next", {{1, 0.5}, {1, 0.5}, {1, 0.5}, {-8, 0}, {72, kRowH}}, ">", {next}, kAccent,
                 30));
  return r;
}

Obj page(const std::string& id, const std::string& name) {
  // The page starts 150 down, below the tabs that end at 76 + 64 = 140, and ends at 494. The
  // buttons at the foot begin at 600 - 24 - 64 = 512.
  return widget(id, name, corner({0.5, 1}, {0, -150}, {kPageW, kPageH}));
}

}  // namespace

// Starts from the defaults and overwrites them key by key, so a key left out keeps its default.
// The checks count on fail() not returning, since the code after them reads the value as if it had
// passed.
SettingsContent loadSettingsContent(const std::string& menusDir) {
  SettingsContent c;
  const std::optional<J> file = kFile.loadIfPresent(menusDir);
  if (!file) return c;  // every key has a default, so the file may be left out
  const J& j = *file;
  if (!j.is_object()) kFile.fail("", "needs an object");
  kFile.only(j, "", {"title", "tabs", "previewInterval", "backdrop"});
  // contains() has to come first: on a const json, operator[] with a missing key is undefined
  // behaviour, not an insertion.
  if (j.contains("title")) {
    if (!j["title"].is_string()) kFile.fail("title", "not a string");
    c.title = j["title"].get<std::string>();
  }
  if (j.contains("tabs")) {
    const J& t = j["tabs"];
    // buildSettingsPanel reads tabs[0] to tabs[3] without a check of its own, and the position
    // decides which page a name belongs to.
    if (!t.is_array() || t.size() != 4) kFile.fail("tabs", "needs four names: sound, display, interface, controls");
    for (std::size_t i = 0; i < 4; ++i) {
      if (!t[i].is_string()) kFile.fail("tabs[" + std::to_string(i) + "]", "not a string");
      c.tabs[i] = t[i].get<std::string>();
    }
  }
  if (j.contains("previewInterval")) {
    const J& p = j["previewInterval"];
    if (!p.is_number() || p.get<double>() < 0 || p.get<double>() > 5) kFile.fail("previewInterval", "needs 0..5 seconds");
    c.previewInterval = p.get<double>();
  }
  if (j.contains("backdrop")) {
    const J& b = j["backdrop"];
    if (!b.is_object() || !b.contains("train") || !b["train"].is_number_integer())
      kFile.fail("backdrop", "needs \"train\", \"camera\" and \"look\"");
    kFile.only(b, "backdrop", {"train", "camera", "look"});
    // The range is checked on the long long before narrowing: 4294967297 would turn into 1 in a
    // 32-bit int and pass as a train.
    if (b["train"].get<long long>() < 0 || b["train"].get<long long>() > 11) kFile.fail("backdrop.train", "is not a train index 0 to 11");
    c.backdrop.train = b["train"].get<int>();
    // The backdrop is replaced as a whole: a file that names a train must also give camera and
    // look, so it cannot end up with the default view of another train.
    if (!b.contains("camera") || !b.contains("look")) kFile.fail("backdrop", "needs \"camera\" and \"look\"");
    c.backdrop.camera = kFile.values<3>(b["camera"], "backdrop.camera");
    c.backdrop.look = kFile.values<3>(b["look"], "backdrop.look");
  }
  return c;
}

// `ids.owner` is named here but not created: the caller must add an object with that id and put
// the returned component on it, or the callbacks have no target. `c.tabs` must hold at least four
// names.
SettingsPanel buildSettingsPanel(const SettingsContent& c, const SettingsPanelIds& ids) {
  const std::string& p = ids.prefix;
  const auto call = [&](const std::string& method) { return binding(ids.owner, "Settings", method); };
  const auto callArg = [&](const std::string& method, Json arg) {
    return binding(ids.owner, "Settings", method, std::move(arg));
  };

  // Nearly opaque: its rows of small print must read over any driving screen or backdrop.
  Obj box = panel(p + "panel", "SettingsPanel", centred({0, 0}, {kPanelW, kPanelH}), {0.08, 0.10, 0.14, 0.97});
  // Cancelling does the same as the BACK button: both call Settings.Back.
  Json cancel = component("CancelHandler");
  cancel["onCancel"] = Json::array({call("Back")});
  box.add(std::move(cancel));
  box.child(label(p + "title", "Title", corner({0.5, 1}, {0, -14}, {600, 56}), c.title, 40));

  std::vector<std::string> tabIds, pageIds;
  for (int i = 0; i < 4; ++i) {
    const std::string id = p + "tab" + std::to_string(i);
    tabIds.push_back(id);
    // Four tabs of 230 at a step of 246 fill the width between the margins: the last runs from 36
    // + 3 * 246 = 774 to 1004, which is 1040 - 36. The index passed to ShowTab has to match the
    // order of the pages below.
    box.child(button(id, "Tab", corner({0, 1}, {36 + i * 246.0, -76}, {230, 64}), c.tabs[static_cast<std::size_t>(i)],
                     {callArg("ShowTab", i)}, kPanel, 26));
  }

  Obj sound = page(p + "page_sound", "SoundPage");
  // Six rows of 50 take 6 * 50 + 5 * 6 = 330 of the page's 344; at the full 64 they would need
  // 414.
  const double h = kSoundRowH;
  sound.child(sliderRow(p + "master", 0, "MASTER VOLUME", 0, 1, call("SetMasterVolume"), h));
  sound.child(sliderRow(p + "music", 1, "MUSIC", 0, 1, call("SetMusicVolume"), h));
  sound.child(sliderRow(p + "effects", 2, "EFFECTS", 0, 1, call("SetEffectsVolume"), h));
  sound.child(toggleRow(p + "stoptone", 3, "STOP TONE IN A STATION", call("ToggleStopTone"), h));
  sound.child(toggleRow(p + "speedwarn", 4, "BEEP ABOVE THE LIMIT", call("ToggleSpeedWarning"), h));
  sound.child(announcementRow(p + "announce", 5, h, call("SetAnnouncementVolume"), call("ToggleAnnouncements")));

  Obj display = page(p + "page_display", "DisplayPage");
  display.child(toggleRow(p + "fullscreen", 0, "FULL SCREEN", call("ToggleFullscreen")));
  // Both arrows call the same method, with -1 for a step back and 1 for a step on.
  display.child(choiceRow(p + "winsize", 1, "WINDOW SIZE", callArg("NextWindowSize", -1), callArg("NextWindowSize", 1)));
  display.child(toggleRow(p + "vsync", 2, "VSYNC", call("ToggleVSync")));
  display.child(sliderRow(p + "renderscale", 3, "RENDER SCALE", 0.5, 1, call("SetRenderScale")));
  display.child(choiceRow(p + "quality", 4, "QUALITY", callArg("NextQuality", -1), callArg("NextQuality", 1)));

  Obj iface = page(p + "page_interface", "InterfacePage");
  iface.child(sliderRow(p + "uiscale", 0, "INTERFACE SCALE", 0.75, 1.5, call("SetInterfaceScale")));
  iface.child(toggleRow(p + "largetext", 1, "LARGE TEXT", call("ToggleLargeText")));
  iface.child(toggleRow(p + "colourblind", 2, "COLOUR-BLIND SAFE COLOURS", call("ToggleColourBlind")));
  iface.child(toggleRow(p + "pauseaway", 3, "PAUSE WHEN YOU LEAVE", call("TogglePauseWhenAway")));

  Obj controls = page(p + "page_controls", "ControlsPage");
  // The component's `controls` field refers to a ControlsPanel on this page's object, so it relies
  // on this call to put one there.
  addControlsSection(controls, p);

  // This order sets the indexes of `pages` and must stay the same as that of the tabs. The id is
  // read before the page is moved into the box, as a moved-from object need not keep it.
  for (Obj* pg : {&sound, &display, &iface, &controls}) {
    pageIds.push_back(pg->id());
    box.child(std::move(*pg));
  }
  // Resets the shown tab only, once the player confirms.
  box.child(button(p + "reset", "ResetButton", corner({0, 0}, {36, 24}, {360, 64}), "RESET TO DEFAULTS",
                   {call("AskReset")}, kDanger, 26));
  box.child(button(p + "back", "BackButton", corner({1, 0}, {-36, 24}, {220, 64}), "BACK", {call("Back")}, kAccent,
                   28));
  Obj ask = dimmer(p + "resetdialog", "ResetDialog", 0.6);
  Obj askBox = panel(p + "resetdialog_box", "Box", centred({0, 0}, {640, 300}), {0.08, 0.10, 0.14, 0.98});
  askBox.child(label(p + "resetdialog_heading", "Heading", corner({0.5, 1}, {0, -24}, {600, 56}), "RESET THIS TAB?", 36));
  askBox.child(label(p + "resetdialog_body", "Body", centred({0, 20}, {580, 90}), "", 24));
  askBox.child(button(p + "resetdialog_yes", "ResetButton", corner({0.5, 0}, {-140, 30}, {240, 72}), "RESET",
                      {call("ResetTab")}, kDanger, 28));
  // CANCEL, not RESET, is the button marked by focusedFirst, and its id is the one handed to modal
  // below; keep the two in step.
  askBox.child(focusedFirst(button(p + "resetdialog_no", "CancelButton", corner({0.5, 0}, {140, 30}, {240, 72}),
                                   "CANCEL", {call("CancelReset")}, kAccent, 28)));
  ask.child(std::move(askBox));
  box.child(std::move(modal(ask, {p + "resetdialog_no"})));

  Json s = component("Settings");
  s["pages"] = refs(pageIds);
  // Qualified on purpose: with one std::string argument, argument-dependent lookup also finds
  // std::ref, whose deleted overload for temporaries can win. The calls with a second argument do
  // not have this problem.
  s["resetDialog"] = levelgen::ref(p + "resetdialog");
  s["resetDialogText"] = ref(p + "resetdialog_body", "Text");
  s["controls"] = ref(p + "page_controls", "ControlsPanel");
  s["tabs"] = refs(tabIds, "Image");
  s["masterSlider"] = ref(p + "master_slider", "Slider");
  s["musicSlider"] = ref(p + "music_slider", "Slider");
  s["effectsSlider"] = ref(p + "effects_slider", "Slider");
  s["renderScaleSlider"] = ref(p + "renderscale_slider", "Slider");
  s["interfaceScaleSlider"] = ref(p + "uiscale_slider", "Slider");
  s["masterText"] = ref(p + "master_value", "Text");
  s["musicText"] = ref(p + "music_value", "Text");
  s["effectsText"] = ref(p + "effects_value", "Text");
  s["renderScaleText"] = ref(p + "renderscale_value", "Text");
  s["interfaceScaleText"] = ref(p + "uiscale_value", "Text");
  s["stopToneText"] = ref(p + "stoptone_button_label", "Text");
  s["speedWarningText"] = ref(p + "speedwarn_button_label", "Text");
  s["announcementsText"] = ref(p + "announce_button_label", "Text");
  s["announcementSlider"] = ref(p + "announce_slider", "Slider");
  s["fullscreenText"] = ref(p + "fullscreen_button_label", "Text");
  s["windowSizeText"] = ref(p + "winsize_value", "Text");
  s["vsyncText"] = ref(p + "vsync_button_label", "Text");
  s["qualityText"] = ref(p + "quality_value", "Text");
  s["largeTextText"] = ref(p + "largetext_button_label", "Text");
  s["colourBlindText"] = ref(p + "colourblind_button_label", "Text");
  s["pauseAwayText"] = ref(p + "pauseaway_button_label", "Text");
  // The source is looked up on the owner itself, so both callers add previewSource() to that
  // object.
  s["preview"] = ref(ids.owner, "AudioSource");
  s["clickSound"] = ref(ids.clickClip, "AudioClip");
  s["musicSample"] = ref(ids.musicClip, "AudioClip");
  s["previewInterval"] = c.previewInterval;
  // The way out is still open in the component: the menu scene sets backScene, the pause overlay
  // sets overlay and returnTo.
  return {std::move(box), std::move(s)};
}

namespace {

Json previewSource() {
  Json a = component("AudioSource");
  a["clip"] = nullptr;
  a["volume"] = 0.8;
  return a;
}

}  // namespace

Json buildSettingsScene(const MenusContent& menus, const SettingsContent& c) {
  std::vector<Json> trains;
  // Works on a copy, so the added backdrop does not appear in the caller's menus. Its key must
  // equal the name passed to menu::backdrop.
  MenusContent m = menus;
  m.screens.backdrops["Settings"] = c.backdrop;
  std::vector<Obj> roots = menu::backdrop(m, "Settings", trains);
  roots.push_back(menu::clips());
  SettingsPanel sp = buildSettingsPanel(c, {"set_", "settings", menu::kClick, menu::kMusic});
  Obj ui = canvas("canvas", "SettingsCanvas", 0);
  ui.child(std::move(sp.panel));
  roots.push_back(std::move(ui));
  sp.component["backScene"] = "Home";
  roots.push_back(Obj("settings", "Settings").add(std::move(sp.component)).add(previewSource()));
  return menu::scene("Settings", std::move(roots), std::move(trains));
}

namespace {

// Searches depth first, an object before its children, and returns the first match or null. The
// pointer leads into the tree itself, so edits through it stick, but it must not be used after an
// array holding the object has grown.
Json* findById(Json& objects, const std::string& id) {
  for (Json& o : objects) {
    if (o.value("id", "") == id) return &o;
    if (o.contains("children"))
      if (Json* f = findById(o["children"], id)) return f;
  }
  return nullptr;
}

}  // namespace

// Changes the scene in place. A second call would add the button and the overlay again under the
// same ids.
void addSettingsOverlay(Json& gameplay, const SettingsContent& c) {
  Json& objects = gameplay["objects"];
  Json* pauseBox = findById(objects, "dlg_pause_box");
  if (!pauseBox) throw ContentError("GamePlay: the pause dialog (dlg_pause_box) is missing: no settings overlay");
  // Four buttons in two rows: the box stays low enough to clear the driving buttons along the
  // bottom edge in the smallest canvas.
  (*pauseBox)["components"][0]["sizeDelta"] = vec(glm::dvec2(600, 300));
  const std::pair<const char*, glm::dvec2> places[] = {
      {"dlg_pause_resume", {-135, 5}}, {"dlg_pause_restart", {135, 5}}, {"dlg_pause_home", {-135, -85}}};
  // Position and size are overwritten while the anchors stay as the pause dialog set them.
  // components[0] is taken to be the rect transform, and a button that is not found is passed over
  // without an error.
  for (Json& child : (*pauseBox)["children"])
    for (const auto& [id, at] : places)
      if (child.value("id", "") == id) {
        child["components"][0]["anchoredPosition"] = vec(at);
        child["components"][0]["sizeDelta"] = vec(glm::dvec2(250, 70));
      }
  (*pauseBox)["children"].push_back(button("dlg_pause_settings", "SettingsButton", centred({135, -85}, {250, 70}),
                                           "SETTINGS", {binding("pausesettings", "Settings", "Open")}, kHudButtonStyle)
                                        .json());

  // The prefix differs from the menu screen's "set_". The two clips are not added here, so the
  // GamePlay scene has to contain objects with these ids.
  SettingsPanel sp = buildSettingsPanel(c, {"pset_", "pausesettings", "clip_click", "clip_music"});
  Obj overlay = canvas("pset_canvas", "SettingsOverlay", 20, false);
  overlay.add(component("ModalLayer"));
  overlay.child(panel("pset_dim", "Dim", stretch(), {0, 0, 0, 0.55}, ""));
  overlay.child(std::move(sp.panel));
  // Growing `objects` may move its elements and leave pauseBox dangling, so the work on the pause
  // dialog has to be finished before this line.
  objects.push_back(overlay.json());
  sp.component["overlay"] = ref("pset_canvas");
  sp.component["returnTo"] = ref("dlg_pause");
  objects.push_back(Obj("pausesettings", "PauseSettings").add(std::move(sp.component)).add(previewSource()).json());
}

}  // namespace levelgen

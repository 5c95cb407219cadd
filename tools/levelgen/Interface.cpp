#include "Interface.h"

#include "Widgets.h"

namespace levelgen {
namespace {

using namespace ui;

constexpr double kDialogShade = 0.55;  // alpha of the layer behind a level dialog

// Panels and buttons of the driving interface: the theme's rounded corners.
Obj hudPanel(const std::string& id, const std::string& name, const Box& b, const Rgba& color = kHudPanel) {
  return panel(id, name, b, color, "rounded");
}

Obj hudButton(const std::string& id, const std::string& name, const Box& b, const std::string& caption, Json onClick) {
  return button(id, name, b, caption, {std::move(onClick)}, kHudButtonStyle);
}

// An action button: its icon above, the word under it ("Label", small); an empty word leaves
// the icon alone in the middle.
Obj iconButton(const std::string& id, const std::string& name, const Box& b, const std::string& icon,
               const std::string& word, Json onClick) {
  Obj o = button(id, name, b, "", {std::move(onClick)}, kHudButtonStyle);
  const Box iconBox = word.empty() ? centred({0, 0}, {44, 44}) : corner({0.5, 1}, {0, -12}, {54, 54});
  o.child(widget(id + "_icon", "Icon", iconBox).add(image(kWhite, icon)));
  if (!word.empty()) o.child(label(id + "_label", "Label", {{0, 0}, {1, 0}, {0.5, 0}, {0, 8}, {0, 30}}, word, 20));
  return o;
}

// The dial: the "arc" scale (its centre a quarter up from the bottom of its square), a needle
// and a limit mark turned about that centre by the Speedometer, the speed in big digits inside
// the arc with its unit under the centre, and the ends of the scale named.
constexpr double kDialSize = 228;                // [px], the arc's square
constexpr double kDialRadius = 0.98 * kDialSize / 2;  // [px], the scale's outer edge
constexpr int kDialMax = 100;                    // displayed units at the right end

// A bar along the radius from `r0` to `r1` [px], turned about the dial's centre.
Obj radial(const std::string& id, const std::string& name, double r0, double r1, double width, const Rgba& color,
           const std::string& sprite, double degrees) {
  const Box b{{0.5, 0.25}, {0.5, 0.25}, {0.5, -r0 / (r1 - r0)}, {0, 0}, {width, r1 - r0}};
  Json img = image(color, sprite);
  img["rotation"] = degrees;
  return widget(id, name, b).add(std::move(img));
}

Obj dial(const InterfaceIds& ids) {
  const double r = kDialRadius;
  Obj d = widget("ui_dial", "Speedometer", {{0, 0}, {0, 0}, {0, 0}, {16, -8}, {kDialSize, kDialSize}});
  d.add(image(kDim, "arc"));
  d.child(radial("ui_dial_limit", "LimitMark", 0.80 * r, 1.06 * r, 9, {0.90, 0.20, 0.20, 1}, "", 90));
  d.child(radial("ui_dial_needle", "Needle", 0.48 * r, 0.96 * r, 24, {1.0, 0.56, 0.12, 1}, "needle", 90));
  const Rgba small{0.72, 0.76, 0.82, 0.9};
  d.child(label("ui_dial_min", "ScaleMin", {{0.5, 0.25}, {0.5, 0.25}, {0.5, 1}, {-0.84 * r, -4}, {50, 24}}, "0", 16,
                4, small));
  d.child(label("ui_dial_max", "ScaleMax", {{0.5, 0.25}, {0.5, 0.25}, {0.5, 1}, {0.84 * r, -4}, {50, 24}},
                std::to_string(kDialMax), 16, 4, small));
  d.child(label(ids.speedText, "SpeedText", {{0.5, 0.25}, {0.5, 0.25}, {0.5, 0}, {0, 4}, {150, 74}}, "0", 64, 4));
  // Over the limit with the colour-blind-safe palette: a "!" disc beside the digits.
  Obj over = widget("ui_speed_over", "OverLimit", {{0.5, 0.25}, {0.5, 0.25}, {0, 0}, {66, 44}, {34, 34}});
  Json tint = component("PaletteTint");
  tint["role"] = "stop";
  over.add(image({0.85, 0.20, 0.20, 1}, "round")).add(std::move(tint));
  over.child(label("ui_speed_over_text", "Mark", stretch(), "!", 26, 4, {0.05, 0.05, 0.06, 1}));
  over.active(false);
  d.child(std::move(over));
  d.child(label("ui_speed_unit", "SpeedUnit", {{0.5, 0.25}, {0.5, 0.25}, {0.5, 1}, {0, 0}, {100, 26}}, "km/h", 18, 4,
                kDim));
  Json meter = component("Speedometer");
  meter["speedText"] = ref(ids.speedText, "Text");
  meter["limitText"] = ref(ids.limitText, "Text");
  meter["needle"] = ref("ui_dial_needle", "Image");
  meter["limitMark"] = ref("ui_dial_limit", "Image");
  meter["maxSpeed"] = kDialMax;
  meter["throttle"] = ref("slidercontroller", "SliderController");
  meter["overLimitMark"] = ref("ui_speed_over");
  d.add(std::move(meter));
  return d;
}

// Where the crash's picture in picture goes: left of the middle, right of the speedometer's
// dial (which stands above its panel), between the station panel above and the dial below, at
// the smallest canvas too (1088 x 612 reference px). The picture fills the widget; four bars
// frame it.
Obj crashInsetFrame() {
  Obj f = widget(kCrashInset, "CrashInset", corner({0, 0.5}, {276, 12}, {384, 216}));
  const Rgba edge{0.08, 0.10, 0.14, 0.92};
  const double t = 6;  // [reference px] the frame's width
  f.child(panel(std::string(kCrashInset) + "_top", "Top", {{0, 1}, {1, 1}, {0.5, 0}, {0, 0}, {2 * t, t}}, edge, ""));
  f.child(panel(std::string(kCrashInset) + "_bottom", "Bottom", {{0, 0}, {1, 0}, {0.5, 1}, {0, 0}, {2 * t, t}}, edge, ""));
  f.child(panel(std::string(kCrashInset) + "_left", "Left", {{0, 0}, {0, 1}, {1, 0.5}, {0, 0}, {t, 0}}, edge, ""));
  f.child(panel(std::string(kCrashInset) + "_right", "Right", {{1, 0}, {1, 1}, {0, 0.5}, {0, 0}, {t, 0}}, edge, ""));
  f.active(false);
  return f;
}

Obj mainCanvas(const InterfaceIds& ids) {
  Obj c = canvas(ids.mainCanvas, "MainCanves", 1, false);
  // The speedometer: the dial, and the limit beside it as a round limit sign (white disc, red
  // rim), the way it stands by the track.
  Obj speed = hudPanel("ui_speed_panel", "SpeedPanel", corner({0, 0}, {20, 20}, {390, 170}));
  speed.child(dial(ids));
  Obj sign = widget("ui_limit_sign", "LimitSign", corner({1, 0.5}, {-18, 4}, {96, 96}));
  sign.add(image({0.85, 0.20, 0.20, 1}, "round"));
  sign.child(widget("ui_limit_face", "Face", centred({0, 0}, {74, 74})).add(image(kWhite, "round")));
  sign.child(label(ids.limitText, "LimitText", centred({0, 0}, {74, 74}), "25", 34, 4, {0.08, 0.08, 0.10, 1}));
  sign.child(label("ui_limit_caption", "LimitCaption", corner({0.5, 1}, {0, 20}, {96, 20}), "LIMIT", 16, 4, kDim));
  speed.child(std::move(sign));
  c.child(std::move(speed));

  Obj xp = hudPanel("ui_xp_panel", "XpPanel", corner({0, 1}, {130, -20}, {220, 70}));
  xp.child(label("ui_xp_caption", "XpCaption", {{0, 0}, {0.4, 1}, {0.5, 0.5}, {0, 0}, {0, 0}}, "XP", 26));
  xp.child(label(ids.xpText, "XpText", {{0.4, 0}, {1, 1}, {0.5, 0.5}, {0, 0}, {0, 0}}, "0", 36));
  c.child(std::move(xp));
  c.child(crashInsetFrame());

  return c;
}

// The countdown runs from the level's first frame, behind the level-start dialogs and through
// the wait after an outcome, so it must not sit on a canvas that those hide.
Obj countdownCanvas(const InterfaceIds& ids) {
  Obj c = canvas(ids.countdownCanvas, "CountdownCanvas", 1, true);
  Obj timer = hudPanel("ui_countdown_panel", "CountdownPanel", corner({0.5, 1}, {0, -20}, {240, 70}));
  timer.child(widget(ids.countdown, "Countdown", stretch()).add(text("0 : 0", 40)).add(component("Timer")));
  c.child(std::move(timer));
  return c;
}

Obj throttleSlider(const std::string& id) {
  SliderLook look;
  look.direction = 2;  // bottom to top
  look.back = kHudPanel;
  look.backSprite = "rounded";
  look.fill = {0.3, 0.8, 0.3, 0.9};
  look.handle = {0.95, 0.95, 0.95, 1};
  look.handleSprite = "lever";  // a grooved grip: the throttle reads as a lever
  Obj o = slider(id, "ThrottleSlider", {{1, 0.22}, {1, 0.76}, {1, 0.5}, {-30, 0}, {90, 0}}, look);
  // Notches mark every quarter beside the slot the lever runs in.
  for (int q = 0; q <= 4; ++q) {
    const double at = 0.04 + 0.92 * q / 4.0;
    o.child(panel(id + "_notch" + std::to_string(q), "Notch", {{0.02, at}, {0.16, at}, {0.5, 0.5}, {0, 0}, {0, 3}},
                  {0.72, 0.76, 0.82, 0.8}, ""));
  }
  // Clear of the grip, which stands half its height over the slot at full throttle.
  o.child(label(id + "_caption", "Caption", {{0.5, 1}, {0.5, 1}, {0.5, 0}, {0, 26}, {140, 30}}, "THROTTLE", 20));
  return o;
}

Obj drivingCanvas(const InterfaceTargets& t, const InterfaceIds& ids) {
  Obj c = canvas(ids.uiCanvas, "Ui_canvas", 2, false);
  c.child(throttleSlider(ids.throttle));
  c.child(iconButton(ids.brakeButton, "BrakeButton", corner({1, 0}, {-150, 30}, {150, 110}), "brake", "BRAKE",
                     binding(t.gameController, "GameController", "brakeButtonClick")));
  c.child(iconButton(ids.hornButton, "HornButton", corner({1, 0}, {-320, 30}, {140, 110}), "horn", "HORN",
                     binding(t.gameController, "GameController", "Play_horn_sound", ref(t.hornClip))));
  c.child(iconButton(ids.cameraButton, "CameraButton", corner({1, 0}, {-480, 30}, {140, 110}), "camera", "VIEW",
                     binding(t.levelManager, "LevelObjectivesManager", "switchcamra")));
  return c;
}

Obj generalCanvas(const InterfaceTargets& t, const InterfaceIds& ids) {
  Obj c = canvas(ids.generalCanvas, "GeneralCanvas", 3, true);
  c.child(iconButton(ids.pauseButton, "PauseButton", corner({0, 1}, {20, -20}, {90, 70}), "pause", "",
                     binding(t.gameController, "GameController", "PauseBtn")));
  Obj coins = hudPanel("ui_coin_panel", "CoinPanel", corner({1, 1}, {-20, -20}, {220, 70}));
  coins.child(widget("ui_coin_icon", "CoinIcon", {{0, 0.5}, {0, 0.5}, {0, 0.5}, {10, 0}, {50, 50}})
                  .add(image({1.0, 0.82, 0.2, 1}, "round")));
  coins.child(label(ids.coinText, "CoinText", {{0.3, 0}, {1, 1}, {0.5, 0.5}, {0, 0}, {0, 0}}, "0", 32, 5));
  c.child(std::move(coins));
  // Says who drives while the autopilot has the throttle (P / the pad's left shoulder).
  Obj badge = hudPanel(kAutopilotBadge, "AutopilotBadge", corner({0, 1}, {20, -100}, {200, 46}), kAccent);
  badge.active(false).child(label(std::string(kAutopilotBadge) + "_text", "Text", stretch(), "AUTOPILOT", 24));
  c.child(std::move(badge));
  return c;
}

Obj tutorial(const InterfaceTargets& t, const InterfaceIds& ids) {
  Obj d = dimmer(ids.tutorial, "Toturial", kDialogShade);
  // The OK is the dialog's own child, laid over the bottom of the box.
  Obj box = hudPanel(ids.tutorial + "_box", "Panel", centred({0, 0}, {760, 420}));
  box.child(label(ids.tutorial + "_title", "Title", corner({0.5, 1}, {0, -20}, {700, 56}), "HOW TO DRIVE", 40));
  // The keys are the player's own: KeyHints writes the text from this form on showing.
  const std::string body =
      "Slide the throttle (or {ThrottleUp} / {ThrottleDown}) to set the speed.\n"
      "Brake with the brake button ({Brake}), sound the horn ({Horn})\n"
      "and change the view with VIEW ({Camera}).\n"
      "Keep under the speed limit for experience points\n"
      "and stop inside every station.";
  Json hints = component("KeyHints");
  hints["format"] = body;
  box.child(label(ids.tutorial + "_body", "Body", centred({0, 10}, {700, 220}), body, 24).add(std::move(hints)));
  d.child(std::move(box));
  d.child(focusedFirst(hudButton(ids.tutorial + "_ok", "CancelButton", centred({0, -160}, {220, 64}), "OK",
                                binding(t.gameController, "GameController", "TutorialCancel_Button_Click"))));
  return modal(d, {ids.tutorial + "_ok"});
}

// Child 0 is the box whose child 1 carries the message; child 1 is the OK button (laid over the
// bottom of the box), hidden while the next-station message shows. Low and compact, so the
// message leaves room under the station panel for the floating texts while the train drives.
Obj objective(const InterfaceTargets& t, const InterfaceIds& ids) {
  Obj d = dimmer(ids.objective, "ObjectiveDialouge", kDialogShade);
  Obj box = hudPanel(ids.objective + "_box", "Panel", centred({0, -16}, {640, 190}));
  box.child(label(ids.objective + "_title", "Title", corner({0.5, 1}, {0, -8}, {600, 40}), "OBJECTIVE", 30));
  box.child(label(ids.objective + "_text", "Message", centred({0, 12}, {600, 56}),
                  "    -> Drive the train to the station and stop inside the platform zone.", 24));
  d.child(std::move(box));
  d.child(focusedFirst(hudButton(ids.objective + "_ok", "OkButton", centred({0, -73}, {200, 56}), "OK",
                                binding(t.gameController, "GameController", "ObjectiveDialogueOk_Button_Click"))));
  modal(d, {ids.objective + "_ok"});
  // As the next-station message (its OK hidden) it passes while the train drives on.
  return d.set("ModalLayer", "onlyWhile", levelgen::ref(ids.objective + "_ok"));
}

Obj pauseDialog(const InterfaceTargets& t, const InterfaceIds& ids) {
  Obj d = dimmer(ids.pause, "PauseDialogue", kDialogShade);
  Obj box = hudPanel(ids.pause + "_box", "Panel", centred({0, 0}, {520, 420}));
  box.child(label(ids.pause + "_title", "Title", corner({0.5, 1}, {0, -20}, {460, 60}), "PAUSED", 40));
  box.child(focusedFirst(hudButton(ids.resumeButton, "ResumeButton", centred({0, 50}, {300, 70}), "RESUME",
                                  binding(t.gameController, "GameController", "ResumeBtn"))));
  box.child(hudButton(ids.pause + "_restart", "RestartButton", centred({0, -40}, {300, 70}), "RESTART",
                   binding(t.gameController, "GameController", "RestartBtn")));
  box.child(hudButton(ids.pause + "_home", "HomeButton", centred({0, -130}, {300, 70}), "HOME",
                   binding(t.gameController, "GameController", "HomeBtn")));
  d.child(std::move(box));
  modal(d, {ids.resumeButton});
  // The key or pad button that paused closes the dialog again.
  return d.set("CancelHandler", "alsoOn", "Pause");
}

// Child 0 is the box; its child 2 carries the cause of the failure.
Obj failDialog(const InterfaceIds& ids) {
  Obj d = dimmer(ids.fail, "FailDialouge", kDialogShade);
  Obj box = hudPanel(ids.fail + "_box", "Panel", centred({0, 0}, {640, 320}), {0.35, 0.06, 0.06, 0.9});
  box.child(label(ids.fail + "_title", "Title", corner({0.5, 1}, {0, -20}, {580, 60}), "LEVEL FAILED", 44));
  box.child(widget(ids.fail + "_icon", "Icon", centred({0, 20}, {80, 80})).add(image({1, 0.8, 0.2, 1}, "ring")));
  box.child(label(ids.fail + "_cause", "Cause", corner({0.5, 0}, {0, 30}, {580, 80}), "You left the station too early.", 28));
  d.child(std::move(box));
  return d;
}

}  // namespace

std::vector<Obj> buildInterface(const InterfaceTargets& t, const InterfaceIds& ids) {
  std::vector<Obj> out;
  out.push_back(mainCanvas(ids));
  out.push_back(countdownCanvas(ids));
  out.push_back(drivingCanvas(t, ids));
  out.push_back(generalCanvas(t, ids));
  Obj dialogs = canvas("ui_dialogs", "DialogCanvas", 10, true);
  dialogs.child(tutorial(t, ids));
  dialogs.child(objective(t, ids));
  dialogs.child(pauseDialog(t, ids));
  dialogs.child(failDialog(ids));
  out.push_back(std::move(dialogs));
  return out;
}

}  // namespace levelgen

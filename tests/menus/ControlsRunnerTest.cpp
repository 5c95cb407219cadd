// The Controls section of the shipped settings screen through the headless runner, driven only
// by the keyboard or only by the pad; then the runner starts again on the same store and the
// new bindings drive the game.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/RunnerHarness.h"

namespace {

using nlohmann::json;

std::string shippedAssets() { return std::string(NEXTSTOP_ASSETS_DIR); }

// One tap every 0.1 s from 0.5 s on; "print" entries print the object with that id.
std::string script(const std::vector<json>& steps) {
  json out = json::array();
  double at = 0.5;
  for (json s : steps) {
    s["at"] = at;
    out.push_back(s);
    at += 0.1;
  }
  return out.dump();
}

json key(const char* k) { return {{"key", k}}; }
json pad(const char* b) { return {{"pad", b}}; }
json axis(const char* a, double v) { return {{"axis", a}, {"value", v}}; }
json print(const std::string& id) { return {{"print", "#" + id}}; }

apptest::RunOutput run(const std::string& scene, const std::string& prefs, const std::vector<json>& steps,
                       std::vector<std::string> extra = {}) {
  std::vector<std::string> args = {"--scene", scene, "--assets", shippedAssets(), "--prefs", prefs,
                                   "--script", apptest::writeScript(script(steps)), "--seconds",
                                   std::to_string(0.6 + 0.1 * double(steps.size()))};
  args.insert(args.end(), extra.begin(), extra.end());
  return apptest::runHeadless(args);
}

// The texts of the printed objects, in order.
std::vector<std::string> texts(const apptest::RunOutput& r) {
  std::vector<std::string> out;
  for (const json& j : r.json()) out.push_back(j.at("text").is_string() ? j.at("text").get<std::string>() : "");
  return out;
}

std::vector<double> throttleValues(const apptest::RunOutput& r) {
  std::vector<double> out;
  for (const json& j : r.json()) out.push_back(apptest::componentIn(j, "Slider").at("value").get<double>());
  return out;
}

const std::vector<json> kToControlsByKeys = {key("Down"), key("Right"), key("Right"), key("Right"), key("Return"),
                                             key("Down"), key("Left")};  // on "Throttle up"
const std::vector<json> kToControlsByPad = {pad("DpadDown"), pad("DpadRight"), pad("DpadRight"), pad("DpadRight"),
                                            pad("A"), pad("DpadDown"), pad("DpadLeft")};

// Into the level past the objective dialog, with the throttle at 0.6.
const std::vector<json> kDriving = {{{"click", "#dlg_objective_ok"}}, {{"slider", "#ui_throttle"}, {"value", 0.6}}};
const std::vector<std::string> kLevelOne = {"--set-int", "Level=1", "--set-int", "tutorial=1"};

template <class T>
std::vector<T> join(std::vector<T> a, const std::vector<T>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(ControlsThroughTheRunner, KeyboardOnlyRebindsBrakeToBAndItHoldsAfterARestart) {
  const std::string prefs = apptest::tempPath("keys.db");
  const auto settings = run("Settings", prefs, join<json>(kToControlsByKeys, {
      key("Down"), key("Down"), key("Down"), key("Down"),  // "Horn"
      key("Return"), key("B"),                             // the horn takes B first
      key("Up"), key("Return"), key("B"),                  // then the brake asks for it
      print("set_controls_conflict_text"),
      key("Return"),                                       // Swap has the focus
      print("set_controls_keys_Brake"), print("set_controls_keys_Horn"),
  }));
  ASSERT_EQ(settings.code, 0) << settings.err;
  EXPECT_EQ(texts(settings), (std::vector<std::string>{"B: Already used by Horn", "B", "Space"}));

  const auto drive = run("GamePlay", prefs, join<json>(kDriving, {
      key("Space"), print("ui_throttle"),  // no longer the brake
      key("B"), print("ui_throttle"),
  }), join<std::string>({"--set-string", "Bind.Camera=Key:Banana"}, kLevelOne));
  ASSERT_EQ(drive.code, 0) << drive.err;
  EXPECT_EQ(throttleValues(drive), (std::vector<double>{0.6, 0.0}));
  // A damaged binding read at the start: one line, and the camera keeps its default.
  int lines = 0;
  for (const std::string& l : drive.log) lines += l.find("bindings: Bind.Camera") != std::string::npos ? 1 : 0;
  EXPECT_EQ(lines, 1);
}

TEST(ControlsThroughTheRunner, GamepadOnlyRebindsBrakeAndTheLeverAndHotPlugKeepsThem) {
  const std::string prefs = apptest::tempPath("pad.db");
  const auto settings = run("Settings", prefs, join<json>(kToControlsByPad, {
      pad("DpadDown"), pad("DpadDown"), pad("DpadDown"),  // "Brake"
      pad("A"), pad("X"),                                 // X is the horn's
      print("set_controls_conflict_text"), pad("A"),      // swap: brake X, horn B
      pad("A"), pad("B"),                                 // and B back from the horn
      print("set_controls_conflict_text"), pad("A"),
      pad("DpadUp"), pad("A"), axis("RightTrigger", 0.9), // the lever takes the right trigger
      print("set_controls_conflict_text"), pad("A"), axis("RightTrigger", 0.0),
      print("set_controls_pad_Brake"), print("set_controls_pad_Horn"), print("set_controls_pad_Throttle"),
  }));
  ASSERT_EQ(settings.code, 0) << settings.err;
  EXPECT_EQ(texts(settings), (std::vector<std::string>{"X: Already used by Horn", "B: Already used by Horn",
                                                       "RT: Already used by Throttle up", "B", "X", "RT"}));

  const auto drive = run("GamePlay", prefs, join<json>(kDriving, {
      pad("X"), print("ui_throttle"),                       // the horn again
      pad("B"), print("ui_throttle"),                       // the brake
      axis("RightTrigger", 0.1), print("ui_throttle"),      // inside the dead zone: nothing
      axis("RightTrigger", 0.5), print("ui_throttle"),      // half travel, half throttle
      {{"gamepad", "disconnect"}}, print("ui_throttle"),    // pulled out: the throttle stays where it was
      {{"gamepad", "connect"}}, pad("B"), print("ui_throttle"),
      axis("RightTrigger", 0.7), print("ui_throttle"),
  }), join<std::string>({"--set-int", "Settings.PauseWhenAway=0"}, kLevelOne));  // pulling the pad out would pause
  ASSERT_EQ(drive.code, 0) << drive.err;
  EXPECT_EQ(throttleValues(drive), (std::vector<double>{0.6, 0.0, 0.0, 0.5, 0.5, 0.0, 0.7}));
}

TEST(ControlsThroughTheRunner, ResetOnTheControlsTabResetsTheBindings) {
  const std::string prefs = apptest::tempPath("reset.db");
  const auto r = run("Settings", prefs, {{{"click", "#set_tab3"}}, {{"click", "#set_reset"}}, {{"click", "#set_resetdialog_yes"}},
                                         print("set_controls_keys_Brake")},
                     {"--set-string", "Bind.Brake=Key:B", "--dump-prefs"});
  ASSERT_EQ(r.code, 0) << r.err;
  const auto lines = r.outLines();
  ASSERT_EQ(lines.size(), 2u) << r.out;
  EXPECT_EQ(json::parse(lines[0]).at("text"), "Space");
  EXPECT_FALSE(json::parse(lines[1]).at("prefs").contains("Bind.Brake"));
}

}  // namespace

// levelgen's menu reveals: a reveal hides its objects first, so it must not take a control (it
// could not be clicked until it shows) or an object a screen switches itself (the result
// screen's stars and captions would be undone).
#include <gtest/gtest.h>

#include <string>

#include "Content.h"
#include "SceneJson.h"
#include "Touches.h"

namespace {

using levelgen::component;
using levelgen::Json;
using levelgen::Obj;

// "Home" with a canvas holding the title, the tagline and the coin badge.
Json homeScene(bool titleIsButton, bool taglineSwitched) {
  Obj canvas("canvas", "Canvas");
  canvas.add(component("Canvas"));
  Obj title("title", "Title");
  if (titleIsButton) title.add(component("Button"));
  canvas.child(std::move(title)).child(Obj("tagline", "Tagline")).child(Obj("coins", "CoinBadge"));
  Obj script("result", "LevelComplete");
  Json l = component("LevelCompleteScript");
  if (taglineSwitched) l["overText"] = levelgen::ref("tagline");
  script.add(std::move(l));
  Json scene;
  scene["objects"] = Json::array({canvas.json(), script.json()});
  return scene;
}

TEST(RevealRule, RefusesControlsAndSwitchedObjects) {
  struct Case {
    const char* name;
    bool titleIsButton, taglineSwitched;
    const char* error;  // empty: accepted
  };
  const Case cases[] = {
      {"plain", false, false, ""},
      {"a button", true, false, "reveal: \"title\" holds a button or slider"},
      {"switched elsewhere", false, true, "reveal: \"tagline\" is switched by another component"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Json scene = homeScene(c.titleIsButton, c.taglineSwitched);
    if (*c.error) {
      try {
        levelgen::addSceneTouches("Home", scene);
        ADD_FAILURE() << "accepted";
      } catch (const levelgen::ContentError& e) {
        EXPECT_EQ(std::string(e.what()), c.error);
      }
      continue;
    }
    levelgen::addSceneTouches("Home", scene);
    const Json& canvas = scene["objects"][0];
    const Json& anim = canvas["components"].back();
    ASSERT_EQ(anim.value("type", ""), "UiAnimation");
    ASSERT_EQ(anim["uiObjects"].size(), 3u);
    EXPECT_EQ(anim["uiObjects"][0]["ref"], "title");
    EXPECT_EQ(anim["uiObjects"][2]["ref"], "coins");
  }
}

}  // namespace

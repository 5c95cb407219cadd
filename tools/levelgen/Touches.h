#pragma once
// The helpers every generated scene carries (F9 screenshots), the reveal and the advert of the
// menus, and the gameplay scene's random sky and the fair that shows only in some levels
// (content/gameplay/touches.json).
#include <filesystem>
#include <string>

#include "Content.h"
#include "SceneJson.h"

namespace levelgen {

// TakeScreenshot in every scene; LevelEnd: the Home button shows a loaded interstitial; on every
// menu screen the title, captions and coins come in turn (buttons stay put, so a quick player's
// click always lands). Throws ContentError for a reveal of a control or of a switched object.
void addSceneTouches(const std::string& sceneName, Json& scene);

// Terrian with the skies of touches.json and one fair per level route of levels 3, 5, 8, 10.
// Throws ContentError for a missing or bad touches.json.
void addGamePlayTouches(Json& scene, const Content& content, const std::filesystem::path& contentDir);

}  // namespace levelgen

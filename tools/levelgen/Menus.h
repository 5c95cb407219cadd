#pragma once
// The menu scenes generated from content/menus: "Home", "ModeSelection", "TrainSelection",
// "LevelSelection" and "LevelEnd". Each screen is a 3D backdrop, one canvas
// of its own widgets, the screen's component and a loading overlay.
#include <map>
#include <string>
#include <vector>

#include "MenusContent.h"
#include "SceneJson.h"
#include "Widgets.h"

namespace levelgen {

// Scene name -> scene, in build order.
std::vector<std::pair<std::string, Json>> buildMenuScenes(const MenusContent& c);

namespace menu {

// Ids every menu scene shares.
inline const std::string kCamera = "maincamera";
inline const std::string kClick = "clip_click";
inline const std::string kMusic = "clip_music";

Json scene(const std::string& name, std::vector<Obj> roots, std::vector<Json> extra = {});
Obj mainCamera(const V3& at, const glm::dvec3& euler);
Obj clips(bool withMusic = true);
// Plays the clip on the main camera's source each time the object is shown, `delay` s later.
Json soundOnShow(const std::string& clipId, double delay = 0.0);  // withMusic: the menus' looping track too
// The binding that plays the click on the main camera.
Json click();
Json call(const std::string& target, const std::string& component, const std::string& method);
Json call(const std::string& target, const std::string& component, const std::string& method, Json arg);
// A component that presses the first clickable of `buttons` on Escape or the pad's B.
Json backKey(const std::vector<std::string>& buttons);
// A title with a soft shadow, legible over the 3D backdrop, anchored at the top centre.
Obj title(const std::string& id, const std::string& s, double y, int size);
// Backdrop, train and camera of a screen.
std::vector<Obj> backdrop(const MenusContent& c, const std::string& sceneName, std::vector<Json>& trains);

Json buildTrainSelection(const MenusContent& c);
Json buildLevelEnd(const MenusContent& c);

}  // namespace menu
}  // namespace levelgen

/*
 * Leaves for the scene at build index 1 as soon as the component starts.
 */
#include "menus/FirstMenu.h"

#include "engine/core/SceneManager.h"

namespace menus {

void FirstMenu::start() { engine::SceneManager::instance().loadScene(1); }

}  // namespace menus

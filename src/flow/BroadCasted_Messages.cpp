/*
 * Loads a fixed scene by name for each call, with no check or delay.
 */
#include "flow/BroadCasted_Messages.h"

#include "engine/core/SceneManager.h"

namespace flow {

void BroadCasted_Messages::Load_FinalScene() { engine::SceneManager::instance().loadScene("LevelEnd"); }

void BroadCasted_Messages::Load_Home() { engine::SceneManager::instance().loadScene("Home"); }

}  // namespace flow

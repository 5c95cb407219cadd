/*
 * Searches the scene by component type name, so callers need not include the component's class.
 */
#include "trackside/SceneLookup.h"

#include "engine/core/SceneManager.h"

namespace trackside {

engine::GameObject* firstActiveWith(std::string_view typeName) {
  engine::GameObject* found = nullptr;
  engine::SceneManager::instance().forEachObject([&](engine::GameObject& o) {
    // The callback cannot end the walk, so testing `found` keeps the first match.
    if (!found && o.activeInHierarchy() && o.getComponent(typeName)) found = &o;
  });
  return found;
}

}  // namespace trackside

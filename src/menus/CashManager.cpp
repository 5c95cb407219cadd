/*
 * Reads two stored ints by the object's name and logs them; the plain name reads as 0 when unset.
 */
#include "menus/CashManager.h"

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "progress/ProgressKeys.h"

namespace menus {

void CashManager::start() {
  const std::string& n = gameObject().name();
  engine::Log::debug("ok_" + std::to_string(progress::getItem(n, progress::kTextCash)));
  engine::Log::debug("ok" + std::to_string(engine::Prefs::getInt(n, 0)));
}

}  // namespace menus

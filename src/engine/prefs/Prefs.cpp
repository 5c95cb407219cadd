/*
 * Forwards to the current engine's store, looked up afresh each call.
 */
#include "engine/prefs/Prefs.h"

#include "engine/runtime/Engine.h"

namespace engine {
PrefsStore& Prefs::store() { return Engine::current().prefs(); }
}  // namespace engine

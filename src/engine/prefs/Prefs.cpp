#include "engine/prefs/Prefs.h"

#include "engine/core/Engine.h"

namespace engine {
PrefsStore& Prefs::store() { return Engine::current().prefs(); }
}  // namespace engine

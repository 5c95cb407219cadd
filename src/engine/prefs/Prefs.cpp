/*
 * Returns the store that PrefsStore::current() gives, after asserting one exists.
 */
#include "engine/prefs/Prefs.h"

#include <cassert>

namespace engine {
PrefsStore& Prefs::store() {
  PrefsStore* s = PrefsStore::current();
  assert(s && "no Engine exists");
  return *s;
}
}  // namespace engine

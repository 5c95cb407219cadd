// The one list of component types. Each type declares its fields and methods in its own
// static reflect(); this list only names them.
#include "app/Registry.h"

#include "engine/core/Registry.h"

namespace app {

void registerAllTypes() {
  auto& r = engine::Registry::global();
  (void)r;
  // engine
  // game
}

}  // namespace app

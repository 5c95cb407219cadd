// The one list of component types, engine first, then the game from the lowest folder up. Each
// type declares its fields and methods in its own static reflect(); each folder's file names
// its types in the order they register.
#include "app/registry/Registry.h"

#include "app/registry/TypeLists.h"
#include "engine/core/Registry.h"

namespace app {

void registerAllTypes() {
  auto& r = engine::Registry::global();
  registerEngineTypes(r);
  registerDrivingTypes(r);
  registerLevelTypes(r);
  registerPassengersTypes(r);
  registerStationsTypes(r);
  registerTracksideTypes(r);
  registerFlowTypes(r);
  registerDriversTypes(r);
  registerMenusTypes(r);
  registerAdsTypes(r);
}

}  // namespace app

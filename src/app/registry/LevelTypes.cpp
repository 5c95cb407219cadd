// The level types: level setup and the route map.
#include "app/registry/TypeLists.h"

#include "engine/core/Registry.h"
#include "level/LevelObjectivesManager.h"
#include "level/Map.h"
#include "level/MapRoute.h"

namespace app {

void registerLevelTypes(engine::Registry& r) {
  r.add<level::LevelObjectivesManager>("LevelObjectivesManager");
  r.add<level::Map>("Map");
  r.add<level::MapRoute>("MapRoute");
}

}  // namespace app

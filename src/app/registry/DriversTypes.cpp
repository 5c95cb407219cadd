// The drivers types: what drives the throttle besides the player's hand: keys and pad, the autopilot.
#include "app/registry/TypeLists.h"

#include "engine/core/Registry.h"
#include "drivers/Autopilot.h"
#include "drivers/DriverInput.h"

namespace app {

void registerDriversTypes(engine::Registry& r) {
  r.add<drivers::Autopilot>("Autopilot");
  r.add<drivers::DriverInput>("DriverInput");
}

}  // namespace app

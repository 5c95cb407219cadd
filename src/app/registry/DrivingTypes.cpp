// The driving types: path followers, throttle, camera views, wheels, the speed dial.
#include "app/registry/TypeLists.h"

#include "engine/core/Registry.h"
#include "driving/Brake.h"
#include "driving/Camera_Views.h"
#include "driving/Race.h"
#include "driving/RotationForWheel.h"
#include "driving/SliderController.h"
#include "driving/Speedometer.h"
#include "driving/Steering.h"
#include "driving/VehicleSound.h"
#include "driving/WayPath.h"
#include "driving/WayPointSetter.h"
#include "driving/WayPoints.h"
#include "driving/WheelSpin.h"

namespace app {

// Runs second, straight after the engine's types. It keeps no state and only adds, so a repeated
// registerAllTypes() just walks the same list again.
void registerDrivingTypes(engine::Registry& r) {
  // WayPoints comes ahead of WayPath, whose path field points to one. The order is this list's
  // own: the includes above are sorted by name and do not set it.
  r.add<driving::WayPoints>("WayPoints");
  r.add<driving::WayPath>("WayPath");
  r.add<driving::WayPointSetter>("WayPointSetter");
  r.add<driving::SliderController>("SliderController");
  r.add<driving::Steering>("Steering");
  r.add<driving::Brake>("Brake");
  r.add<driving::Race>("Race");
  r.add<driving::Camera_Views>("Camera_Views");
  r.add<driving::RotationForWheel>("RotationForWheel");
  r.add<driving::VehicleSound>("VehicleSound");
  r.add<driving::WheelSpin>("WheelSpin");
  r.add<driving::Speedometer>("Speedometer");
}

}  // namespace app

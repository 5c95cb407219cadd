// The passengers types: boarding, alighting and people on foot.
#include "app/registry/TypeLists.h"

#include "engine/core/Registry.h"
#include "passengers/Agentcontroller.h"
#include "passengers/Anim_Handler.h"
#include "passengers/ClipMotion.h"
#include "passengers/DropObjective.h"
#include "passengers/IKControl.h"
#include "passengers/IsLastDrop.h"
#include "passengers/SplineWalker.h"
#include "passengers/passengerController.h"

namespace app {

// Fourth of the ten groups, between level and stations. Eight passenger headers supply nine types,
// so the includes cannot serve as a checklist for this list.
void registerPassengersTypes(engine::Registry& r) {
  r.add<passengers::SplineWalker>("SplineWalker");
  r.add<passengers::Agentcontroller>("Agentcontroller");
  // Agentcontroller_Drop has no include named after it and relies on one of the headers above to
  // declare it.
  r.add<passengers::Agentcontroller_Drop>("Agentcontroller_Drop");
  r.add<passengers::Anim_Handler>("Anim_Handler");
  r.add<passengers::passengerController>("passengerController");
  r.add<passengers::IKControl>("IKControl");
  r.add<passengers::DropObjective>("DropObjective");
  r.add<passengers::IsLastDrop>("IsLastDrop");
  r.add<passengers::ClipMotion>("ClipMotion");
}

}  // namespace app

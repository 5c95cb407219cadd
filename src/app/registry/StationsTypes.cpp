// The stations types: station stops, their cut-scenes and the station interface.
#include "app/registry/TypeLists.h"

#include "engine/core/Registry.h"
#include "level/LevelObjectivesManager.h"  // the field type of several stops, complete for reflect()
#include "stations/AnimationController.h"
#include "stations/FollowCurrentStation.h"
#include "stations/LevelObjectives.h"
#include "stations/PassengerStage.h"
#include "stations/StationHud.h"
#include "stations/StationStage.h"
#include "stations/StationAnnouncer.h"
#include "stations/StopCue.h"
#include "stations/TrainAnimManager.h"
#include "stations/TrainStandIn.h"

namespace app {

void registerStationsTypes(engine::Registry& r) {
  r.add<stations::PassengerStage>("PassengerStage");
  r.add<stations::LevelObjectives>("LevelObjectives");
  r.add<stations::TrainAnimManager>("TrainAnimManager");
  r.add<stations::AnimationController>("AnimationController");
  r.add<stations::StationStage>("StationStage");
  r.add<stations::StationHud>("StationHud");
  r.add<stations::StopCue>("StopCue");
  r.add<stations::StationAnnouncer>("StationAnnouncer");
  r.add<stations::FollowCurrentStation>("FollowCurrentStation");
  r.add<stations::TrainStandIn>("TrainStandIn");
}

}  // namespace app

// The trackside types: trigger points, signals, crashes and road traffic.
#include "app/registry/TypeLists.h"

#include "engine/core/Registry.h"
#include "trackside/AnimateText.h"
#include "trackside/ClipSlide.h"
#include "trackside/CrossingBell.h"
#include "trackside/Explosion.h"
#include "trackside/PointTrigger.h"
#include "trackside/SignalNumber.h"
#include "trackside/SpeedLimiter.h"
#include "trackside/Traffic2DSignal.h"
#include "trackside/TrafficCollision.h"
#include "trackside/TrafficControllerAI.h"
#include "trackside/TrafficManager.h"
#include "trackside/Traffic_RayCast.h"
#include "trackside/CrashInset.h"
#include "trackside/TrainCrash.h"

namespace app {

// Sixth of the ten groups, after stations and before flow. The fourteen trackside headers above
// match the fourteen lines here one to one, which gives a quick check after a type is added or
// taken out.
void registerTracksideTypes(engine::Registry& r) {
  r.add<trackside::PointTrigger>("PointTrigger");
  r.add<trackside::SpeedLimiter>("SpeedLimiter");
  r.add<trackside::SignalNumber>("SignalNumber");
  r.add<trackside::TrafficManager>("TrafficManager");
  r.add<trackside::CrossingBell>("CrossingBell");
  // The autopilot's signalHazard reaches this class through its static functions, not through the
  // name given here, so a change to this string leaves that link as it is.
  r.add<trackside::Traffic2DSignal>("Traffic2DSignal");
  r.add<trackside::AnimateText>("AnimateText");
  r.add<trackside::ClipSlide>("ClipSlide");
  r.add<trackside::TrainCrash>("TrainCrash");
  r.add<trackside::CrashInset>("CrashInset");
  r.add<trackside::TrafficCollision>("TrafficCollision");
  r.add<trackside::Traffic_RayCast>("Traffic_RayCast");
  r.add<trackside::TrafficControllerAI>("TrafficControllerAI");
  r.add<trackside::Explosion>("Explosion");
}

}  // namespace app

// The flow types: the gameplay controller, countdown, result screen and interface effects.
#include "app/registry/TypeLists.h"

#include "engine/core/Registry.h"
#include "flow/BroadCasted_Messages.h"
#include "flow/GameController.h"
#include "flow/LevelCompleteScript.h"
#include "flow/ResultReport.h"
#include "flow/PopIn.h"
#include "flow/SafeShapes.h"
#include "flow/Shake.h"
#include "flow/SoundOnShow.h"
#include "flow/TakeScreenshot.h"
#include "flow/Terrian.h"
#include "flow/Timer.h"
#include "flow/UiAnimation.h"
#include "flow/enableComponent.h"

namespace app {

// Seventh of the ten groups, after trackside and before drivers, whose Autopilot looks up the
// scene's GameController when it starts.
void registerFlowTypes(engine::Registry& r) {
  r.add<flow::Timer>("Timer");
  r.add<flow::GameController>("GameController");
  r.add<flow::BroadCasted_Messages>("BroadCasted_Messages");
  r.add<flow::PopIn>("PopIn");
  r.add<flow::Shake>("Shake");
  r.add<flow::SafeShapes>("SafeShapes");
  r.add<flow::SoundOnShow>("SoundOnShow");
  r.add<flow::LevelCompleteScript>("LevelCompleteScript");
  r.add<flow::ResultReport>("ResultReport");
  r.add<flow::UiAnimation>("UiAnimation");
  // Spelled exactly like the class, as is enableComponent with its small first letter. The name is
  // a plain string, so a different spelling here would still compile and yet register the type
  // under another name.
  r.add<flow::Terrian>("Terrian");
  r.add<flow::enableComponent>("enableComponent");
  r.add<flow::TakeScreenshot>("TakeScreenshot");
}

}  // namespace app

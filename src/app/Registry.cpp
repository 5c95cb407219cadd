// The one list of component types. Each type declares its fields and methods in its own
// static reflect(); this list only names them, engine first, then the game by subsystem.
#include "app/Registry.h"

#include "engine/core/Registry.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/WaypointMover.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrackMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/CancelHandler.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/KeyHints.h"
#include "engine/ui/ModalLayer.h"
#include "engine/ui/PaletteTint.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "driving/Brake.h"
#include "driving/Camera_Views.h"
#include "driving/Race.h"
#include "driving/SliderController.h"
#include "driving/Steering.h"
#include "driving/WayPath.h"
#include "driving/WayPointSetter.h"
#include "driving/WayPoints.h"
#include "driving/RotationForWheel.h"
#include "driving/VehicleSound.h"
#include "driving/WheelSpin.h"
#include "flow/Autopilot.h"
#include "flow/BroadCasted_Messages.h"
#include "flow/GameController.h"
#include "flow/Timer.h"
#include "flow/TakeScreenshot.h"
#include "flow/Terrian.h"
#include "flow/UiAnimation.h"
#include "flow/enableComponent.h"
#include "level/AnimationController.h"
#include "level/ClipMotion.h"
#include "level/DropObjective.h"
#include "level/FollowCurrentStation.h"
#include "level/IsLastDrop.h"
#include "level/LevelObjectives.h"
#include "level/StationHud.h"
#include "level/Speedometer.h"
#include "level/StopCue.h"
#include "level/StationStage.h"
#include "level/TrainAnimManager.h"
#include "level/TrainStandIn.h"
#include "level/LevelObjectivesManager.h"
#include "level/Agentcontroller.h"
#include "level/Anim_Handler.h"
#include "level/IKControl.h"
#include "level/PassengerStage.h"
#include "level/SplineWalker.h"
#include "level/passengerController.h"
#include "level/Map.h"
#include "level/MapRoute.h"
#include "trackside/AnimateText.h"
#include "trackside/ClipSlide.h"
#include "trackside/Explosion.h"
#include "trackside/PointTrigger.h"
#include "trackside/SignalNumber.h"
#include "trackside/SpeedLimiter.h"
#include "trackside/Traffic2DSignal.h"
#include "trackside/TrafficCollision.h"
#include "trackside/TrafficControllerAI.h"
#include "trackside/TrafficManager.h"
#include "trackside/Traffic_RayCast.h"
#include "trackside/TrainCrash.h"
#include "driving/DriverInput.h"
#include "flow/LevelCompleteScript.h"
#include "flow/PopIn.h"
#include "menus/Auto_Unlock.h"
#include "menus/BackKey.h"
#include "menus/CarSelectionScript.h"
#include "menus/CashManager.h"
#include "menus/ControlsPanel.h"
#include "menus/CurrentCash.h"
#include "menus/Items_.h"
#include "menus/MainMenu.h"
#include "menus/MissionSelection.h"
#include "menus/ModeSelection.h"
#include "menus/PanelSwitch.h"
#include "menus/Settings.h"
#include "menus/SmoothFollow.h"
#include "ads/AdCacheTimer.h"
#include "ads/AdsShow.h"
#include "ads/InterstitialCard.h"

namespace app {

// Ties each component class to the text name by which other code finds it at run time. A script's
// "call" action is checked against these names while it is parsed: parseCall asks the registry for
// the type, then for the method. So this has to run before a script with such actions is parsed
// against the global registry; on an empty one, an action with "component": "Timer" fails with: no
// registered component type "Timer". A class left out of the list still compiles, but
// describeObject then skips its components in the printed JSON.
void registerAllTypes() {
  // The reference matters: plain auto would make r a copy, if the type allowed one, and the names
  // would go into that copy instead of the registry that ScriptPlayer::call and describeObject
  // read.
  auto& r = engine::Registry::global();
  // engine
  r.add<engine::Collider>("Collider");
  // The type and its name are given separately, and the compiler does not compare them. A line
  // copied from a neighbour with only one half changed still builds, so change both the type in
  // the angle brackets and the string.
  r.add<engine::BoxCollider>("BoxCollider");
  r.add<engine::SphereCollider>("SphereCollider");
  r.add<engine::CapsuleCollider>("CapsuleCollider");
  r.add<engine::Rigidbody>("Rigidbody");
  r.add<engine::Canvas>("Canvas");
  r.add<engine::RectTransform>("RectTransform");
  r.add<engine::Text>("Text");
  r.add<engine::Image>("Image");
  r.add<engine::Slider>("Slider");
  r.add<engine::Button>("Button");
  r.add<engine::CancelHandler>("CancelHandler");
  r.add<engine::ModalLayer>("ModalLayer");
  r.add<engine::PaletteTint>("PaletteTint");
  r.add<engine::KeyHints>("KeyHints");
  r.add<engine::Camera>("Camera");
  r.add<engine::MeshRenderer>("MeshRenderer");
  r.add<engine::Light>("Light");
  r.add<engine::TrackMesh>("TrackMesh");
  r.add<engine::Animation>("Animation");
  r.add<engine::Animator>("Animator");
  r.add<engine::HumanoidRig>("HumanoidRig");
  r.add<engine::NavMeshSource>("NavMeshSource");
  r.add<engine::NavMeshAgent>("NavMeshAgent");
  r.add<engine::WaypointMover>("WaypointMover");
  // WaypointEvents has no header of its own name among the includes; its declaration arrives
  // through one of the others. Check for such classes before removing an include that looks
  // unused.
  r.add<engine::WaypointEvents>("WaypointEvents");
  r.add<engine::AudioClip>("AudioClip");
  r.add<engine::AudioSource>("AudioSource");
  // game
  r.add<driving::WayPoints>("WayPoints");
  // The name drops the namespace, so driving::WayPath becomes "WayPath" and all the namespaces
  // share one set of names. A new class whose short name is already taken, say another Camera
  // beside engine::Camera, needs a different string, or a lookup by that name could not tell the
  // two apart.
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
  r.add<level::LevelObjectivesManager>("LevelObjectivesManager");
  r.add<level::SplineWalker>("SplineWalker");
  r.add<level::Agentcontroller>("Agentcontroller");
  // Another class without an include of its own name. It needs this line besides the one for
  // Agentcontroller, since each name is a separate entry.
  r.add<level::Agentcontroller_Drop>("Agentcontroller_Drop");
  r.add<level::Anim_Handler>("Anim_Handler");
  // The string repeats the spelling of the class, small first letter included. A script's
  // "component" value is handed to find() as written, with no change of case.
  r.add<level::passengerController>("passengerController");
  r.add<level::IKControl>("IKControl");
  r.add<level::PassengerStage>("PassengerStage");
  r.add<level::LevelObjectives>("LevelObjectives");
  r.add<level::TrainAnimManager>("TrainAnimManager");
  r.add<level::DropObjective>("DropObjective");
  r.add<level::IsLastDrop>("IsLastDrop");
  r.add<level::AnimationController>("AnimationController");
  r.add<level::ClipMotion>("ClipMotion");
  r.add<level::StationStage>("StationStage");
  r.add<level::StationHud>("StationHud");
  r.add<level::StopCue>("StopCue");
  r.add<level::FollowCurrentStation>("FollowCurrentStation");
  r.add<level::TrainStandIn>("TrainStandIn");
  r.add<level::Map>("Map");
  r.add<level::MapRoute>("MapRoute");
  r.add<level::Speedometer>("Speedometer");
  // trackside
  r.add<trackside::PointTrigger>("PointTrigger");
  r.add<trackside::SpeedLimiter>("SpeedLimiter");
  r.add<trackside::SignalNumber>("SignalNumber");
  r.add<trackside::TrafficManager>("TrafficManager");
  r.add<trackside::Traffic2DSignal>("Traffic2DSignal");
  r.add<trackside::AnimateText>("AnimateText");
  r.add<trackside::ClipSlide>("ClipSlide");
  r.add<trackside::TrainCrash>("TrainCrash");
  r.add<trackside::TrafficCollision>("TrafficCollision");
  r.add<trackside::Traffic_RayCast>("Traffic_RayCast");
  r.add<trackside::TrafficControllerAI>("TrafficControllerAI");
  r.add<trackside::Explosion>("Explosion");
  r.add<flow::Timer>("Timer");
  r.add<flow::GameController>("GameController");
  r.add<flow::BroadCasted_Messages>("BroadCasted_Messages");
  r.add<flow::Autopilot>("Autopilot");
  // The groups serve the reader only: a driving class stands among the flow ones here, and these
  // follow the trackside types without a heading. Each line passes its own type and name and
  // refers to no group, so search the whole list before adding a type.
  r.add<driving::DriverInput>("DriverInput");
  r.add<flow::PopIn>("PopIn");
  r.add<flow::LevelCompleteScript>("LevelCompleteScript");
  r.add<flow::UiAnimation>("UiAnimation");
  // The spelling is the class's own. Changing only the string would make a script that says
  // "component": "Terrian" fail to parse.
  r.add<flow::Terrian>("Terrian");
  r.add<flow::enableComponent>("enableComponent");
  r.add<flow::TakeScreenshot>("TakeScreenshot");
  // menus
  r.add<menus::PanelSwitch>("PanelSwitch");
  r.add<menus::BackKey>("BackKey");
  r.add<menus::MainMenu>("MainMenu");
  r.add<menus::ModeSelection>("ModeSelection");
  r.add<menus::MissionSelection>("MissionSelection");
  r.add<menus::SmoothFollow>("SmoothFollow");
  r.add<menus::Items_>("Items_");
  r.add<menus::CurrentCash>("CurrentCash");
  r.add<menus::Auto_Unlock>("Auto_Unlock");
  r.add<menus::CashManager>("CashManager");
  r.add<menus::CarSelectionScript>("CarSelectionScript");
  r.add<menus::Settings>("Settings");
  r.add<menus::ControlsPanel>("ControlsPanel");
  // ads
  r.add<ads::AdCacheTimer>("AdCacheTimer");
  // A new component type needs its header among the includes, a static reflect() and a line like
  // this one. The line alone makes the type known but not its methods: parseCall also asks for the
  // method by name and refuses the action if the type does not have it.
  r.add<ads::AdsShow>("AdsShow");
  r.add<ads::InterstitialCard>("InterstitialCard");
}

}  // namespace app

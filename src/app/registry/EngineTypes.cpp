// The engine's own components: physics, interface, render, animation, navigation, sound.
#include "app/registry/TypeLists.h"

#include "engine/core/Registry.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/WaypointMover.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshGroup.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrackMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/CancelHandler.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/KeyHints.h"
#include "engine/ui/ModalLayer.h"
#include "engine/ui/TextLanes.h"
#include "engine/ui/PaletteTint.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace app {

// Runs first of the ten groups, so these calls are made before a game type is added. They go out
// in the order written, whatever the order of the includes. A new component needs a line here and
// its header above, because add is instantiated with the class itself.
void registerEngineTypes(engine::Registry& r) {
  // The general Collider goes in ahead of the three shaped ones.
  r.add<engine::Collider>("Collider");
  r.add<engine::BoxCollider>("BoxCollider");
  r.add<engine::SphereCollider>("SphereCollider");
  r.add<engine::CapsuleCollider>("CapsuleCollider");
  r.add<engine::Rigidbody>("Rigidbody");
  // The string is a literal separate from the class name, so the compiler does not notice when the
  // two drift apart: renaming a class leaves the name passed here as it was.
  r.add<engine::Canvas>("Canvas");
  r.add<engine::RectTransform>("RectTransform");
  r.add<engine::Text>("Text");
  r.add<engine::Image>("Image");
  r.add<engine::Slider>("Slider");
  r.add<engine::Button>("Button");
  r.add<engine::CancelHandler>("CancelHandler");
  r.add<engine::ModalLayer>("ModalLayer");
  r.add<engine::TextLanes>("TextLanes");
  r.add<engine::PaletteTint>("PaletteTint");
  r.add<engine::KeyHints>("KeyHints");
  r.add<engine::Camera>("Camera");
  r.add<engine::MeshRenderer>("MeshRenderer");
  r.add<engine::MeshGroup>("MeshGroup");
  r.add<engine::Light>("Light");
  r.add<engine::TrackMesh>("TrackMesh");
  r.add<engine::Animation>("Animation");
  r.add<engine::Animator>("Animator");
  r.add<engine::HumanoidRig>("HumanoidRig");
  r.add<engine::NavMeshSource>("NavMeshSource");
  r.add<engine::NavMeshAgent>("NavMeshAgent");
  r.add<engine::WaypointMover>("WaypointMover");
  // WaypointEvents has no include named after it. Its declaration comes in through another header
  // above, so removing an include that looks unrelated can break this line.
  r.add<engine::WaypointEvents>("WaypointEvents");
  r.add<engine::AudioClip>("AudioClip");
  r.add<engine::AudioSource>("AudioSource");
}

}  // namespace app

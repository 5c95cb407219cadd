// The one list of component types. Each type declares its fields and methods in its own
// static reflect(); this list only names them, engine first, then the game by subsystem.
#include "app/Registry.h"

#include "engine/core/Registry.h"

// --- includes: engine/physics ---
// --- includes: engine/ui, render, anim ---
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrackMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
// --- includes: engine/audio ---
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
// --- includes: driving, level, flow, progress ---
// --- includes: trackside, menus, ads ---

namespace app {

void registerAllTypes() {
  auto& r = engine::Registry::global();
  // --- types: engine/physics ---
  // --- types: engine/ui, render, anim ---
  r.add<engine::Canvas>("Canvas");
  r.add<engine::RectTransform>("RectTransform");
  r.add<engine::Text>("Text");
  r.add<engine::Image>("Image");
  r.add<engine::Slider>("Slider");
  r.add<engine::Button>("Button");
  r.add<engine::Camera>("Camera");
  r.add<engine::MeshRenderer>("MeshRenderer");
  r.add<engine::Light>("Light");
  r.add<engine::TrackMesh>("TrackMesh");
  r.add<engine::Animation>("Animation");
  r.add<engine::Animator>("Animator");
  // --- types: engine/audio ---
  r.add<engine::AudioClip>("AudioClip");
  r.add<engine::AudioSource>("AudioSource");
  // --- types: driving, level, flow, progress ---
  // --- types: trackside, menus, ads ---
}

}  // namespace app

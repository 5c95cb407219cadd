/*
 * Shared helpers for sound, visibility and coin text; the first two report a missing object under
 * the caller's field name and carry on.
 */
#include "flow/ScreenSupport.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneManager.h"

namespace flow::screen {

void playOnMainCamera(const engine::Component& who, engine::FaultOnce& faults, engine::AudioClip* clip,
                      std::string_view field) {
  if (!clip) {
    faults.report(who, field, "is missing");
    return;
  }
  // Looked up on every call, so the sound follows whichever object carries the tag now. No camera
  // and no AudioSource on it end in the same fault.
  engine::GameObject* cam = engine::SceneManager::instance().findWithTag("MainCamera");
  auto* source = cam ? cam->getComponent<engine::AudioSource>() : nullptr;
  if (source) source->playOneShot(clip);
  else faults.report(who, field, "no active object tagged \"MainCamera\" with an AudioSource");
}

void show(const engine::Component& who, engine::FaultOnce& faults, engine::GameObject* o, std::string_view field,
          bool on) {
  if (o) o->setActive(on);
  else faults.report(who, field, "is missing");
}

std::string coins(float v) { return engine::formatGeneral(v); }

}  // namespace flow::screen

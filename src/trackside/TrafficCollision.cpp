/*
 * Turns a touch by "Buss" into a failed level: every such contact sends the messages, while
 * `delay` gates only the vibration and the sound. The first contact clears `delay` and starts the
 * routine that sets it again after kRearm seconds. Contacts at 0 s, 3 s and 5 s therefore all send
 * "LevelFailed", but only the first and the last vibrate.
 */
#include "trackside/TrafficCollision.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFault.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collision.h"
#include "engine/platform/Platform.h"
#include "progress/ProgressKeys.h"

namespace trackside {

void TrafficCollision::start() { delay = true; }

void TrafficCollision::onCollisionEnter(const engine::Collision& c) {
  engine::GameObject* other = c.gameObject;
  if (!other || other->name() != "Buss") return;
  if (gameObject().name() == "waterPlane") {
    engine::Log::debug("water Collision");
  } else {
    const std::string line = "Traffic" + other->name();
    engine::Log::debug(line);
    if (auto* a = getComponent<engine::Animation>()) a->stop();
    engine::Log::debug(line);
  }
  if (engine::GameObject* gc = engine::SceneManager::instance().find("GameController")) {
    // Which failure it is, for the result's explanation; then the failure itself.
    const std::string cause = gameObject().name() == "waterPlane" ? progress::kCauseWater : progress::kCauseCrossing;
    engine::SceneManager::instance().sendMessage(*gc, "FailureCause", engine::MethodArg(cause));
    engine::SceneManager::instance().sendMessage(*gc, "LevelFailed");
  } else {
    engine::reportSceneFault(*this, "GameController", "the scene has no active object named \"GameController\"");
  }
  // Contacts during the wait end here, after their failure was sent, so a missing clip is also
  // reported at most once per wait.
  if (!delay) return;
  engine::Platform::vibrate();
  delay = false;
  startRoutine(Delay());
  auto* source = other->getComponent<engine::AudioSource>();
  if (source && crashSound) source->playOneShot(crashSound);
  else engine::reportSceneFault(*this, "crashSound", "no clip, or no audio source on \"Buss\"");
}

engine::Routine TrafficCollision::Delay() {
  auto w = wait(kRearm);
  co_await w;
  delay = true;
}

}  // namespace trackside

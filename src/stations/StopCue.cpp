/*
 * Turns the lead car's speed and position into two sounds each frame: a looped tone that follows a
 * condition and a beep paced by a countdown. update() settles the tone first, through setTone(),
 * which acts only on a change and so can be called every frame without restarting the clip.
 */
#include "stations/StopCue.h"

#include <cmath>

#include "driving/WayPath.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "stations/LevelObjectives.h"
#include "level/LevelObjectivesManager.h"
#include "progress/GameData.h"
#include "progress/SettingsKeys.h"

namespace stations {

namespace {

// Turning the offset into the station's axes makes a rotated zone test alike. Scale is not divided
// out, so a z scale of 40 accepts 20 units either side of the middle. Height is ignored.
bool insideZone(const engine::GameObject& station, engine::Vec3 at) {
  const engine::Vec3 local = glm::inverse(station.rotation()) * (at - station.position());
  return std::abs(local.z) <= station.localScale().z * 0.5f && std::abs(local.x) < 3.0f;
}

}  // namespace

void StopCue::setTone(bool on) {
  if (on == toneOn_) return;
  toneOn_ = on;
  if (!toneSource) return;
  if (on) {
    toneSource->clip = tone;
    toneSource->loop = true;
    toneSource->play();
  } else {
    toneSource->stop();
  }
}

void StopCue::onDisable() { setTone(false); }

void StopCue::update() {
  namespace opt = progress::settings;
  const driving::WayPath* lead = nullptr;
  if (levels_manager && levels_manager->ActiveBusss && levels_manager->ActiveBusss->childCount() > 0)
    if (engine::GameObject* car = levels_manager->ActiveBusss->child(0)) lead = car->getComponent<driving::WayPath>();
  const bool running = engine::Time::timeScale() > 0.0f && lead && lead->gameObject().activeInHierarchy();
  if (!running) {
    setTone(false);
    return;
  }
  const float v = lead->speed;  // world units per [s]
  const engine::GameObject* station = levels_manager->Current_Map_object;
  const bool slowInZone = station && station->activeInHierarchy() && v > 0.0f && v < LevelObjectives::kStopSpeed &&
                          insideZone(*station, lead->gameObject().position());
  setTone(slowInZone && opt::cueOn(opt::StopTone));

  // Rounding comes before the comparison: at a limit of 60, 60.4 gives no warning and 60.6 does.
  const bool over = engine::roundHalfEven(v * progress::data::kDisplayFactor) > lead->speedLimit;
  untilBeep_ -= engine::Time::unscaledDeltaTime();
  if (!over || !opt::cueOn(opt::SpeedWarning)) {
    untilBeep_ = 0.0f;  // the first beep comes as soon as the limit is passed
    return;
  }
  if (untilBeep_ > 0.0f) return;
  // Set afresh, not added to, so a long frame gives one beep and no burst.
  untilBeep_ = beepInterval;
  ++beeps_;
  if (beepSource && beep) beepSource->playOneShot(beep);
}

}  // namespace stations

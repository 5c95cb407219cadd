/*
 * Supplies the steps from which the drop-off components build their start(): two act at once and
 * three are coroutines. Each coroutine counts its delay from its own start and waits for no other,
 * so their order follows from the delay constants alone.
 */
#include "passengers/DropOff.h"

#include "engine/anim/Animation.h"
#include "engine/core/SceneFault.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"

namespace passengers {

void DropOff::walkOff(engine::GameObject& figure) {
  if (auto* a = figure.getComponent<engine::Animation>()) a->play(kWalkClip);
  else engine::reportSceneFault(*this, "children", figure.path() + " has no Animation for its walk-off");
}

void DropOff::hide(engine::GameObject* canvas, const char* field) {
  if (canvas) canvas->setActive(false);
  else engine::reportSceneFault(*this, field, "is missing");
}

engine::Routine DropOff::DelayDrop() {
  auto w = wait(kVanishDelay);
  co_await w;
  // The children are read after the wait, so this covers those present at that moment.
  for (engine::GameObject* c : gameObject().children()) c->setActive(false);
}

engine::Routine DropOff::LevelComplete(engine::GameObject* canvas) {
  auto w = wait(kStripDelay);
  co_await w;
  // A null canvas is simply skipped here, while hide() reports one.
  if (canvas) canvas->setActive(false);
  engine::GameObject* strip = engine::SceneManager::instance().find(kStripName);
  if (!strip) {
    engine::reportSceneFault(*this, "ObjectiveStrip", "no active object named \"ObjectiveStrip\"");
    co_return;
  }
  if (auto* a = strip->getComponent<engine::Animation>()) a->play();
  engine::GameObject* first = strip->child(0);
  // A missing first child and a child without a Text both leave label null and share one report.
  if (auto* label = first ? first->getComponent<engine::Text>() : nullptr) label->text = kMissionCompleted;
  else engine::reportSceneFault(*this, "ObjectiveStrip", "has no Text on its first child");
}

engine::Routine DropOff::LoadLEvel() {
  auto w = wait(kResultDelay);
  co_await w;
  engine::SceneManager::instance().loadScene("LevelEnd");
}

}  // namespace passengers

/*
 * Compares each shape's own active flag with the palette option and switches only those that
 * differ; without current options, shapes hide.
 */
#include "flow/SafeShapes.h"

#include "engine/ui/UiOptions.h"

namespace flow {

void SafeShapes::start() { apply(); }

void SafeShapes::lateUpdate() { apply(); }

void SafeShapes::apply() {
  const engine::UiOptions* ui = engine::UiOptions::current();
  const bool safe = ui && ui->colourBlindSafe;
  for (engine::GameObject* s : shapes)
    if (s && s->activeSelf() != safe) s->setActive(safe);
}

}  // namespace flow

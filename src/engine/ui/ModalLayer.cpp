#include "engine/ui/ModalLayer.h"

#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"

namespace engine {

ModalLayer* ModalLayer::top(const SceneManager& scenes) {
  ModalLayer* best = nullptr;
  int bestOrder = 0;
  for (ModalLayer* m : scenes.findObjectsOfType<ModalLayer>()) {
    if (!m->enabled()) continue;
    const Canvas* c = m->getComponent<Canvas>();
    const int order = c ? c->sortingOrder : 0;
    if (!best || order >= bestOrder) {
      best = m;
      bestOrder = order;
    }
  }
  return best;
}

bool ModalLayer::blocks(const GameObject& widget) {
  if (!SceneManager::exists()) return false;
  const ModalLayer* m = top(SceneManager::instance());
  if (!m) return false;
  for (const GameObject* o = &widget; o; o = o->parent())
    if (o == &m->gameObject()) return false;
  return true;
}

void ModalLayer::swallow(const SceneManager& scenes, Input& input) {
  if (top(scenes)) input.block();
}

}  // namespace engine

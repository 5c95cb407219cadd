/*
 * Finds the topmost layer that holds the input, and from it decides whether a widget is shut out
 * and whether Input is blocked. Enabling and disabling keep a shared count and a generation
 * number; top() returns at once when the count is zero, and otherwise walks the scene only when
 * its memo no longer matches.
 */
#include "engine/ui/ModalLayer.h"

#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"

#include <utility>
#include <vector>

namespace engine {

int ModalLayer::enabledLayers_ = 0;
std::uint64_t ModalLayer::generation_ = 0;

void ModalLayer::onEnable() {
  if (counted_) return;
  counted_ = true;
  ++enabledLayers_;
  ++generation_;
}

void ModalLayer::onDisable() {
  // The destructor calls this again after an ordinary disable, and `counted_` keeps that second
  // call from lowering the count twice.
  if (!counted_) return;
  counted_ = false;
  --enabledLayers_;
  ++generation_;
}

ModalLayer::~ModalLayer() { onDisable(); }

namespace {

struct TopMemo {
  const SceneManager* scenes = nullptr;
  std::int64_t frame = -1;
  std::uint64_t generation = 0;
  ModalLayer* layer = nullptr;
  // The layers that hold input only while an object shows, with whether it showed: a change
  // there invalidates the memo within the frame too.
  std::vector<std::pair<const ModalLayer*, bool>> conditions;
};

bool holding(const ModalLayer& m) { return !m.onlyWhile || m.onlyWhile->activeInHierarchy(); }

bool conditionsHold(const TopMemo& memo) {
  for (const auto& [m, was] : memo.conditions)
    if (holding(*m) != was) return false;
  return true;
}

}  // namespace

ModalLayer* ModalLayer::top(const SceneManager& scenes) {
  if (enabledLayers_ == 0) return nullptr;
  static TopMemo memo;
  const std::int64_t frame = Time::frameCount();
  // The generation is compared before conditionsHold() follows the remembered pointers: a counted
  // layer that was destroyed has already changed the number, so the memo is dropped first.
  if (memo.scenes == &scenes && memo.frame == frame && memo.generation == generation_ && conditionsHold(memo))
    return memo.layer;
  ModalLayer* best = nullptr;
  int bestOrder = 0;
  std::vector<std::pair<const ModalLayer*, bool>> conditions;
  for (ModalLayer* m : scenes.findObjectsOfType<ModalLayer>()) {
    if (!m->enabled()) continue;
    // Noted before the layer can be skipped, so one that does not hold now is watched too and can
    // take over later in the same frame.
    if (m->onlyWhile) conditions.emplace_back(m, holding(*m));
    if (!holding(*m)) continue;
    const Canvas* c = m->getComponent<Canvas>();
    const int order = c ? c->sortingOrder : 0;
    // On equal orders the later layer found wins; a layer without a Canvas counts as order 0.
    // `!best` lets a negative order win when it comes first.
    if (!best || order >= bestOrder) {
      best = m;
      bestOrder = order;
    }
  }
  memo = TopMemo{&scenes, frame, generation_, best, std::move(conditions)};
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

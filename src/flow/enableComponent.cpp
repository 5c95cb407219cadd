/*
 * Switches one nested child on or off once, at start, by looking up the stored level in a list;
 * check() and start() share one lookup, so both accept the same hierarchy.
 */
#include "flow/enableComponent.h"

#include "engine/core/SceneFault.h"
#include "progress/ProgressKeys.h"

namespace flow {

bool enableComponent::showsIn(int level) const {
  // Exact comparison: 3.0 matches level 3, while 3.5 matches no level.
  for (float l : levels)
    if (l == static_cast<float>(level)) return true;
  return false;
}

namespace {
engine::GameObject* propOf(const engine::GameObject& o) {
  engine::GameObject* first = o.child(0);
  return first ? first->child(1) : nullptr;
}
constexpr const char* kLayout = "needs a first child with at least two children";
}  // namespace

void enableComponent::check(const engine::FaultSink& fault) const {
  if (attached() && !propOf(gameObject())) fault("children", kLayout);
}

void enableComponent::start() {
  engine::GameObject* prop = propOf(gameObject());
  if (!prop) {
    engine::reportSceneFault(*this, "children", kLayout);
    return;
  }
  prop->setActive(showsIn(progress::get(progress::Level)));
}

}  // namespace flow

/*
 * Swaps a train copy in for the active train: onEnable copies the pose and switches the train's
 * renderers off, and onDisable switches on again those listed in `hidden_`.
 */
#include "stations/TrainStandIn.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshGroup.h"
#include "engine/render/MeshRenderer.h"
#include "level/LevelObjectivesManager.h"

namespace stations {

void TrainStandIn::onEnable() {
  engine::GameObject* train = levels_manager ? levels_manager->ActiveBusss : nullptr;
  if (!train) return;
  engine::GameObject& copy = gameObject();
  copy.setPosition(train->position());
  copy.setRotation(train->rotation());
  // Cars pair up by index and surplus ones are left alone. The root is placed first, since moving
  // it later would carry the cars along.
  for (int i = 0; i < copy.childCount() && i < train->childCount(); ++i) {
    copy.child(i)->setPosition(train->child(i)->position());
    copy.child(i)->setRotation(train->child(i)->rotation());
  }
  auto hide = [this](engine::Component* r) {
    // A renderer already off is not listed, so it stays off afterwards.
    if (!r->enabled()) return;
    r->setEnabled(false);
    hidden_.push_back(r);
  };
  for (engine::MeshRenderer* r : train->getComponentsInChildren<engine::MeshRenderer>(true)) hide(r);
  for (engine::MeshGroup* r : train->getComponentsInChildren<engine::MeshGroup>(true)) hide(r);
}

void TrainStandIn::onDisable() {
  for (engine::Component* r : hidden_)
    if (!r->isDestroyed()) r->setEnabled(true);
  hidden_.clear();
}

}  // namespace stations

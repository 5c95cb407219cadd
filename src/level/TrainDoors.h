#pragma once
// What the level setup asks of an animated train copy at a stop: open its doors. The station
// stops provide it (stations/TrainAnimManager); the level setup only knows this face.
#include "engine/core/Component.h"

namespace level {

class TrainDoors : public engine::Component {
 public:
  virtual void Enable_Door_Anims() = 0;
};

}  // namespace level

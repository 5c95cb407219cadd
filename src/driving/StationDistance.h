#pragma once
// What a train's distance readout (Camera_Views) measures to: the current station and the
// label that shows the distance. The level setup provides it; driving only knows this face.
namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace driving {

class StationDistance {
 public:
  virtual engine::GameObject* currentStation() const = 0;  // nullptr before the first stop
  virtual engine::Text* distanceLabel() const = 0;         // nullptr when the scene has none

 protected:
  ~StationDistance() = default;
};

}  // namespace driving

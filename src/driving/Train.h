#pragma once
// The one way to touch a whole train. A train is its root object; its direct children are
// the cars in order, child 0 leads, and every car carries a WayPath.
//
// Several components write the followers' speed in one frame (throttle, crash). A station
// stop holds the train instead (WayPath::hold): a held car keeps speed 0 whatever is written,
// so the hold does not depend on where the writers stand in the update order.
#include <vector>

namespace engine {
class GameObject;
}

namespace driving {

class WayPath;

namespace train {

std::vector<engine::GameObject*> cars(const engine::GameObject* root);  // in order, lead first
std::vector<WayPath*> followers(const engine::GameObject* root);        // cars that have one
WayPath* lead(const engine::GameObject* root);                          // nullptr without one
void setSpeed(const engine::GameObject* root, float speed);             // world units per [s]; held cars get 0
void hold(const engine::GameObject* root, bool on);                     // every car of the train
inline void stop(const engine::GameObject* root) { setSpeed(root, 0.0f); }
void setSpeedLimit(const engine::GameObject* root, float limit);        // displayed units
float speedOf(const engine::GameObject* root);                          // the lead car's, or 0

}  // namespace train
}  // namespace driving

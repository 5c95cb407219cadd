#pragma once
// Starting a passenger: enabling the spline walker (the waypoint path mover, with the game's
// hooks) on the figure makes it walk its path.

namespace engine {
class GameObject;
}

namespace passengers {

// False (nothing done) when the figure is empty or carries no walker.
bool enableSplineWalker(engine::GameObject* figure);

}  // namespace passengers

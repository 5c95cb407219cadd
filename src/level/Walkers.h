#pragma once
// Starting a passenger: enabling the spline walker on the figure makes it walk its path. The
// walker is looked up by its registered type name, so station code needs none of its header.
#include <string_view>

namespace engine {
class GameObject;
}

namespace level {

inline constexpr std::string_view kSplineWalkerType = "SplineWalker";

// False (nothing done) when the figure is empty or carries no walker.
bool enableSplineWalker(engine::GameObject* figure);

}  // namespace level

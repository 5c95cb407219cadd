#pragma once
// Low-poly people built from boxes: head (face, hair), torso, arms and legs on joints, with an
// Animator and a HumanoidRig that poses them (idle, walk, sit; the walk cycle keeps pace with
// the ground). Components that make them passengers are added by the caller.
#include <string>

#include "PassengersSpec.h"
#include "SceneJson.h"

namespace levelgen {

struct BuiltFigure {
  Obj root;
  std::string rightHandId;  // the right elbow's joint, to hang a held thing on
};

// `id` prefixes every object id of the figure.
BuiltFigure buildFigure(const std::string& id, const std::string& name, const FigureLook& look);

}  // namespace levelgen

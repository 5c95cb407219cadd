#pragma once
// Checks a component's field values against the rules its type declares (FieldRules) and runs
// the type's own check(). The scene loader runs it on every component it builds; scenecheck
// reports what it finds. Each fault names the field as "Type.field".
#include <string>
#include <vector>

#include "engine/core/Registry.h"

namespace engine {

struct RuleFault {
  std::string field;  // "Camera_Views.views"
  std::string message;
};

std::vector<RuleFault> checkFieldRules(const TypeInfo& type, const Component& c);

// Whether a rule fits the field's kind (required on references and strings, minCount on
// lists, a range on numbers, min <= max). Empty when sane, else what is wrong.
std::string ruleMisfit(const FieldInfo& f);

}  // namespace engine

#pragma once
// Registered field values as JSON, the same forms the scene files use. References are written
// as {"ref": fileId} (or {"ref": "#instanceId"} for objects made at run time) with the
// object's "path" for readers, and null when empty; the runner's print and tools use this.
// Floats are written in their shortest form (0.1f as 0.1).
#include <nlohmann/json.hpp>

#include "engine/core/Registry.h"

namespace engine {

nlohmann::json fieldToJson(const FieldValue& value);
// {"type": NAME, "enabled": bool, FIELD: VALUE...} for a registered component.
nlohmann::json componentToJson(const Component& c);
// The id a reference to `o` is written with: its file id, or "#" and its instance id.
std::string referenceId(const GameObject& o);

}  // namespace engine

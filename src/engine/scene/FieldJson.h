#pragma once
// Registered field values as JSON, the same forms the scene files use. References are written
// as {"ref": fileId} (or {"ref": "#instanceId"} for objects made at run time) with the
// object's "path" for readers; the runner's print and tools use this.
#include <nlohmann/json.hpp>

#include "engine/core/Registry.h"

namespace engine {

nlohmann::json fieldToJson(const FieldValue& value);
// {"type": NAME, "enabled": bool, FIELD: VALUE...} for a registered component.
nlohmann::json componentToJson(const Component& c);

}  // namespace engine

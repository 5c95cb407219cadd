#pragma once
// Runs one scene-data binding (button click, slider change) through the registry.
#include "engine/core/Registry.h"

namespace engine {

// Calls b.method on the first component of type b.component on b.target, with b.arg, or with
// `fallback` when the binding carries no argument (a slider passes its value). A missing
// target, component or method is logged with `source` (the path of the widget) and skipped.
bool invokeBinding(const Binding& b, const std::string& source, const MethodArg& fallback = {});

}  // namespace engine

/*
 * Resolves a binding step by step, from target object to component to registered method, then
 * invokes it; a step that fails logs a warning and returns false.
 */
#include "engine/core/Binding.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

bool invokeBinding(const Binding& b, const std::string& source, const MethodArg& fallback) {
  if (!b.target || b.target->isDestroyed()) {
    Log::warn(source + ": binding " + b.component + "." + b.method + " has no target; skipped");
    return false;
  }
  Component* c = b.target->getComponent(b.component);
  // Null passes through both lookups, so a missing component, an unregistered type and an unknown
  // method end in the same warning.
  const TypeInfo* t = c ? Registry::global().typeOf(*c) : nullptr;
  const MethodInfo* m = t ? t->method(b.method) : nullptr;
  if (!m) {
    Log::warn(source + ": binding target " + b.target->path() + " has no " + b.component + "." + b.method +
              "; skipped");
    return false;
  }
  const bool noArg = std::holds_alternative<std::monostate>(b.arg);
  if (!m->invoke(*c, noArg ? fallback : b.arg)) {
    Log::warn(source + ": binding " + b.component + "." + b.method + " got an argument of the wrong kind; skipped");
    return false;
  }
  return true;
}

}  // namespace engine

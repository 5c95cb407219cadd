/*
 * Logs a fault in scene data as one warning, prefixed with the scene and object path when the
 * component is attached, and lets FaultOnce drop repeats.
 */
#include "engine/core/SceneFault.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

void reportSceneFault(const Component& c, std::string_view field, std::string_view message) {
  std::string line;
  if (c.attached()) {
    const engine::Scene* s = c.gameObject().scene();
    line = (s ? s->name() : std::string("?")) + ": " + c.gameObject().path() + ": ";
  }
  line += c.typeName() + "." + std::string(field) + ": " + std::string(message);
  engine::Log::warn(line);
}

void FaultOnce::report(const Component& c, std::string_view field, std::string_view message) {
  std::string k = std::string(field) + ": " + std::string(message);
  // The key leaves out the component, so one FaultOnce shared by two components would log the same
  // field and message just once.
  if (std::find(reported_.begin(), reported_.end(), k) != reported_.end()) return;
  reported_.push_back(std::move(k));
  reportSceneFault(c, field, message);
}

}  // namespace engine

#pragma once
// Faults of the scene data (a missing reference, a short list, an index out of range) are
// logged as one line naming the scene, the object path and the field, and the game goes on:
//   "GamePlay: /Trains/Train0/Car0: WayPath.path: is missing"
// A per-frame step that keeps meeting the same fault reports it once (FaultOnce).
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

void reportSceneFault(const Component& c, std::string_view field, std::string_view message);

class FaultOnce {
 public:
  void report(const Component& c, std::string_view field, std::string_view message);

 private:
  std::vector<std::string> reported_;  // "field: message" already logged
};

}  // namespace engine

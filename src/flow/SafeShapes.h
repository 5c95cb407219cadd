#pragma once
// Shapes that say what a colour says, for the colour-blind-safe palette: while it is on the
// `shapes` show, while it is off they hide. A signal lamp carries its bar this way (stop
// across, go upright), drawn under the lamp's cover so a dark lamp shows no shape either.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace flow {

class SafeShapes : public engine::Component {
 public:
  std::vector<engine::GameObject*> shapes;  // empty entries are skipped

  void start() override;
  void lateUpdate() override;

  static void reflect(engine::TypeBuilder<SafeShapes>& t) {
    t.field("shapes", &SafeShapes::shapes, {.required = true, .minCount = 1, .min = {}, .max = {}});
  }

 private:
  void apply();
};

}  // namespace flow

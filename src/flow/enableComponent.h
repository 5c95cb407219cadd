#pragma once
// A prop that shows only in levels 3, 5, 8 and 10: on its first frame the second child of
// this object's first child is shown in those levels and hidden in every other.
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace flow {

class enableComponent : public engine::Component {
 public:
  void start() override;
  static bool showsIn(int level);
  void check(const engine::FaultSink& fault) const;

  static void reflect(engine::TypeBuilder<enableComponent>&) {}
};

}  // namespace flow

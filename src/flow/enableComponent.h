#pragma once
// A prop that shows only in some levels (content/gameplay/touches.json: 3, 5, 8 and 10): on
// its first frame the second child of this object's first child is shown in the levels of
// `levels` and hidden in every other.
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

#include <vector>

namespace flow {

class enableComponent : public engine::Component {
 public:
  void start() override;
  std::vector<float> levels;  // level numbers (whole)

  bool showsIn(int level) const;
  void check(const engine::FaultSink& fault) const;

  static void reflect(engine::TypeBuilder<enableComponent>& t) { t.field("levels", &enableComponent::levels); }
};

}  // namespace flow

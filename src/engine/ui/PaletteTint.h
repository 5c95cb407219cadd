#pragma once
// Paints its object's Image and MeshRenderer in a colour of meaning from the palette
// (UiOptions.h) while the colour-blind-safe palette is on, and gives back the scene's own
// colour when it goes off. `role`: "go", "stop", "warn", "star" or "noStar".
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneFault.h"

namespace engine {

class PaletteTint : public Component {
 public:
  std::string role = "go";

  void awake() override;
  void lateUpdate() override;

  static void reflect(TypeBuilder<PaletteTint>& t) { t.field("role", &PaletteTint::role, rules::required()); }

 private:
  bool safe_ = false;        // the safe colour is on the object now
  Color imageOwn_{1.0f};     // the scene's colours, given back
  Color meshOwn_{1.0f};
  FaultOnce faults_;
  void paint(bool safe);
};

}  // namespace engine

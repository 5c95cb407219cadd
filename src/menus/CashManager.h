#pragma once
// Writes two diagnostic lines on its first frame: the ints stored under its object's name N
// followed by "__Text_Cash", and under N itself. Nothing else.
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace menus {

class CashManager : public engine::Component {
 public:
  engine::GameObject* Unlocking_Image = nullptr;  // no operation touches it

  void start() override;

  static void reflect(engine::TypeBuilder<CashManager>& t) { t.field("Unlocking_Image", &CashManager::Unlocking_Image); }
};

}  // namespace menus

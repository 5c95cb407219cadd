#pragma once
// Buys one given train by itself, 0.2 s into a visit, once the balance covers its price and
// it is still locked; then hides the showroom and shows its dialog. One check per visit.
//
// "Still locked" also asks the store: a record whose panel has not been shown this visit has
// not read its purchase state yet, and must not be bought (and paid for) twice.
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneFault.h"
#include "engine/ui/Text.h"

namespace menus {

class Items_;

class Auto_Unlock : public engine::Component {
 public:
  static constexpr float kDelay = 0.2f;  // [s]

  Items_* item_ = nullptr;
  engine::GameObject* AllItems = nullptr;
  engine::GameObject* Auto_Unlock_dialogue = nullptr;
  engine::Text* currency_text = nullptr;

  void start() override;

  static void reflect(engine::TypeBuilder<Auto_Unlock>& t) {
    t.field("item_", &Auto_Unlock::item_, engine::rules::required())
        .field("AllItems", &Auto_Unlock::AllItems, engine::rules::required())
        .field("Auto_Unlock_dialogue", &Auto_Unlock::Auto_Unlock_dialogue, engine::rules::required())
        .field("currency_text", &Auto_Unlock::currency_text, engine::rules::required());
  }

 private:
  engine::FaultOnce faults_;
  engine::Routine delay();
};

}  // namespace menus

#pragma once
// A shop record: how one train is unlocked (free, with coins or by a video), its price, the
// lock overlays that cover it and whether it may be played. Its purchase state is stored
// under its own object's name N: N + "_Item_Cash", N + "_Item_Status", N + "_Item_video".
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneFault.h"

namespace menus {

class CurrentCash;

class Items_ : public engine::Component {
 public:
  enum Item_to_Pick { simple = 0, coins = 1, rewarded = 2 };

  int Items_Value = simple;  // Item_to_Pick
  float cost_ = 0.0f;        // price, [coins]
  CurrentCash* Current_Cash_Instance = nullptr;
  std::vector<engine::GameObject*> LockingChild_Images;  // empty entries are skipped
  bool Item_Status = false;  // may be played
  bool Is_Get_Free_Coins_By_video = false;
  float Free_Coins_Amount = 0.0f;  // [coins]

  void start() override;
  void Button_Click();
  void changeStatus();
  void Auto_Unlock_();
  void GetFree_Coins_Video_();
  void GetFree_Coins_Video_simple();

  // The record's stored name, its object's name.
  const std::string& recordName() const { return gameObject().name(); }
  void showLocks(bool on);
  Items_* self() const { return item; }

  // Defined with the record and the dialog both complete (they point at each other).
  static void reflect(engine::TypeBuilder<Items_>& t);

 private:
  Items_* item = nullptr;  // the record itself, taken on the first frame
  engine::FaultOnce faults_;
};

}  // namespace menus

// The menus types: home, mode, train and level screens, the coin shop, settings.
#include "app/registry/TypeLists.h"

#include "engine/core/Registry.h"
#include "menus/Auto_Unlock.h"
#include "menus/BackKey.h"
#include "menus/CarSelectionScript.h"
#include "menus/CashManager.h"
#include "menus/ControlsPanel.h"
#include "menus/CurrentCash.h"
#include "menus/Items_.h"
#include "menus/MainMenu.h"
#include "menus/MissionSelection.h"
#include "menus/ModeSelection.h"
#include "menus/PanelSwitch.h"
#include "menus/Settings.h"
#include "menus/SmoothFollow.h"

namespace app {

// Ninth of the ten groups, with only the ads types after it. PanelSwitch and BackKey lead the list
// although the includes are in alphabetical order, so the place of a new line has to be chosen
// here, not copied from the includes.
void registerMenusTypes(engine::Registry& r) {
  r.add<menus::PanelSwitch>("PanelSwitch");
  r.add<menus::BackKey>("BackKey");
  r.add<menus::MainMenu>("MainMenu");
  r.add<menus::ModeSelection>("ModeSelection");
  r.add<menus::MissionSelection>("MissionSelection");
  r.add<menus::SmoothFollow>("SmoothFollow");
  // The trailing underscore belongs to the class name and is kept in the registered one.
  r.add<menus::Items_>("Items_");
  r.add<menus::CurrentCash>("CurrentCash");
  r.add<menus::Auto_Unlock>("Auto_Unlock");
  r.add<menus::CashManager>("CashManager");
  r.add<menus::CarSelectionScript>("CarSelectionScript");
  r.add<menus::Settings>("Settings");
  r.add<menus::ControlsPanel>("ControlsPanel");
}

}  // namespace app

#pragma once
// The settings panel, the "Settings" screen built around it, and the same panel as an overlay
// of the pause dialog in "GamePlay". The panel is laid out to hold in the smallest canvas an
// enlarged interface leaves (engine/ui/UiOptions.h: 1088x612 reference pixels).
#include <string>
#include <vector>

#include "MenusContent.h"
#include "SceneJson.h"

namespace levelgen {

// content/menus/settings.json (see content/README.md); without the file, these defaults.
struct SettingsContent {
  std::string title = "SETTINGS";
  std::vector<std::string> tabs{"SOUND", "DISPLAY", "INTERFACE", "CONTROLS"};
  double previewInterval = 0.12;  // [s]
  Backdrop backdrop{2, {-9.5, 3.2, 18.0}, {2.0, 2.2, -4.0}};
};
SettingsContent loadSettingsContent(const std::string& menusDir);

struct SettingsPanelIds {
  std::string prefix;       // of every id of the panel
  std::string owner;        // the object that carries the Settings component
  std::string clickClip;    // AudioClip ids
  std::string musicClip;
};
// The panel (child of a canvas) and the owner's Settings component (fields filled, `overlay`
// and `returnTo` left for the caller).
struct SettingsPanel {
  Obj panel;
  Json component;
};
SettingsPanel buildSettingsPanel(const SettingsContent& c, const SettingsPanelIds& ids);

Json buildSettingsScene(const MenusContent& menus, const SettingsContent& c);
// The pause dialog's "SETTINGS" button and the overlay it opens, added to a generated
// "GamePlay" scene.
void addSettingsOverlay(Json& gameplay, const SettingsContent& c);

}  // namespace levelgen

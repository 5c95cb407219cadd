#pragma once
// A text that names the player's own controls. `format` is the text with "{Brake}" (an
// action's name) wherever the key of that action belongs: the first key the player has bound
// to it now, and with a gamepad connected also its first pad button ("Space or B"). It is
// written into the object's Text when enabled and again whenever a rebinding or the pad
// changes what it says. An unknown name is reported once and left as written.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneFault.h"

namespace engine {

class Text;

class KeyHints : public Component {
 public:
  std::string format;

  // `format` with every action named by the map's bindings.
  std::string compose(bool padConnected);

  void onEnable() override;
  void update() override;

  static void reflect(TypeBuilder<KeyHints>& t) { t.field("format", &KeyHints::format, rules::required()); }

 private:
  FaultOnce faults_;
  void refresh();
};

}  // namespace engine

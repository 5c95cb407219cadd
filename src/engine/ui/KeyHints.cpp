/*
 * Turns action names in braces into the labels of their current bindings and puts the result in
 * the Text on the same object. Enabling and each update both go through refresh(), which asks
 * Input whether a pad is connected and hands that to compose(); compose() scans the format left to
 * right and lets firstLabel() pick one label per kind of device.
 */
#include "engine/ui/KeyHints.h"

#include "engine/core/GameObject.h"
#include "engine/input/Bindings.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

std::string firstLabel(const std::vector<InputBinding>& list, bool pad) {
  for (const InputBinding& b : list)
    if (b.onPad() == pad) return bindingLabel(b);
  return "";
}

}  // namespace

std::string KeyHints::compose(bool padConnected) {
  const ActionMap& map = *ActionMap::current();
  std::string out;
  std::size_t i = 0;
  while (i < format.size()) {
    // Without a closing brace `close` is npos and the rest is copied as it stands. In "Press
    // {Jump}" `open` is 6 and `close` 11, so the name is the 4 characters between them.
    const std::size_t open = format.find('{', i), close = open == std::string::npos ? open : format.find('}', open);
    if (close == std::string::npos) {
      out.append(format, i, std::string::npos);
      break;
    }
    out.append(format, i, open - i);
    const std::string name = format.substr(open + 1, close - open - 1);
    Action a;
    if (!actionFromName(name, a)) {
      faults_.report(*this, "format", "{" + name + "} names no action");
      out.append(format, open, close - open + 1);
    } else {
      const std::string key = firstLabel(map.bindings(a), false), pad = padConnected ? firstLabel(map.bindings(a), true) : "";
      if (key.empty() && pad.empty()) out += "no key";
      else out += key.empty() ? pad : pad.empty() ? key : key + " or " + pad;
    }
    i = close + 1;
  }
  return out;
}

void KeyHints::refresh() {
  // With no current Input there is no pad state to ask for, so the Text keeps what it shows.
  if (!Input::current()) return;
  Text* t = getComponent<Text>();
  if (!t) {
    faults_.report(*this, "format", "the object has no Text to write into");
    return;
  }
  std::string s = compose(Input::instance().padConnected());
  if (s != t->text) t->text = std::move(s);
}

void KeyHints::onEnable() { refresh(); }

// Cheap while it shows (a dialog's few lines), and the settings can rebind under it.
void KeyHints::update() { refresh(); }

}  // namespace engine

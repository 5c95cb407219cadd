#pragma once
// Small interface scenes built in code for the interface and renderer tests.
#include <string>

#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

// Counts the calls of its "Hit" method (bound from buttons).
struct ClickCounter : engine::Component {
  int hits = 0;
  void Hit() { ++hits; }
  static void reflect(engine::TypeBuilder<ClickCounter>& t) { t.method("Hit", &ClickCounter::Hit); }
};

inline void registerTypes() { engine::Registry::global().add<ClickCounter>("UiTestClickCounter"); }

inline engine::GameObject* canvas(engine::Scene& s, int order = 0) {
  engine::GameObject* c = s.createObject("Canvas");
  c->addComponent<engine::Canvas>()->sortingOrder = order;
  return c;
}

// A widget anchored at one point of its parent, its pivot at the same fraction of itself.
inline engine::GameObject* widget(engine::Scene& s, engine::GameObject* parent, const std::string& name,
                                  engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size) {
  engine::GameObject* o = s.createObject(name, parent);
  auto* rt = o->addComponent<engine::RectTransform>();
  rt->anchorMin = rt->anchorMax = rt->pivot = anchor;
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  return o;
}

inline engine::Button* button(engine::Scene& s, engine::GameObject* parent, const std::string& name, engine::Vec2 pos,
                              ClickCounter* target) {
  engine::GameObject* o = widget(s, parent, name, engine::Vec2(0.5f), pos, engine::Vec2(200, 80));
  auto* b = o->addComponent<engine::Button>();
  engine::Binding bind;
  bind.target = &target->gameObject();
  bind.component = "UiTestClickCounter";
  bind.method = "Hit";
  b->onClick.push_back(bind);
  return b;
}

}  // namespace uitest

/*
 * Carries out a script's actions as their times come, and builds the JSON line that a print action
 * writes. applyDue releases what the previous call pressed, then walks the whole script and hands
 * each due action to apply once, with done_ as the record. Input actions go straight to
 * engine::Input and screenshots to the installed handler; slider, click, call and print first look
 * up their object by path. An action that cannot be carried out logs a warning and still counts as
 * applied, so it is not tried again.
 */
#include "drivers/ScriptPlayer.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/scene/FieldJson.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace drivers {
namespace {

// Frame start times are sums of --dt; an action at 0.5 s must not miss the frame at 0.49999...
constexpr double kTimeSlack = 1e-9;  // [s]

// Opens each warning, for example "script action [3] click Menu/Play". Kinds that set no path,
// such as key or pointer, end after the kind's name.
std::string label(const ScriptAction& a) {
  std::string s = "script action [" + std::to_string(a.index) + "] " + actionKindName(a.kind);
  if (!a.path.empty()) s += " " + a.path;
  return s;
}

nlohmann::json vec3(const engine::Vec3& v) { return {tidyFloat(v.x), tidyFloat(v.y), tidyFloat(v.z)}; }

// Whole nanoseconds: n x dt sums print as 0.5, not 0.49999999999999994.
double tidyTime(double t) { return std::round(t * 1e9) / 1e9; }

// Why a widget on `o` would not take a player's input, or empty when it would.
std::string whyNotInteractive(const engine::GameObject& o, const engine::Component& c, bool interactable) {
  // The first reason found wins, so an inactive object hides a disabled component in the log.
  if (!o.activeInHierarchy()) return "the object is not active";
  if (!c.enabled()) return "the component is disabled";
  if (!interactable) return "it is not interactable";
  return {};
}

}  // namespace

// to_chars without a precision writes the shortest text that reads back as the same float, and
// strtod takes that text as a double. Casting 0.1f directly would keep its float rounding error
// and print the long form.
double tidyFloat(float f) {
  if (f == 0.0f) return 0.0;  // no "-0.0" in the output
  // NaN and infinity skip the text step; the JSON library dumps them as null.
  if (!std::isfinite(f)) return static_cast<double>(f);
  // to_chars writes no terminator, so the buffer needs room for the one strtod relies on.
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  *r.ptr = '\0';
  return std::strtod(buf, nullptr);
}

// done_ is sized from script_, not from the parameter, which has been moved from by then. This
// relies on script_ being declared before done_. `out` is kept by reference and must outlive the
// player.
ScriptPlayer::ScriptPlayer(Script script, std::ostream& out)
    : script_(std::move(script)), done_(script_.actions.size(), false), out_(out) {}

std::size_t ScriptPlayer::pending() const {
  std::size_t n = 0;
  for (bool d : done_) n += d ? 0 : 1;
  return n;
}

void ScriptPlayer::applyDue(double now, engine::SceneManager& scenes, engine::Input& input) {
  // Releases come before new presses: if the same key is due again in this frame, it goes up and
  // then down. The other way round, the release would undo the new press.
  for (engine::Key k : pressed_) input.releaseKey(k);
  pressed_.clear();
  for (engine::PadButton b : padPressed_) input.releasePad(b);
  padPressed_.clear();
  // The script need not be sorted by time, so the scan cannot stop at the first action that is not
  // due. After a long frame several actions run in one call, in file order even if their times say
  // otherwise.
  for (std::size_t i = 0; i < script_.actions.size(); ++i) {
    const ScriptAction& a = script_.actions[i];
    if (done_[i] || a.at > now + kTimeSlack) continue;
    done_[i] = true;
    apply(a, now, scenes, input);
  }
}

// Kinds that need no object return early; only slider, click, call and print reach the path
// lookup.
void ScriptPlayer::apply(const ScriptAction& a, double now, engine::SceneManager& scenes, engine::Input& input) {
  if (a.kind == ScriptAction::Kind::Key) {
    input.pressKey(a.key);
    // Remembered so that the next applyDue releases it.
    pressed_.push_back(a.key);
    return;
  }
  if (a.kind == ScriptAction::Kind::Pad) {
    input.pressPad(a.pad);
    padPressed_.push_back(a.pad);
    return;
  }
  if (a.kind == ScriptAction::Kind::Axis) {
    // An axis stays where the script put it; moving one means a pad is there.
    input.setPadConnected(true);
    input.setPadAxis(a.axis, a.value);
    return;
  }
  if (a.kind == ScriptAction::Kind::Gamepad) {
    // Pulling the pad out also empties padPressed_, so the next applyDue releases no button of a
    // pad that is gone.
    if (!a.connect) {
      input.releasePad();
      padPressed_.clear();
    }
    input.setPadConnected(a.connect);
    return;
  }
  if (a.kind == ScriptAction::Kind::Screenshot) {
    if (shots_) shots_(a.path);
    else engine::Log::warn(label(a) + ": this run takes no screenshots; skipped");
    return;
  }
  if (a.kind == ScriptAction::Kind::Pointer) {
    switch (a.pointer) {
      case ScriptAction::PointerOp::Press: input.pressPointer(a.point); break;
      case ScriptAction::PointerOp::Move: input.setPointer(a.point); break;
      case ScriptAction::PointerOp::Release: input.releasePointer(a.point); break;
    }
    return;
  }
  // Looked up anew for each action, so an object that appears during the run can still be matched.
  engine::GameObject* o = scenes.findByPath(a.path);
  if (!o) {
    engine::Log::warn(label(a) + ": no object matches the path; skipped");
    return;
  }
  switch (a.kind) {
    case ScriptAction::Kind::Slider: moveSlider(a, *o); break;
    case ScriptAction::Kind::Click: click(a, *o); break;
    case ScriptAction::Kind::Call: call(a, *o, scenes); break;
    case ScriptAction::Kind::Print:
      // dump() without an indent keeps the object on one line, and the flush lets a reader of the
      // stream see it at once.
      out_ << describeObject(*o, a.path, now, scenes).dump() << '\n' << std::flush;
      break;
    // These have returned above; they are listed so that the switch names each Kind.
    case ScriptAction::Kind::Key:
    case ScriptAction::Kind::Pad:
    case ScriptAction::Kind::Axis:
    case ScriptAction::Kind::Gamepad:
    case ScriptAction::Kind::Pointer:
    case ScriptAction::Kind::Screenshot: break;
  }
}

void ScriptPlayer::moveSlider(const ScriptAction& a, engine::GameObject& o) {
  auto* s = o.getComponent<engine::Slider>();
  if (!s) {
    engine::Log::warn(label(a) + ": the object has no Slider; skipped");
    return;
  }
  const std::string why = whyNotInteractive(o, *s, s->interactable);
  if (!why.empty()) {
    engine::Log::warn(label(a) + ": " + why + "; not moved");
    return;
  }
  s->setValue(a.value);
}

void ScriptPlayer::click(const ScriptAction& a, engine::GameObject& o) {
  auto* b = o.getComponent<engine::Button>();
  if (!b) {
    engine::Log::warn(label(a) + ": the object has no Button; skipped");
    return;
  }
  const std::string why = whyNotInteractive(o, *b, b->interactable);
  if (!why.empty()) {
    engine::Log::warn(label(a) + ": " + why + "; not clicked");
    return;
  }
  b->click();
}

void ScriptPlayer::call(const ScriptAction& a, engine::GameObject& o, engine::SceneManager& scenes) {
  // The parser only proved that the type and method exist in the registry it was given. Whether
  // this object carries the component is known only now.
  engine::Component* c = o.getComponent(a.component);
  const engine::TypeInfo* t = engine::Registry::global().find(a.component);
  const engine::MethodInfo* m = t ? t->method(a.method) : nullptr;
  if (!c || !m) {
    engine::Log::warn(label(a) + ": the object has no " + a.component + "; skipped");
    return;
  }
  engine::MethodArg arg;
  // A path argument becomes the object it matches at this moment; the other alternatives are
  // passed on as they are.
  if (auto* p = std::get_if<ObjectPath>(&a.arg)) {
    engine::GameObject* target = scenes.findByPath(p->path);
    if (!target) {
      engine::Log::warn(label(a) + ": no object matches the argument's path " + p->path + "; skipped");
      return;
    }
    arg = target;
  } else {
    // The lambda is compiled for each alternative, ObjectPath included, so `if constexpr` has to
    // drop the assignment for that one.
    std::visit(
        [&](const auto& v) {
          if constexpr (!std::is_same_v<std::decay_t<decltype(v)>, ObjectPath>) arg = v;
        },
        a.arg);
  }
  // The first point where the argument's type meets the method's; a mismatch is logged, not fatal.
  if (!m->invoke(*c, arg))
    engine::Log::warn(label(a) + ": " + a.component + "." + a.method + " takes " + engine::argKindName(m->arg) +
                      ", not the script's argument; skipped");
}

// Keys stay present when there is nothing to show: without an active scene, a Text or a clip the
// value is null, and lists are empty.
nlohmann::json describeObject(const engine::GameObject& o, const std::string& path, double now,
                              const engine::SceneManager& scenes) {
  nlohmann::json j;
  j["at"] = tidyTime(now);
  j["path"] = path;
  j["scene"] = scenes.activeScene() ? nlohmann::json(scenes.activeScene()->name()) : nlohmann::json();
  j["activeSelf"] = o.activeSelf();
  j["activeInHierarchy"] = o.activeInHierarchy();
  j["position"] = vec3(o.position());
  j["rotation"] = vec3(o.eulerAngles());
  const auto* text = o.getComponent<engine::Text>();
  j["text"] = text ? nlohmann::json(text->text) : nlohmann::json();
  nlohmann::json comps = nlohmann::json::array();
  for (const auto& c : o.components()) {
    // Components whose type is not registered are left out, as are destroyed ones.
    if (c->isDestroyed() || !engine::Registry::global().typeOf(*c)) continue;
    comps.push_back(engine::componentToJson(*c));
  }
  j["components"] = std::move(comps);
  nlohmann::json sounds = nlohmann::json::array();
  for (const engine::AudioSource* a : o.getComponents<engine::AudioSource>()) {
    if (a->isDestroyed()) continue;
    nlohmann::json oneShots = nlohmann::json::array();
    for (const auto& v : a->oneShots())
      if (v.clip) oneShots.push_back(engine::clipLabel(*v.clip));
    // The list of name and value pairs becomes one JSON object per AudioSource, whether it is
    // playing or not.
    sounds.push_back({{"clip", a->clip ? nlohmann::json(engine::clipLabel(*a->clip)) : nlohmann::json()},
                      {"playing", a->isPlaying()},
                      {"time", tidyFloat(a->time())},
                      {"enabled", a->isActiveAndEnabled()},
                      {"oneShots", std::move(oneShots)}});
  }
  j["sounds"] = std::move(sounds);
  return j;
}

}  // namespace drivers

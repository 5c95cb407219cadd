/*
 * Rebinds actions through three states: Rebind() starts a capture, update() polls it each frame,
 * and the press is either applied at once or held in the conflict box until Swap() or Cancel().
 * Finished and abandoned attempts both go through close(), which returns to Idle and gives the
 * focus back to the row. The bindings live in the engine's ActionMap, not here, so the texts and
 * the slider are only a copy that Refresh() renews after a change.
 */
#include "menus/ControlsPanel.h"

#include "progress/ProgressKeys.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Engine.h"

namespace menus {
namespace {

using engine::Action;
using engine::ActionMap;
using engine::InputBinding;

ActionMap& bindings() { return engine::Engine::current().bindings(); }

// "Up, W" for the keyboard column, "D-pad up, RT" for the gamepad one; "-" when none.
std::string cell(const std::vector<InputBinding>& list, bool pad) {
  std::string s;
  // Goes through the whole list but keeps one device's bindings; the comma is added only from the
  // second kept one on.
  for (const InputBinding& b : list)
    if (b.onPad() == pad) s += (s.empty() ? "" : ", ") + engine::bindingLabel(b);
  return s.empty() ? "-" : s;
}

void show(engine::GameObject* o, bool on) {
  if (o) o->setActive(on);
}

void setText(engine::Text* t, const std::string& s) {
  if (t) t->text = s;
}

// Rounds instead of cutting off, so 0.149 shows as 15 % and not 14 %.
std::string percent(float f) { return std::to_string(static_cast<int>(std::lround(f * 100.0f))) + " %"; }

}  // namespace

void ControlsPanel::check(const engine::FaultSink& fault) const {
  // The lists are matched by index: entry i of each belongs to actions[i].
  const std::size_t n = actions.size();
  if (rows.size() != n) fault("rows", "needs one row per action");
  if (keyTexts.size() != n) fault("keyTexts", "needs one text per action");
  if (padTexts.size() != n) fault("padTexts", "needs one text per action");
  for (const std::string& name : actions) {
    Action a;
    if (!engine::actionFromName(name, a)) fault("actions", "\"" + name + "\" is not an action");
  }
}

void ControlsPanel::onEnable() {
  // onDisable() resets the state but leaves the boxes as they were, so they are hidden here. The
  // state is Idle by then, so close() does not move the focus.
  close();
  Refresh();
}

void ControlsPanel::onDisable() {
  // A wait left behind would keep every press from the game.
  if (state_ == State::Waiting) bindings().endCapture();
  state_ = State::Idle;
  if (engine::Engine::exists()) engine::Prefs::save();  // the dead zone, set while dragging
}

void ControlsPanel::Refresh() {
  for (std::size_t i = 0; i < actions.size(); ++i) {
    Action a;
    if (!engine::actionFromName(actions[i], a)) continue;  // reported by check()
    const auto& list = bindings().bindings(a);
    if (i < keyTexts.size()) setText(keyTexts[i], engine::analogAction(a) ? "-" : cell(list, false));
    if (i < padTexts.size()) setText(padTexts[i], cell(list, true));
  }
  const float dz = bindings().deadZone();
  if (deadZone) {
    // setValue() can report a change just as a drag does; the flag makes SetDeadZone() ignore it,
    // so showing the value does not store it again.
    syncing_ = true;
    deadZone->setValue(dz);
    syncing_ = false;
  }
  setText(deadZoneText, percent(dz));
}

void ControlsPanel::Rebind(std::string action) {
  // A click during a wait or an open conflict must not replace action_ halfway through.
  if (state_ != State::Idle) return;
  Action a;
  if (!engine::actionFromName(action, a)) {
    faults_.report(*this, "actions", "\"" + action + "\" is not an action");
    return;
  }
  action_ = a;
  // An action that is not in the list leaves row_ at actions.size(); close() checks the range
  // before using it.
  row_ = 0;
  while (row_ < actions.size() && actions[row_] != action) ++row_;
  state_ = State::Waiting;
  bindings().beginCapture(a);
  const std::string what = engine::analogAction(a) ? "Move a trigger or stick for " : "Press a key or button for ";
  setText(promptText, what + engine::actionLabel(a) + "\nEscape or the pad's Back cancels");
  show(dialog, true);
  show(prompt, true);
  show(conflict, false);
}

// Gives -1 for null as well as for a button that is not a row.
int ControlsPanel::rowOf(const engine::Button* b) const {
  for (std::size_t i = 0; b && i < rows.size(); ++i)
    if (rows[i] == b) return static_cast<int>(i);
  return -1;
}

// Left and right go to the same row of the next column. The focus moves by nearest centres, and
// from a wide row the tabs above can be nearer than the row beside it.
void ControlsPanel::keepInColumns() {
  engine::EventSystem& ev = engine::Engine::current().events();
  const int now = rowOf(ev.focusedButton());
  // Acts only if a row had the focus last frame, none has it now, and the move was purely
  // sideways; moving up or down to the tabs stays possible.
  if (lastRow_ >= 0 && now < 0 && ev.moved().x != 0.0f && ev.moved().y == 0.0f) {
    const int step = ev.moved().x > 0 ? rowsPerColumn : -rowsPerColumn;
    // With 8 rows per column, right from row 3 aims at row 11. If there is no row 11, or on going
    // left to -5, the focus returns to row 3.
    const int next = lastRow_ + step;
    const int target = next >= 0 && next < static_cast<int>(rows.size()) && rows[next] ? next : lastRow_;
    if (rows[target]) ev.focus(&rows[target]->gameObject());
    lastRow_ = target;
    return;
  }
  lastRow_ = now;
}

void ControlsPanel::update() {
  if (state_ == State::Idle) keepInColumns();
  if (state_ != State::Waiting) return;
  ActionMap& m = bindings();
  switch (m.capture()) {
    case ActionMap::Capture::Got: {
      candidate_ = m.captured();
      m.endCapture();
      other_ = m.conflict(action_, candidate_);
      // Action::Count stands for no conflict, so the press is taken without asking.
      if (other_ == Action::Count) {
        apply(false);
        return;
      }
      state_ = State::Conflict;
      setText(conflictText, engine::bindingLabel(candidate_) + ": Already used by " + engine::actionLabel(other_));
      show(prompt, false);
      show(conflict, true);
      if (swapButton) engine::Engine::current().events().focus(&swapButton->gameObject());
      return;
    }
    case ActionMap::Capture::Cancelled:
      m.endCapture();
      close();
      return;
    case ActionMap::Capture::Idle:  // someone else ended the wait
      close();
      return;
    case ActionMap::Capture::Waiting: return;
  }
}

void ControlsPanel::Swap() {
  if (state_ == State::Conflict) apply(true);
}

void ControlsPanel::Cancel() {
  if (state_ == State::Conflict) close();
}

void ControlsPanel::apply(bool swap) {
  // Both actions of a swap in one save; a failed one puts the bindings back as stored.
  progress::SaveAction rebinding;
  // Rebinding comes after the SaveAction is opened, so that its writes belong to that save.
  bindings().rebind(action_, candidate_, swap, &engine::Prefs::store());
  if (!rebinding.commit()) bindings().load(engine::Prefs::store());
  engine::Log::info(std::string("controls: ") + engine::actionName(action_) + " = " +
                    engine::formatBindings(bindings().bindings(action_)));
  close();
  Refresh();
}

void ControlsPanel::close() {
  // Read before the state is cleared, as only a dialog that was open should move the focus.
  const bool wasOpen = state_ != State::Idle;
  // After a finished or cancelled capture the state is still Waiting, so endCapture() is called a
  // second time and has to accept that.
  if (state_ == State::Waiting) bindings().endCapture();
  state_ = State::Idle;
  show(prompt, false);
  show(conflict, false);
  show(dialog, false);
  // Back on the row that was rebound, so the keyboard and the pad carry on from there.
  if (wasOpen && row_ < rows.size() && rows[row_]) engine::Engine::current().events().focus(&rows[row_]->gameObject());
}

void ControlsPanel::SetDeadZone(float value) {
  if (syncing_) return;
  bindings().setDeadZone(value, &engine::Prefs::store());
  // Shows the value read back from the map, not the argument, so the text matches what was kept.
  setText(deadZoneText, percent(bindings().deadZone()));
}

void ControlsPanel::ResetBindings() {
  // Ends a pending wait first, so that no late press is bound over the defaults.
  close();
  bindings().resetToDefaults(&engine::Prefs::store());
  Refresh();
}

}  // namespace menus

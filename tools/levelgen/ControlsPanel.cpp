/*
 * Builds the contents of the Controls tab as scene objects: a rebind button per action in two
 * columns, the dead-zone slider, and a hidden dialog for the prompt and the conflict question.
 * addControlsSection() first works out the ids from the prefix, then has row(), deadZoneLine() and
 * dialog() make objects with them, and last adds a ControlsPanel component to the page that refers
 * to the same ids. Buttons and slider name methods of that component through the page's id, so
 * names and ids must agree on both sides.
 */
#include "ControlsPanel.h"

#include <vector>

#include "Widgets.h"
#include "engine/input/Bindings.h"

namespace levelgen {
namespace {

using namespace ui;

// Two columns of nine rows and the dead-zone line under them fill the 968x344 page. The top
// margin keeps the first rows within an arrow's reach of the tabs above (the focus moves to
// centres less than 60 degrees off the arrow).
constexpr int kRowsPerColumn = 9;
// 476 + 16 + 476 makes the 968 of the page's width.
constexpr double kColumnWidth = 476, kColumnGap = 16;
// Nine pitches of 32 below the top margin end at 306; the dead-zone line starts 2 lower and ends
// at 340, inside the page's 344.
constexpr double kTop = 18, kRowHeight = 29, kRowPitch = 32;  // [reference px]
const Rgba kRow{0.16, 0.20, 0.27, 0.92};
const Rgba kBox{0.08, 0.10, 0.14, 0.97};  // the rows must not show through the dialog

// The order players read them in: driving first, then the menus.
const engine::Action kOrder[] = {
    engine::Action::ThrottleUp, engine::Action::ThrottleDown, engine::Action::Throttle,  engine::Action::Brake,
    engine::Action::Horn,       engine::Action::Camera,       engine::Action::Pause,     engine::Action::OpenDoors,
    engine::Action::Autopilot,  engine::Action::Screenshot,   engine::Action::SaveReplay, engine::Action::MenuUp,
    engine::Action::MenuDown,
    engine::Action::MenuLeft,   engine::Action::MenuRight,    engine::Action::MenuConfirm, engine::Action::MenuBack,
};
// addControlsSection() indexes kOrder up to kActionCount, so an action added to the engine has to
// be given a place here before this compiles. Each must be listed once, which a comparison of
// counts cannot tell.
static_assert(sizeof(kOrder) / sizeof(kOrder[0]) == engine::kActionCount);

// The ids are settled before an object is built, so the builders and the component's references
// draw on one source. rows, keys and pads run parallel: entry i belongs to kOrder[i].
struct Ids {
  std::string owner, dialog, prompt, promptText, conflict, conflictText, swap, deadZone, deadZoneText;
  std::vector<std::string> rows, keys, pads;
};

Obj row(const Ids& ids, std::size_t i, engine::Action a) {
  // i runs down the first column, then the second: i = 10 gives column 1, row 1, so x = 492 and y
  // = -50. y is negative because it goes down from the page's top edge.
  const double x = double(i / kRowsPerColumn) * (kColumnWidth + kColumnGap);
  const double y = -kTop - double(i % kRowsPerColumn) * kRowPitch;
  ButtonStyle style;
  style.color = kRow;
  // The action's name goes along as the argument of Rebind, so one method serves all the rows.
  Obj r = button(ids.rows[i], std::string("Row") + engine::actionName(a), corner({0, 1}, {x, y}, {kColumnWidth, kRowHeight}), "",
                 {binding(ids.owner, "ControlsPanel", "Rebind", engine::actionName(a))}, style);
  r.child(label(ids.rows[i] + "_name", "Action", corner({0, 0.5}, {12, 0}, {150, kRowHeight}), engine::actionLabel(a), 18, 3));
  // The three labels fit side by side in the 476 of the row: 12 to 162, 166 to 286 and 292 to 468.
  // This one and the next start without text, and the component gets references to both.
  r.child(label(ids.keys[i], "Keys", corner({0, 0.5}, {166, 0}, {120, kRowHeight}), "", 18, 3, kGold));
  r.child(label(ids.pads[i], "Pad", corner({0, 0.5}, {292, 0}, {176, kRowHeight}), "", 18, 3, kDim));
  return r;
}

// The slider sits under the left column's rows, so the arrows reach it from "Autopilot".
Obj deadZoneLine(const Ids& ids) {
  const double y = -kTop - double(kRowsPerColumn) * kRowPitch - 2;
  Obj line = widget(ids.deadZone + "_line", "DeadZone", corner({0, 1}, {0, y}, {kColumnWidth * 2 + kColumnGap, 32}));
  line.child(label(ids.deadZone + "_label", "Label", corner({0, 0.5}, {12, 0}, {110, 32}), "Dead zone", 18, 3));
  SliderLook look;
  // The slider ends at ActionMap's own limit, so a change of the limit there needs no change here.
  look.maxValue = engine::ActionMap::kMaxDeadZone;
  look.value = engine::ActionMap::kDefaultDeadZone;
  look.onValueChanged = {binding(ids.owner, "ControlsPanel", "SetDeadZone")};
  line.child(slider(ids.deadZone, "Slider", corner({0, 0.5}, {128, 0}, {220, 16}), look));
  line.child(label(ids.deadZoneText, "Value", corner({0, 0.5}, {362, 0}, {80, 32}), "15 %", 18, 3, kGold));
  line.child(label(ids.deadZone + "_hint", "Hint", corner({0, 0.5}, {460, 0}, {500, 32}),
                   "how far a trigger or stick moves before the lever counts it", 16, 3, kDim));
  return line;
}

// The prompt and the conflict box share one modal layer over the page.
Obj dialog(const Ids& ids) {
  // The layer and the two boxes inside it all start inactive. The component gets a reference to
  // each, so it can raise the layer with just the box it needs.
  Json canvasJson = component("Canvas");
  canvasJson["sortingOrder"] = 90;
  Json cancel = component("CancelHandler");
  // The cancel input ends in the same method as the CANCEL button below, so both ways out behave
  // alike.
  cancel["onCancel"] = Json::array({binding(ids.owner, "ControlsPanel", "Cancel")});
  Obj d(ids.dialog, "RebindDialog");
  d.active(false).add(std::move(canvasJson)).add(component("ModalLayer")).add(std::move(cancel));
  d.child(panel(ids.dialog + "_dim", "Dim", stretch(), kShade, ""));

  Obj prompt = panel(ids.prompt, "Prompt", centred({0, 0}, {620, 150}), kBox);
  prompt.active(false);
  prompt.child(label(ids.promptText, "Text", stretch(), "", 26));
  d.child(std::move(prompt));

  Obj conflict = panel(ids.conflict, "Conflict", centred({0, 0}, {620, 190}), kBox);
  conflict.active(false);
  conflict.child(label(ids.conflictText, "Text", corner({0.5, 1}, {0, -20}, {580, 60}), "", 28));
  // The two buttons lie 120 to either side of the middle; at 200 wide that leaves 40 between them.
  conflict.child(button(ids.swap, "Swap", corner({0.5, 0}, {-120, 24}, {200, 64}), "SWAP",
                        {binding(ids.owner, "ControlsPanel", "Swap")}));
  conflict.child(button(ids.conflict + "_cancel", "Cancel", corner({0.5, 0}, {120, 24}, {200, 64}), "CANCEL",
                        {binding(ids.owner, "ControlsPanel", "Cancel")}, kDanger));
  d.child(std::move(conflict));
  return d;
}

}  // namespace

void addControlsSection(Obj& page, const std::string& idPrefix) {
  Ids ids;
  // The separator is added only where the prefix does not end in one: "pause" and "pause_" both
  // give "pause_controls".
  const std::string p = idPrefix + (!idPrefix.empty() && idPrefix.back() == '_' ? "" : "_") + "controls";
  ids.owner = page.id();
  ids.dialog = p + "_dialog";
  ids.prompt = p + "_prompt";
  ids.promptText = p + "_prompt_text";
  ids.conflict = p + "_conflict";
  ids.conflictText = p + "_conflict_text";
  ids.swap = p + "_swap";
  ids.deadZone = p + "_deadzone";
  ids.deadZoneText = p + "_deadzone_text";
  Json actions = Json::array();
  // One pass fills the three id lists and `actions` in the order of kOrder, so index i means the
  // same action in all four. The component receives them as parallel lists and depends on that.
  for (std::size_t i = 0; i < engine::kActionCount; ++i) {
    const std::string name = engine::actionName(kOrder[i]);
    ids.rows.push_back(p + "_row_" + name);
    ids.keys.push_back(p + "_keys_" + name);
    ids.pads.push_back(p + "_pad_" + name);
    actions.push_back(name);
  }
  // The id lists must be complete by now, as row() reads them by index.
  for (std::size_t i = 0; i < engine::kActionCount; ++i) page.child(row(ids, i, kOrder[i]));
  page.child(deadZoneLine(ids));
  page.child(dialog(ids));

  Json c = component("ControlsPanel");
  c["actions"] = std::move(actions);
  c["rows"] = levelgen::refs(ids.rows, "Button");
  c["keyTexts"] = levelgen::refs(ids.keys, "Text");
  c["padTexts"] = levelgen::refs(ids.pads, "Text");
  c["dialog"] = levelgen::ref(ids.dialog);
  c["prompt"] = levelgen::ref(ids.prompt);
  c["promptText"] = levelgen::ref(ids.promptText, "Text");
  c["conflict"] = levelgen::ref(ids.conflict);
  c["conflictText"] = levelgen::ref(ids.conflictText, "Text");
  c["swapButton"] = levelgen::ref(ids.swap, "Button");
  c["deadZone"] = levelgen::ref(ids.deadZone, "Slider");
  c["deadZoneText"] = levelgen::ref(ids.deadZoneText, "Text");
  // Passed on so that the component learns where the columns break without a constant of its own.
  c["rowsPerColumn"] = kRowsPerColumn;
  page.add(std::move(c));
}

}  // namespace levelgen

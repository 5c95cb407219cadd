/*
 * Each late update writes the lead car's speed into the speed text, parses both readouts back into
 * whole numbers, and turns the needle and limit mark from those numbers. The text must be
 * refreshed before it is parsed, so that needle, digits and colour agree within the frame.
 */
#include "driving/Speedometer.h"

#include <algorithm>
#include <charconv>

#include "driving/WayPath.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiOptions.h"
#include "progress/GameData.h"

namespace driving {
namespace {

// The whole number a readout shows; false for anything else (empty, "--").
bool shownNumber(const engine::Text* t, int& out) {
  if (!t) return false;
  const std::string& s = t->text;
  const char* end = s.data() + s.size();
  const auto [at, ec] = std::from_chars(s.data(), end, out);
  // The whole text must be consumed: "45" passes, "" fails, and "45 x" fails too although out
  // already holds 45, so use out only on true.
  return ec == std::errc() && at == end;
}

const engine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};  // as the throttle's label shows it
const engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

float Speedometer::angleFor(float value, float maxSpeed) {
  const float f = maxSpeed > 0.0f ? std::clamp(value / maxSpeed, 0.0f, 1.0f) : 0.0f;
  // With a maximum of 100, a value of 25 gives f = 0.25 and 90 - 45 = 45 degrees; negative values
  // rest at +90.
  return kSweep * 0.5f - kSweep * f;
}

void Speedometer::showActualSpeed() {
  engine::GameObject* train = throttle ? throttle->currentActiveTrain() : nullptr;
  engine::GameObject* lead = train ? train->child(0) : nullptr;
  const WayPath* f = lead ? lead->getComponent<WayPath>() : nullptr;
  // Without a lead follower the text stays untouched, and the dial goes on reading whatever it
  // holds.
  if (!f || !speedText) return;
  const std::string shown = std::to_string(engine::roundHalfEven(f->speed * progress::data::kDisplayFactor));
  if (speedText->text != shown) speedText->text = shown;
}

void Speedometer::lateUpdate() {
  showActualSpeed();
  int v = 0;
  const bool moving = shownNumber(speedText, v);
  if (needle) needle->rotation = angleFor(moving ? float(v) : 0.0f, maxSpeed);
  int limit = 0;
  const bool known = shownNumber(limitText, limit);
  showOverLimit(moving && known, v, limit);
  if (!limitMark) return;
  // Hidden by switching the Image off, so the mark may sit on any object, the dial's own too.
  if (limitMark->enabled() != known) limitMark->setEnabled(known);
  if (known) limitMark->rotation = angleFor(float(limit), maxSpeed);
}

void Speedometer::showOverLimit(bool known, int speed, int limit) {
  const engine::UiOptions* ui = engine::UiOptions::current();
  const bool safe = ui && ui->colourBlindSafe;
  // The comparison is strict: 60 at a limit of 60 stays white.
  const bool over = known && speed > limit;
  if (speedText) speedText->color = !over ? kWhite : safe ? engine::currentPalette().stop : kRed;
  if (overLimitMark && overLimitMark->activeSelf() != (over && safe)) overLimitMark->setActive(over && safe);
}

}  // namespace driving

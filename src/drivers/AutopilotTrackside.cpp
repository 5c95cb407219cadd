#include "drivers/AutopilotTrackside.h"

#include <charconv>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "drivers/Autopilot.h"
#include "progress/GameData.h"
#include "trackside/Traffic2DSignal.h"

namespace drivers {
namespace {

constexpr float kSight = 260.0f;      // how far ahead a driver reads posts and signs [units]
constexpr float kStopShort = 13.0f;   // stop the nose this far before a red post [units]
constexpr float kPassed = -2.0f;      // a post or sign this far behind the nose is passed [units]
constexpr int kPostRed = 2;           // the post's child lit while the crossing is closed

// Posts and signs only change when a level group switches on, so they are looked up again
// once a second rather than every frame, and at once in a scene loaded since (or another
// engine's): the list must never hold the objects of a scene that has gone.
struct Seen {
  std::int64_t frame = -1000;
  std::uint64_t scene = 0;  // the scene manager's load serial when the list was made
  std::vector<engine::GameObject*> posts, signs;
};

Seen& seen() {
  static Seen s;
  auto& sm = engine::SceneManager::instance();
  const std::int64_t now = engine::Time::frameCount();
  if (now < s.frame || now - s.frame >= 60 || sm.loadSerial() != s.scene) {
    s.posts = sm.findGameObjectsWithTag("SignalPost");
    s.signs = sm.findGameObjectsWithTag("SpeedSign");
    s.frame = now;
    s.scene = sm.loadSerial();
  }
  return s;
}

bool nearby(const AutopilotView& view, const engine::GameObject& o) {
  return glm::distance(view.lead->position(), o.position()) < kSight;
}

bool screenShowsRed() {
  engine::GameObject* cover = trackside::Traffic2DSignal::redCover();
  engine::GameObject* panel = trackside::Traffic2DSignal::signalObject();
  return cover && panel && panel->activeInHierarchy() && !cover->activeSelf();
}

// "Limit 40" reads 40.
bool figureOf(const engine::GameObject& sign, float& limit) {
  const std::string& n = sign.name();
  const std::size_t space = n.rfind(' ');
  if (space == std::string::npos) return false;
  const char* first = n.data() + space + 1;
  const auto [end, ec] = std::from_chars(first, n.data() + n.size(), limit);
  return ec == std::errc() && end == n.data() + n.size() && limit > 0.0f;
}

}  // namespace

void signalHazard(const AutopilotView& view, std::vector<Hazard>& out) {
  if (!view.lead) return;
  const bool red = screenShowsRed();
  float nearest = 1e9f;
  for (engine::GameObject* post : seen().posts) {
    if (post->isDestroyed() || !post->activeInHierarchy() || !nearby(view, *post)) continue;
    const float d = view.ahead(post->position());
    if (d < kPassed) continue;
    engine::GameObject* lamp = post->child(kPostRed);
    if (lamp && lamp->activeSelf()) out.push_back({d - kStopShort, 0.0f});
    nearest = std::min(nearest, d);
  }
  // The screen's red stands for the nearest post ahead, whatever its lamps look like.
  if (red && nearest < kSight) out.push_back({nearest - kStopShort, 0.0f});
}

void speedSignHazard(const AutopilotView& view, std::vector<Hazard>& out) {
  if (!view.lead) return;
  for (engine::GameObject* sign : seen().signs) {
    float limit = 0.0f;
    if (sign->isDestroyed() || !sign->activeInHierarchy() || !nearby(view, *sign) || !figureOf(*sign, limit)) continue;
    const float d = view.ahead(sign->position());
    if (d < kPassed) continue;
    const float speed = (limit - Autopilot::kLimitMargin) / progress::data::kDisplayFactor;
    out.push_back({d, speed});
  }
}

}  // namespace drivers

/*
 * Builds a scene in memory and steps an engine through it, so that tests can call the signal logic
 * directly and read back coins, texts and lamps. Rig sets the prefs, loads the scene through
 * build() and runs one frame before the test takes over. build() fills World with plain pointers
 * to objects the scene owns, so they must not be used once another scene has been loaded. Signal
 * numbers are indices: entry i of crossings, TrafficVehicles and trafficSignals must describe the
 * same crossing.
 */
#pragma once
// A small gameplay scene for the track-side rules: the gameplay controller (with its coin
// label), the signal logic with five crossings (entry 4 a group of three vehicles), their
// posts, the floating message and coin texts, and the on-screen signal with its covers.
#include <string>
#include <vector>

#include "driving/WayPath.h"
#include "engine/anim/Animation.h"
#include "engine/runtime/Engine.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "fixtures/gameplay/GameplayFixtures.h"
#include "trackside/AnimateText.h"
#include "trackside/Traffic2DSignal.h"
#include "trackside/TrafficManager.h"

namespace tracksiderig {

inline constexpr double kDt = 0.02;
// Must stay the inverse of kDt (1 / 0.02 = 50), or Rig::seconds() steps the wrong length of time.
inline constexpr int kPerSecond = 50;

// For a single vehicle, traffic is the object that carries vehicles[0]; for the group it is the
// parent of all three vehicles. Lamps 0 and 1 are the open look, 2 and 3 the closed one.
struct Crossing {
  engine::GameObject* post = nullptr;
  std::vector<engine::GameObject*> lamps;
  std::vector<driving::WayPath*> vehicles;
  engine::GameObject* traffic = nullptr;  // the entry of TrafficVehicles
};

inline engine::AnimClip clip(const char* name, float length) {
  engine::AnimClip c;
  c.name = name;
  c.length = length;
  return c;
}

// Gives the vehicle two animations, one on itself and one on its Wheels child, so a test can tell
// whether both levels are started and stopped. They loop, so they do not run out by themselves
// during a test. The path follower is appended to out in creation order.
inline engine::GameObject* makeVehicle(engine::Scene& s, const std::string& name, engine::GameObject* parent,
                                       std::vector<driving::WayPath*>& out) {
  engine::GameObject* v = s.createObject(name, parent);
  out.push_back(v->addComponent<driving::WayPath>());
  auto* wheels = s.createObject("Wheels", v)->addComponent<engine::Animation>();
  wheels->clips = {clip("Roll", 1.0f)};
  wheels->loop = true;
  auto* body = v->addComponent<engine::Animation>();
  body->clips = {clip("Drive", 1.0f)};
  body->loop = true;
  return v;
}

// alpha is set before the first frame, when an active text records it as the scene value it later
// returns to.
inline trackside::AnimateText* makeFloatingText(engine::Scene& s, const std::string& name, float alpha) {
  engine::GameObject* o = s.createObject(name);
  o->addComponent<engine::RectTransform>();
  o->addComponent<engine::Text>();
  auto* a = o->addComponent<trackside::AnimateText>();
  a->alphaValue = alpha;
  return a;
}

struct World {
  fixtures::FlowWorld flow;
  trackside::TrafficManager* tm = nullptr;
  trackside::AnimateText* message = nullptr;
  trackside::AnimateText* coins = nullptr;
  trackside::Traffic2DSignal* screenSignal = nullptr;
  engine::GameObject *green = nullptr, *yellow = nullptr, *red = nullptr;
  engine::Animation* screenClips = nullptr;
  std::vector<Crossing> crossings;
};

// `textsActive`: the floating texts start active (empty), so they record their scene values
// on the first frame, as in the shipped scene.
inline void build(engine::Scene& s, World& w, bool textsActive = true) {
  fixtures::buildFlow(s, w.flow);
  w.message = makeFloatingText(s, "Message", 2.0f);
  w.coins = makeFloatingText(s, "Coins", 1.5f);
  w.message->gameObject().setActive(textsActive);
  w.coins->gameObject().setActive(textsActive);

  engine::GameObject* panel = s.createObject("ScreenSignal");
  panel->addComponent<engine::RectTransform>();
  w.screenClips = panel->addComponent<engine::Animation>();
  // The clips carry the names Traffic2DSignal uses, so tests can ask for them by name. At 0.5 s
  // each, the start clip is over well before the red lamp shows at about 2 s.
  w.screenClips->clips = {clip(trackside::Traffic2DSignal::kStartClip, 0.5f), clip(trackside::Traffic2DSignal::kEndClip, 0.5f)};
  // The covers are left active, so all three lamps start hidden and lamps() gives "-".
  w.green = s.createObject("GreenCover", panel);
  w.yellow = s.createObject("YellowCover", panel);
  w.red = s.createObject("RedCover", panel);
  w.screenSignal = panel->addComponent<trackside::Traffic2DSignal>();
  w.screenSignal->green = w.green;
  w.screenSignal->yellow = w.yellow;
  w.screenSignal->red = w.red;

  engine::GameObject* tmObj = s.createObject("TrafficManager");
  w.tm = tmObj->addComponent<trackside::TrafficManager>();
  w.tm->message = w.message;
  w.tm->donorCoins = w.coins;
  for (int i = 0; i < 5; ++i) {
    Crossing c;
    c.post = s.createObject("Post" + std::to_string(i));
    for (int l = 0; l < 4; ++l) {
      c.lamps.push_back(s.createObject("Lamp" + std::to_string(l), c.post));
      c.lamps.back()->setActive(l >= 2);  // the closed look
    }
    if (i == trackside::TrafficManager::kGroupSignal) {
      c.traffic = s.createObject("Group" + std::to_string(i));
      for (int v = 0; v < 3; ++v) makeVehicle(s, "Vehicle" + std::to_string(v), c.traffic, c.vehicles);
      // The group starts hidden, so a test can see closeSignal bring it out. Single vehicles stay
      // active and merely stand.
      c.traffic->setActive(false);
    } else {
      c.traffic = makeVehicle(s, "Vehicle" + std::to_string(i), nullptr, c.vehicles);
    }
    w.tm->TrafficVehicles.push_back(c.traffic);
    w.tm->trafficSignals.push_back(c.post);
    w.crossings.push_back(c);
  }
}

struct Rig {
  engine::Engine e;
  World w;
  explicit Rig(float coins = 300.0f, bool textsActive = true) {
    fixtures::registerEndScenes(e);
    engine::Prefs::setInt("tutorial", 1);
    engine::Prefs::setFloat("TotalCoins", coins);
    fixtures::load(e, "GamePlay", [&](engine::Scene& s) { build(s, w, textsActive); });
    frames(1);
  }
  void frames(int n) { fixtures::step(e, n, kDt); }
  // Adding 0.5 rounds to the nearest frame, so a product that lands just under a whole number does
  // not lose a frame: 1.02 s gives 51 frames, 2.1 s gives 105.
  void seconds(double s) { frames(static_cast<int>(s * kPerSecond + 0.5)); }
  // Reads the stored total, not the label, so tests can check the two separately.
  float coins() const { return engine::Prefs::getFloat("TotalCoins"); }
  std::string messageText() const { return w.message->gameObject().getComponent<engine::Text>()->text; }
  std::string coinText() const { return w.coins->gameObject().getComponent<engine::Text>()->text; }
  // What the player sees of the on-screen signal: a lamp shows while its cover is off.
  std::string lamps() const {
    // Letters come in the fixed order R, Y, G, so two lit lamps would read "RY"; "-" means all are
    // covered.
    std::string out;
    if (!w.red->activeSelf()) out += "R";
    if (!w.yellow->activeSelf()) out += "Y";
    if (!w.green->activeSelf()) out += "G";
    return out.empty() ? "-" : out;
  }
};

}  // namespace tracksiderig

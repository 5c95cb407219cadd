/*
 * Puts an engine into a replay's recorded starting state and then feeds it the recorded frames one
 * at a time. begin must come first. Each step lends the engine an input source that calls
 * applyInput, and advances only after the frame has run, so the delta and the input come from the
 * same recorded frame.
 */
#include "drivers/ReplayPlayer.h"

#include <memory>

#include "drivers/Autopilot.h"
#include "engine/core/SceneManager.h"
#include "engine/runtime/Engine.h"

namespace drivers {

bool ReplayPlayer::begin(engine::Engine& engine, std::string& error) {
  auto store = std::make_unique<engine::PrefsStore>();
  for (const auto& [key, value] : replay_.store) {
    if (auto* i = std::get_if<int>(&value)) store->setInt(key, *i);
    else if (auto* f = std::get_if<float>(&value)) store->setFloat(key, *f);
    else store->setString(key, std::get<std::string>(value));
  }
  engine.setPrefs(std::move(store));
  engine.random().reseed(replay_.seed);
  engine.time().time = replay_.time;
  engine.time().unscaledTime = replay_.unscaledTime;
  engine.setFixedAccumulator(replay_.fixedAccumulator);
  engine.setScreenSize(replay_.screen);
  screen_ = replay_.screen;
  next_ = 0;
  played_ = 0.0;
  engagedAt_ = 0;
  // Loaded last, so that the scene starts with the recorded store, seed, clocks and screen already
  // in place.
  return engine.scenes().loadStartSceneNow(replay_.scene, error);
}

void ReplayPlayer::applyInput(engine::Engine& engine) const {
  if (done()) return;
  const ReplayFrame& f = replay_.frames[next_];
  for (const engine::InputEvent& e : f.events) engine.input().apply(e);
  if (f.screen) screen_ = *f.screen;
  engine.setScreenSize(screen_);
  // As the runners do: once for each scene load.
  const std::uint64_t load = engine::SceneManager::instance().loadCount();
  if (replay_.autopilot == 0 || load == engagedAt_) return;
  engagedAt_ = load;
  if (replay_.autopilot == 1) Autopilot::engageAllOnce();
  else Autopilot::engageAll();
}

void ReplayPlayer::step(engine::Engine& engine) {
  if (done()) return;
  engine.setInputSource([this, &engine] { applyInput(engine); });
  engine.frame(nextDelta());
  // Taken out again because the lambda refers to this player and to the engine.
  engine.setInputSource(nullptr);
  advance();
}

}  // namespace drivers

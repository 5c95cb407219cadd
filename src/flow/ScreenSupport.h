#pragma once
// Small steps that every screen of the game takes alike: the click on the main camera's audio
// source, showing or hiding a piece of the screen, and leaving for another scene behind the
// loading overlay. A missing object is a fault of the scene data: logged once, then skipped.
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneFault.h"

namespace flow::screen {

// One shot of `clip` on the AudioSource of the active object tagged "MainCamera".
void playOnMainCamera(const engine::Component& who, engine::FaultOnce& faults, engine::AudioClip* clip,
                      std::string_view field);
void show(const engine::Component& who, engine::FaultOnce& faults, engine::GameObject* o, std::string_view field,
          bool on);
// Text of a float the way the game shows coins and prices: 500 -> "500", 12.5 -> "12.5".
std::string coins(float v);

}  // namespace flow::screen

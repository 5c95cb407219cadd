#pragma once
// Sky materials named by Scene::skybox. Gradient skies: "day", "dusk", "overcast", "dawn",
// "night". Cube skies (a procedural cube map): "stars". Names match case-insensitively and
// by word inside a longer name ("Skybox_Dusk_02" is dusk; "sunset" and "evening" are dusk,
// "cloud", "rain" and "grey" are overcast, "sunny", "clear" and "morning" are day or dawn).
// An empty name clears to the camera's clearColor; any other unknown name gives "day" and one
// log line per name.
#include <string>

#include "engine/core/Math.h"

namespace engine {

struct SkyMaterial {
  std::string name;
  bool cube = false;  // sampled from the star cube map over the gradient
  Vec3 zenith{0.25f, 0.45f, 0.85f};
  Vec3 horizon{0.70f, 0.82f, 0.95f};
  Vec3 ground{0.35f, 0.35f, 0.32f};
  float fogDensity = 0.0025f;  // exponential, per [world unit]
};

// False when the name is unknown (`out` then holds the default).
bool findSkyMaterial(const std::string& name, SkyMaterial& out);

}  // namespace engine

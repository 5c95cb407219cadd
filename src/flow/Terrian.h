#pragma once
// Gives the scene a sky picked at random from `skybox` (sky material names) on its first
// frame; changesky() picks again. The pick draws from the engine's random source.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace flow {

class Terrian : public engine::Component {
 public:
  std::vector<std::string> skybox;

  void start() override { changesky(); }
  void changesky();

  static void reflect(engine::TypeBuilder<Terrian>& t) {
    t.field("skybox", &Terrian::skybox, {.required = false, .minCount = 1, .min = {}, .max = {}})
        .method("changesky", &Terrian::changesky);
  }
};

}  // namespace flow

#pragma once
// Gives the scene a sky picked at random from `skybox` (sky material names) on its first
// frame; changesky() picks again.
#include <random>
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

  void setRngStart(std::uint32_t v) { rng_ = std::mt19937(v); }  // tests

  static void reflect(engine::TypeBuilder<Terrian>& t) {
    t.field("skybox", &Terrian::skybox, {.required = false, .minCount = 1, .min = {}, .max = {}})
        .method("changesky", &Terrian::changesky);
  }

 private:
  std::mt19937 rng_{std::random_device{}()};
};

}  // namespace flow

#pragma once
// A modal layer: a root Canvas whose object also carries ModalLayer takes the input first.
// While one is active in the scene, widgets outside it can be neither clicked, dragged nor
// focused, and the game below reads no keys, pointer or pad (the window blocks Input once
// the interface had its turn). Closing it (deactivating or destroying its object) gives the
// input back on the next frame.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace engine {

class Input;
class SceneManager;

class ModalLayer : public Component {
 public:
  // Optional: the layer holds the input only while this object is active in the scene (a
  // dialog that also shows as a passing message, with its button hidden, while the game goes on).
  GameObject* onlyWhile = nullptr;

  // The active layer drawn on top, or nullptr.
  static ModalLayer* top(const SceneManager& scenes);
  // True when a modal layer is up and `widget` is not inside it.
  static bool blocks(const GameObject& widget);
  // Called once the interface has seen this frame's input: while a layer is up the game reads
  // nothing pressed for the rest of the frame.
  static void swallow(const SceneManager& scenes, Input& input);

  void onEnable() override;
  void onDisable() override;
  ~ModalLayer() override;

  static void reflect(TypeBuilder<ModalLayer>& t) { t.field("onlyWhile", &ModalLayer::onlyWhile); }

 private:
  // Every widget asks `blocks` each frame, so the scene walk behind `top` is kept for the
  // frame. These count the layers whose enable ran and change on every enable or disable, so
  // the common case (no layer up) costs nothing and a layer opened or closed mid-frame is seen.
  static int enabledLayers_;
  static std::uint64_t generation_;
  bool counted_ = false;
};

}  // namespace engine

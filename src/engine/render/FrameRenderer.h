#pragma once
// What the window plugs into the frame: step 7 draws cameras by depth, then canvases.
namespace engine {
class FrameRenderer {
 public:
  virtual ~FrameRenderer() = default;
  virtual void render() = 0;
};
}  // namespace engine

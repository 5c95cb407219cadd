#pragma once
// Textures made at start-up, named by MeshRenderer::texture: "checker", "grass", "meadow"
// (near white with soft patches: ground that keeps its own colour), "water", "gravel",
// "asphalt", "wood", "brick", "stripes", "road" (asphalt with edge lines and a dashed centre
// line along V), "crossing" (planks across V), "concrete" (slabs), "blob" (a soft round
// shadow in alpha). RGBA8, square, tiling.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct TextureImage {
  int size = 0;                      // width = height, [px]
  std::vector<std::uint8_t> rgba;    // size * size * 4
};

// False for an unknown name.
bool buildProceduralTexture(const std::string& name, TextureImage& out);

// Coverage masks for interface sprites (one channel, `size` x `size`, top row first): "" plain,
// "round" (also "circle", "knob"), "rounded" (rounded rectangle), "ring", and the icons
// "pause", "brake" (the brake lamp), "horn", "camera", "star", "padlock", "speaker",
// "speaker_off", "lever" (a grooved grip), "arc" (the upper half of a dial with ten divisions,
// centred a quarter up from the bottom) and "needle" (a pointer, tip up). False for an
// unknown name.
bool buildSpriteMask(const std::string& name, int size, std::vector<std::uint8_t>& out);

}  // namespace engine

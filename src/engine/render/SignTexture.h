#pragma once
// Name boards: the texture "sign:NAME" is NAME in white on board blue with a white rim, shaped
// and drawn with the interface's fonts (fallbacks included) as its labels are. It is laid out for a board face of 16:3 on the unit box, whose faces
// run U up the face and V from right to left (MeshBuilder), so it reads the same from the front
// and the back. Give the board a white colour: the colour multiplies the texture.
#include <string>

#include "engine/render/ProceduralTexture.h"

namespace engine {

inline constexpr const char* kSignTexturePrefix = "sign:";

// False when `name` is not a sign texture. Without an installed font the board stays blank.
bool buildSignTexture(const std::string& name, TextureImage& out);

// Frees the font the boards are drawn with; the next board loads it again.
void releaseSignFont();

}  // namespace engine

#pragma once
// Small OpenGL helpers shared by the renderer's passes. Include only from render/*.cpp.
#include <epoxy/gl.h>

#include <string>

namespace engine::gl {

// Compiles and links a vertex + fragment program; 0 (with one log line) when it fails.
GLuint program(const char* name, const char* vertexSrc, const char* fragmentSrc);

}  // namespace engine::gl

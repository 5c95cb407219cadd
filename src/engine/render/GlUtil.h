#pragma once
// Small OpenGL helpers shared by the renderer's passes. Include only from render/*.cpp.
#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <vector>

namespace engine::gl {

// Compiles and links a vertex + fragment program; 0 (with one log line) when it fails.
GLuint program(const char* name, const char* vertexSrc, const char* fragmentSrc);

// A mesh vertex as the GPU keeps it: the normal in 10 bits a component (GL_INT_2_10_10_10_REV,
// normalised), a quarter smaller than three floats; the mesh shader normalises it again.
struct PackedVertex {
  float position[3];
  std::uint32_t normal;
  float uv[2];
};
// Each component clamped to [-1, 1] (not finite: 0) and rounded to the nearest 1/511.
std::uint32_t packNormal(float x, float y, float z);

// Fills the bound element buffer with `indices`, 16-bit when `vertexCount` allows (half the
// memory), else 32-bit; returns the type to draw with.
GLenum uploadIndices(const std::vector<std::uint32_t>& indices, std::size_t vertexCount);

}  // namespace engine::gl

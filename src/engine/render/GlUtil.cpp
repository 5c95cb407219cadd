/*
 * Turns shader source into linked GL programs and packs mesh data into smaller GPU formats. A
 * failed compile or link is logged with the driver's text, its object is deleted and 0 comes back.
 * Everything except the normal packing needs a current GL context.
 */
#include "engine/render/GlUtil.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine::gl {
namespace {

GLuint compile(const char* name, GLenum kind, const char* src) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    Log::error(std::string("render: shader ") + name + ": " + log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GLuint program(const char* name, const char* vs, const char* fs) {
  const GLuint v = compile(name, GL_VERTEX_SHADER, vs);
  const GLuint f = compile(name, GL_FRAGMENT_SHADER, fs);
  // Both stages are compiled before this test, so one run logs the errors of both.
  if (!v || !f) return 0;
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // Detached, the stages' compiled code is freed now rather than kept with the program.
  glDetachShader(p, v);
  glDetachShader(p, f);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    Log::error(std::string("render: program ") + name + ": " + log);
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

std::uint32_t packNormal(float x, float y, float z) {
  auto bits = [](float v) {
    const float c = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
    // Keeping the low 10 bits of the signed value gives two's complement: -1 becomes -511, stored
    // as 0x201.
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(c * 511.0f))) & 0x3FFu;
  };
  return bits(x) | bits(y) << 10 | bits(z) << 20;
}

GLenum uploadIndices(const std::vector<std::uint32_t>& indices, std::size_t vertexCount) {
  // 65536 vertices still fit 16 bits, as their highest index is 65535. Indices must stay below
  // vertexCount: the narrow copy drops upper bits unchecked.
  if (vertexCount > 0x10000) {
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    return GL_UNSIGNED_INT;
  }
  const std::vector<std::uint16_t> narrow(indices.begin(), indices.end());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(narrow.size() * sizeof(std::uint16_t)), narrow.data(),
               GL_STATIC_DRAW);
  return GL_UNSIGNED_SHORT;
}

}  // namespace engine::gl

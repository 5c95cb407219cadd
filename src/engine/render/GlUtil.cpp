#include "engine/render/GlUtil.h"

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

}  // namespace engine::gl

#include "engine/render/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <stb/stb_image_write.h>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/GlUtil.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralTexture.h"
#include "engine/render/TrackMesh.h"

namespace engine {
namespace {

const char* kMeshVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aM0;
layout(location = 4) in vec4 aM1;
layout(location = 5) in vec4 aM2;
layout(location = 6) in vec4 aM3;
layout(location = 7) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
void main() {
  mat4 model = mat4(aM0, aM1, aM2, aM3);
  vec4 world = model * vec4(aPos, 1.0);
  vNormal = transpose(inverse(mat3(model))) * aNormal;
  vWorld = world.xyz;
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * world;
})";

const char* kMeshFs = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform vec3 uEye;
out vec4 oColor;
void main() {
  vec3 n = normalize(vNormal);
  float diffuse = max(dot(n, -uLightDir), 0.0);
  vec4 base = vColor * texture(uTex, vUv);
  vec3 lit = base.rgb * (uAmbient + uLightColor * diffuse);
  float f = exp(-uFogDensity * length(vWorld - uEye));
  oColor = vec4(mix(uFogColor, lit, clamp(f, 0.0, 1.0)), base.a);
})";

const char* kSkyVs = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
})";

const char* kSkyFs = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform int uCube;
uniform samplerCube uStars;
out vec4 oColor;
void main() {
  vec4 w = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 d = normalize(w.xyz / w.w);
  vec3 c = d.y >= 0.0 ? mix(uHorizon, uZenith, pow(d.y, 0.6)) : mix(uHorizon, uGround, pow(-d.y, 0.4));
  if (uCube != 0) c += texture(uStars, d).rgb * smoothstep(0.0, 0.2, d.y);
  oColor = vec4(c, 1.0);
})";

const char* kLineVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() { vColor = aColor; gl_Position = uViewProj * vec4(aPos, 1.0); })";

const char* kLineFs = R"(#version 330 core
in vec4 vColor;
out vec4 oColor;
void main() { oColor = vColor; })";

std::size_t hashNodes(const std::vector<Vec3>& nodes, const TrackMesh& t) {
  std::size_t h = nodes.size() * 1315423911u + (t.loop ? 7 : 0);
  auto mixIn = [&h](float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, 4);
    h ^= u + 0x9e3779b9u + (h << 6) + (h >> 2);
  };
  for (const Vec3& p : nodes) mixIn(p.x), mixIn(p.y), mixIn(p.z);
  mixIn(t.gauge);
  mixIn(t.sleeperSpacing);
  return h;
}

GLuint makeStarCube() {
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_CUBE_MAP, tex);
  const int n = 256;
  std::vector<std::uint8_t> face(std::size_t(n) * n * 3);
  std::uint32_t state = 12345u;  // rng start value: the same sky every run
  for (int f = 0; f < 6; ++f) {
    std::fill(face.begin(), face.end(), 0);
    for (int i = 0; i < 220; ++i) {
      state = state * 1664525u + 1013904223u;
      const int x = int((state >> 8) % n);
      state = state * 1664525u + 1013904223u;
      const int y = int((state >> 8) % n);
      const std::uint8_t v = std::uint8_t(120 + (state >> 24) % 136);
      std::uint8_t* p = &face[(std::size_t(y) * n + x) * 3];
      p[0] = p[1] = p[2] = v;
    }
    glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, 0, GL_RGB8, n, n, 0, GL_RGB, GL_UNSIGNED_BYTE, face.data());
  }
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
  return tex;
}

std::string sceneName(const GameObject& o) { return o.scene() ? o.scene()->name() : std::string("?"); }

}  // namespace

GlRenderer::GlRenderer() {
  meshProg_ = gl::program("mesh", kMeshVs, kMeshFs);
  skyProg_ = gl::program("sky", kSkyVs, kSkyFs);
  lineProg_ = gl::program("lines", kLineVs, kLineFs);
  ok_ = meshProg_ && skyProg_ && lineProg_ && ui_.init();
  glGenVertexArrays(1, &skyVao_);
  glGenVertexArrays(1, &lineVao_);
  glGenBuffers(1, &lineVbo_);
  glBindVertexArray(lineVao_);
  glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  glBindVertexArray(0);
  starCube_ = makeStarCube();
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTex_);
  glBindTexture(GL_TEXTURE_2D, whiteTex_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlRenderer::~GlRenderer() {
  for (auto& [k, g] : groups_) {
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.instanceVbo);
  }
  for (auto& [k, m] : meshes_) {
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (auto& [k, t] : textures_)
    if (t) glDeleteTextures(1, &t);
  glDeleteTextures(1, &whiteTex_);
  glDeleteTextures(1, &starCube_);
  glDeleteBuffers(1, &lineVbo_);
  glDeleteVertexArrays(1, &lineVao_);
  glDeleteVertexArrays(1, &skyVao_);
  for (GLuint p : {meshProg_, skyProg_, lineProg_})
    if (p) glDeleteProgram(p);
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (colorRb_) glDeleteRenderbuffers(1, &colorRb_);
  if (depthRb_) glDeleteRenderbuffers(1, &depthRb_);
}

void GlRenderer::setTargetSize(int w, int h) {
  width_ = std::max(1, w);
  height_ = std::max(1, h);
}

void GlRenderer::setDevView(bool on) {
  devView_ = on;
  DebugDraw::setVisible(on);
}

void GlRenderer::warnOnce(const std::string& key, const std::string& line) {
  if (warned_.insert(key).second) Log::warn(line);
}

void GlRenderer::ensureTarget() {
  if (fbo_ && fboW_ == width_ && fboH_ == height_) return;
  if (!fbo_) {
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &colorRb_);
    glGenRenderbuffers(1, &depthRb_);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, colorRb_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
  glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
  fboW_ = width_;
  fboH_ = height_;
}

GlRenderer::GpuMesh GlRenderer::upload(const MeshData& d) {
  GpuMesh m;
  glGenBuffers(1, &m.vbo);
  glGenBuffers(1, &m.ibo);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(d.vertices.size() * sizeof(MeshVertex)), d.vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(d.indices.size() * 4), d.indices.data(), GL_STATIC_DRAW);
  m.indexCount = GLsizei(d.indices.size());
  return m;
}

GlRenderer::GpuMesh* GlRenderer::mesh(const std::string& key) {
  if (auto it = meshes_.find(key); it != meshes_.end()) return &it->second;
  MeshData d;
  if (!buildNamedMesh(key, d)) return nullptr;
  glBindVertexArray(0);
  return &(meshes_[key] = upload(d));
}

GLuint GlRenderer::texture(const std::string& name) {
  if (name.empty()) return whiteTex_;
  if (auto it = textures_.find(name); it != textures_.end()) return it->second ? it->second : whiteTex_;
  TextureImage img;
  GLuint t = 0;
  if (buildProceduralTexture(name, img)) {
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.size, img.size, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  }
  textures_[name] = t;
  return t ? t : whiteTex_;
}

void GlRenderer::collect(Scene*) {
  for (auto& [k, g] : groups_) g.instances.clear();
  auto add = [this](const std::string& meshKey, const std::string& tex, const Mat4& model, const Color& c) {
    const std::string key = meshKey + '|' + tex;
    Group& g = groups_[key];
    if (!g.vao) {
      g.meshKey = meshKey;
      g.texture = tex;
    }
    Instance in;
    std::memcpy(in.model, glm::value_ptr(model), sizeof in.model);
    std::memcpy(in.color, glm::value_ptr(c), sizeof in.color);
    g.instances.push_back(in);
  };
  for (MeshRenderer* mr : SceneManager::instance().findObjectsOfType<MeshRenderer>()) {
    if (!mr->enabled()) continue;
    const GameObject& o = mr->gameObject();
    if (!mesh(mr->mesh)) {
      warnOnce("mesh:" + o.path() + mr->mesh,
               sceneName(o) + ": " + o.path() + ": MeshRenderer.mesh: unknown mesh '" + mr->mesh + "'");
      continue;
    }
    if (!mr->texture.empty() && texture(mr->texture) == whiteTex_)
      warnOnce("tex:" + mr->texture, sceneName(o) + ": " + o.path() + ": MeshRenderer.texture: unknown texture '" +
                                         mr->texture + "', drawn plain");
    add(mr->mesh, mr->texture, o.localToWorld(), mr->color);
  }
  collectTracks();
  for (TrackMesh* t : SceneManager::instance().findObjectsOfType<TrackMesh>()) {
    if (!t->enabled() || !tracks_.count(t->gameObject().instanceId())) continue;
    const std::string id = "track#" + std::to_string(t->gameObject().instanceId());
    add(id + ":rails", "", Mat4(1.0f), t->railColor);
    add(id + ":sleepers", "", Mat4(1.0f), t->sleeperColor);
  }
}

void GlRenderer::dropTrack(std::uint64_t id) {
  const std::string prefix = "track#" + std::to_string(id) + ":";
  for (auto it = groups_.begin(); it != groups_.end();) {
    if (it->second.meshKey.rfind(prefix, 0) == 0) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.instanceVbo);
      it = groups_.erase(it);
    } else {
      ++it;
    }
  }
  for (const char* part : {"rails", "sleepers"}) {
    if (auto it = meshes_.find(prefix + part); it != meshes_.end()) {
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      meshes_.erase(it);
    }
  }
}

void GlRenderer::collectTracks() {
  for (auto& [id, c] : tracks_) c.seen = false;
  for (TrackMesh* t : SceneManager::instance().findObjectsOfType<TrackMesh>()) {
    if (!t->enabled()) continue;
    const std::uint64_t id = t->gameObject().instanceId();
    const std::vector<Vec3> nodes = t->nodePositions();
    if (nodes.size() < 2) continue;
    const std::size_t h = hashNodes(nodes, *t);
    auto it = tracks_.find(id);
    if (it == tracks_.end() || it->second.hash != h) {
      dropTrack(id);
      TrackShape shape;
      shape.gauge = t->gauge;
      shape.sleeperSpacing = t->sleeperSpacing;
      MeshData rails, sleepers;
      buildTrack(nodes, t->loop, shape, rails, sleepers);
      const std::string key = "track#" + std::to_string(id);
      glBindVertexArray(0);
      meshes_[key + ":rails"] = upload(rails);
      meshes_[key + ":sleepers"] = upload(sleepers);
      tracks_[id].hash = h;
    }
    tracks_[id].seen = true;
  }
  for (auto it = tracks_.begin(); it != tracks_.end();) {
    if (!it->second.seen) {
      dropTrack(it->first);
      it = tracks_.erase(it);
    } else {
      ++it;
    }
  }
}

void GlRenderer::uploadGroups() {
  for (auto& [key, g] : groups_) {
    if (g.instances.empty()) continue;
    GpuMesh* m = mesh(g.meshKey);
    if (!m) continue;
    if (!g.vao) {
      glGenVertexArrays(1, &g.vao);
      glGenBuffers(1, &g.instanceVbo);
      glBindVertexArray(g.vao);
      glBindBuffer(GL_ARRAY_BUFFER, m->vbo);
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
      glEnableVertexAttribArray(2);
      glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
      glBindBuffer(GL_ARRAY_BUFFER, g.instanceVbo);
      for (int i = 0; i < 5; ++i) {
        glEnableVertexAttribArray(GLuint(3 + i));
        glVertexAttribPointer(GLuint(3 + i), 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(std::size_t(i) * 4 * sizeof(float)));
        glVertexAttribDivisor(GLuint(3 + i), 1);
      }
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m->ibo);
      glBindVertexArray(0);
    }
    glBindBuffer(GL_ARRAY_BUFFER, g.instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(g.instances.size() * sizeof(Instance)), g.instances.data(), GL_STREAM_DRAW);
  }
}

void GlRenderer::drawSky(const SkyMaterial& sky, const Mat4& view, const Mat4& proj) {
  Mat4 rotOnly = view;
  rotOnly[3] = Vec4(0, 0, 0, 1);
  const Mat4 inv = glm::inverse(proj * rotOnly);
  glDepthMask(GL_FALSE);
  glDisable(GL_DEPTH_TEST);
  glUseProgram(skyProg_);
  glUniformMatrix4fv(glGetUniformLocation(skyProg_, "uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
  glUniform3fv(glGetUniformLocation(skyProg_, "uZenith"), 1, glm::value_ptr(sky.zenith));
  glUniform3fv(glGetUniformLocation(skyProg_, "uHorizon"), 1, glm::value_ptr(sky.horizon));
  glUniform3fv(glGetUniformLocation(skyProg_, "uGround"), 1, glm::value_ptr(sky.ground));
  glUniform1i(glGetUniformLocation(skyProg_, "uCube"), sky.cube ? 1 : 0);
  glUniform1i(glGetUniformLocation(skyProg_, "uStars"), 1);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_CUBE_MAP, starCube_);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
}

void GlRenderer::drawLines(const Mat4& viewProj) {
  const auto& lines = DebugDraw::lines();
  if (lines.empty()) return;
  std::vector<float> v;
  v.reserve(lines.size() * 14);
  for (const auto& l : lines)
    for (const Vec3& p : {l.a, l.b}) v.insert(v.end(), {p.x, p.y, p.z, l.color.r, l.color.g, l.color.b, l.color.a});
  glUseProgram(lineProg_);
  glUniformMatrix4fv(glGetUniformLocation(lineProg_, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
  glBindVertexArray(lineVao_);
  glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(float)), v.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_LINES, 0, GLsizei(lines.size() * 2));
}

void GlRenderer::drawCamera(const Camera& cam, const SkyMaterial* sky, bool) {
  const Vec4 vp = cam.viewport;
  const int x = int(std::lround(vp.x * width_)), y = int(std::lround(vp.y * height_));
  const int w = int(std::lround(vp.z * width_)), h = int(std::lround(vp.w * height_));
  if (w <= 0 || h <= 0) return;
  ++stats_.cameras;
  glViewport(x, y, w, h);
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, w, h);
  const Mat4 view = cam.viewMatrix();
  const Mat4 proj = cam.projectionMatrix(float(w) / float(h));
  Vec3 fogColor(cam.clearColor);
  float fogDensity = 0.0015f;
  if (cam.clearDepthOnly) {
    glClear(GL_DEPTH_BUFFER_BIT);
  } else if (sky) {
    glClear(GL_DEPTH_BUFFER_BIT);
    drawSky(*sky, view, proj);
  } else {
    glClearColor(cam.clearColor.r, cam.clearColor.g, cam.clearColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  if (sky) {
    fogColor = sky->horizon;
    fogDensity = sky->fogDensity;
  }

  Vec3 lightDir = glm::normalize(Vec3(0.3f, -1.0f, 0.5f));
  Vec3 lightColor(1.0f, 0.96f, 0.9f), ambient(0.35f, 0.38f, 0.42f);
  for (Light* l : SceneManager::instance().findObjectsOfType<Light>()) {
    if (!l->enabled()) continue;
    lightDir = glm::normalize(l->gameObject().forward());
    lightColor = Vec3(l->color) * l->intensity;
    ambient = Vec3(l->ambient);
    break;
  }

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  glDisable(GL_BLEND);
  const Mat4 viewProj = proj * view;
  glUseProgram(meshProg_);
  glUniformMatrix4fv(glGetUniformLocation(meshProg_, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniform3fv(glGetUniformLocation(meshProg_, "uLightDir"), 1, glm::value_ptr(lightDir));
  glUniform3fv(glGetUniformLocation(meshProg_, "uLightColor"), 1, glm::value_ptr(lightColor));
  glUniform3fv(glGetUniformLocation(meshProg_, "uAmbient"), 1, glm::value_ptr(ambient));
  glUniform3fv(glGetUniformLocation(meshProg_, "uFogColor"), 1, glm::value_ptr(fogColor));
  glUniform1f(glGetUniformLocation(meshProg_, "uFogDensity"), fogDensity);
  const Vec3 eye = cam.gameObject().position();
  glUniform3fv(glGetUniformLocation(meshProg_, "uEye"), 1, glm::value_ptr(eye));
  glUniform1i(glGetUniformLocation(meshProg_, "uTex"), 0);
  glActiveTexture(GL_TEXTURE0);
  for (auto& [key, g] : groups_) {
    if (g.instances.empty() || !g.vao) continue;
    const GpuMesh* m = mesh(g.meshKey);
    if (!m || m->indexCount == 0) continue;
    glBindTexture(GL_TEXTURE_2D, texture(g.texture));
    glBindVertexArray(g.vao);
    glDrawElementsInstanced(GL_TRIANGLES, m->indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(g.instances.size()));
    ++stats_.drawCalls;
    stats_.instances += int(g.instances.size());
  }
  if (devView_) drawLines(viewProj);
  glBindVertexArray(0);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::render() {
  if (!ok_) return;
  ensureTarget();
  stats_ = Stats{};
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, width_, height_);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  SceneManager& sm = SceneManager::instance();
  Scene* scene = sm.activeScene();
  collect(scene);
  uploadGroups();

  SkyMaterial skyMat;
  const SkyMaterial* sky = nullptr;
  if (scene && !scene->skybox.empty()) {
    if (!findSkyMaterial(scene->skybox, skyMat))
      warnOnce("sky:" + scene->skybox, scene->name() + ": skybox: unknown sky material '" + scene->skybox +
                                           "', using '" + skyMat.name + "'");
    sky = &skyMat;
  }
  std::vector<Camera*> cams;
  for (Camera* c : sm.findObjectsOfType<Camera>())
    if (c->enabled()) cams.push_back(c);
  std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  for (const Camera* c : cams) drawCamera(*c, sky, true);
  DebugDraw::clear();

  ui_.begin();
  const UiScaling sc = uiScaling(Vec2(float(width_), float(height_)));
  ui_.widgets(layoutInterface(sm, Vec2(float(width_), float(height_))), sc.scale);
  stats_.glyphs = ui_.glyphsDrawn();
  if (devView_) {
    const std::string line = "dev view  " + std::to_string(int(std::lround(fps_))) + " fps  " +
                             std::to_string(stats_.drawCalls) + " draws  " + std::to_string(stats_.instances) +
                             " meshes";
    const Rect r{Vec2(8.0f, float(height_) - 8.0f - 24.0f * sc.scale), Vec2(float(width_) - 8.0f, float(height_) - 8.0f)};
    ui_.rect(Rect{r.min - Vec2(4.0f), Vec2(r.min.x + 480.0f * sc.scale, r.max.y + 4.0f)}, Color(0, 0, 0, 0.6f));
    ui_.text(line, r, 18.0f * sc.scale, 0, Color(1.0f, 1.0f, 0.3f, 1.0f));
  }
  ui_.flush(width_, height_);
  finishFrame();
}

void GlRenderer::renderMessage(const std::string& message) {
  if (!ok_) return;
  ensureTarget();
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, width_, height_);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0.12f, 0.12f, 0.14f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const UiScaling sc = uiScaling(Vec2(float(width_), float(height_)));
  ui_.begin();
  const Vec2 margin(40.0f * sc.scale);
  ui_.text(message, Rect{margin, Vec2(float(width_), float(height_)) - margin}, 28.0f * sc.scale, 4,
           Color(1.0f, 0.85f, 0.8f, 1.0f));
  ui_.flush(width_, height_);
  finishFrame();
}

void GlRenderer::finishFrame() {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  const auto shots = std::move(pendingShots_);
  pendingShots_.clear();
  for (const std::string& f : shots)
    if (!writePng(f)) Log::warn("screenshot: cannot write " + f);
}

bool GlRenderer::readPixels(std::vector<std::uint8_t>& rgba, int& w, int& h) const {
  if (!fbo_) return false;
  w = fboW_;
  h = fboH_;
  std::vector<std::uint8_t> raw(std::size_t(w) * h * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  rgba.resize(raw.size());
  const std::size_t row = std::size_t(w) * 4;
  for (int y = 0; y < h; ++y) std::memcpy(&rgba[std::size_t(y) * row], &raw[std::size_t(h - 1 - y) * row], row);
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the window is opaque
  return true;
}

bool GlRenderer::writePng(const std::string& file) const {
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
  if (!readPixels(px, w, h)) return false;
  return stbi_write_png(file.c_str(), w, h, 4, px.data(), w * 4) != 0;
}

}  // namespace engine

#include "engine/render/GlRenderer.h"

#include "engine/ui/Notice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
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
#include "engine/render/MeshGroup.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralTexture.h"
#include "engine/render/SignTexture.h"
#include "engine/render/TrackMesh.h"
#include "engine/ui/UiOptions.h"

namespace engine {
namespace {

// Lit and fogged per vertex: the world is flat-shaded low-poly (one normal per face), so the
// light is the same as per pixel, and llvmpipe fills a pixel for a fraction of the cost. The
// big flat meshes (ground, lakes) come in cells small enough for fog between their corners.
// Compiled with TEXTURED for meshes with a texture.
const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aM0;
layout(location = 4) in vec4 aM1;
layout(location = 5) in vec4 aM2;
layout(location = 6) in vec4 aM3;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aTint;  // the corner's own colour: white but in merged meshes
uniform mat4 uViewProj;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform float uFogStart;
uniform vec3 uEye;
out vec4 vColor;
#ifdef TEXTURED
out vec2 vUv;
out vec4 vFog;  // rgb: the fog's share of the colour, a: what is left of the surface
#endif
void main() {
  vec4 world = aM0 * aPos.x + aM1 * aPos.y + aM2 * aPos.z + aM3;
  // The cofactor matrix: the inverse transpose up to a scale, without the inverse.
  vec3 c0 = aM0.xyz, c1 = aM1.xyz, c2 = aM2.xyz;
  vec3 n = normalize(cross(c1, c2) * aNormal.x + cross(c2, c0) * aNormal.y + cross(c0, c1) * aNormal.z);
  // The normal's length is the occlusion baked into the mesh: it dims the sky's light fully
  // and the sun's a little.
  float ao = min(length(aNormal), 1.0);
  float diffuse = max(dot(n, -uLightDir), 0.0);
  vec3 ambient = mix(uGroundAmbient, uAmbient, n.y * 0.5 + 0.5);
  vec4 color = aColor * aTint;
  vec3 lit = color.rgb * (ambient * ao + uLightColor * diffuse * (0.4 + 0.6 * ao));
  vec3 d = world.xyz - uEye;
  float f = exp(-uFogDensity * max(sqrt(dot(d, d)) - uFogStart, 0.0));
#ifdef TEXTURED
  vColor = vec4(lit, color.a);
  vUv = aUv;
  vFog = vec4(uFogColor * (1.0 - f), f);
#else
  vColor = vec4(mix(uFogColor, lit, f), color.a);
#endif
  gl_Position = uViewProj * world;
})";

// With a texture the fog has to be added after the texel is multiplied in, otherwise the texture
// would tint the fog too. With f = 0.75 the pixel is a quarter fog colour plus three quarters of
// the lit texel. Without a texture the vertex shader has already mixed both into vColor.
const char* kMeshFs = R"(
in vec4 vColor;
#ifdef TEXTURED
in vec2 vUv;
in vec4 vFog;
uniform sampler2D uTex;
#endif
out vec4 oColor;
void main() {
#ifdef TEXTURED
  vec4 c = vColor * texture(uTex, vUv);
  oColor = vec4(vFog.rgb + c.rgb * vFog.a, c.a);
#else
  oColor = vColor;
#endif
})";

// The sky is a grid over the viewport at the far plane, drawn after the opaque meshes so
// that the depth test leaves only the pixels nothing covers. The view rays of its corners come
// from the CPU (they interpolate exactly across the screen); the gradient is worked out at the
// grid's corners, which are close enough together that a pixel only interpolates colours.
const char* kSkyVs = R"(#version 330 core
uniform vec3 uRay[4];  // lower left, lower right, upper left, upper right
uniform float uFrom;   // the grid's lowest edge on the viewport, 0..1 from the bottom
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec3 vRay;
out vec3 vColor;
const int kCols = 4;
void main() {
  const vec2 corner[6] = vec2[6](vec2(0, 0), vec2(1, 0), vec2(1, 1), vec2(0, 0), vec2(1, 1), vec2(0, 1));
  int cell = gl_VertexID / 6;
  vec2 st = (vec2(cell % kCols, cell / kCols) + corner[gl_VertexID % 6]) / vec2(kCols, SKY_ROWS);
  vRay = mix(mix(uRay[0], uRay[1], st.x), mix(uRay[2], uRay[3], st.x), st.y);
  float y = vRay.y * inversesqrt(dot(vRay, vRay));
  float up = 1.0 - (1.0 - max(y, 0.0)) * (1.0 - max(y, 0.0));
  vColor = y >= 0.0 ? mix(uHorizon, uZenith, up) : mix(uHorizon, uGround, min(-y * 4.0, 1.0));
  gl_Position = vec4(st.x * 2.0 - 1.0, mix(uFrom, 1.0, st.y) * 2.0 - 1.0, 1.0, 1.0);
})";

const char* kSkyFs = R"(#version 330 core
in vec3 vColor;
out vec4 oColor;
void main() { oColor = vec4(vColor, 1.0); })";

// The interpolated ray is not of unit length, so it is normalised per pixel. Stars fade in above
// the horizon: none at d.y = 0 or below, half strength at 0.1, full strength from 0.2 up.
const char* kSkyCubeFs = R"(#version 330 core
in vec3 vRay;
in vec3 vColor;
uniform samplerCube uStars;
out vec4 oColor;
void main() {
  vec3 d = normalize(vRay);
  oColor = vec4(vColor + texture(uStars, d).rgb * clamp(d.y * 5.0, 0.0, 1.0), 1.0);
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

// Fingerprint of what the track geometry is built from: node positions in order, loop, gauge and
// sleeper spacing. collectTracks rebuilds the meshes when it changes. Colours are left out because
// they travel with the instances and need no new geometry.
std::size_t hashNodes(const std::vector<Vec3>& nodes, const TrackMesh& t) {
  std::size_t h = nodes.size() * 1315423911u + (t.loop ? 7 : 0);
  // Hashes the bits of the float, not its value, so the smallest change of a node counts as a new
  // shape, and 0.0 and -0.0 differ.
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

// Makes six faces of 256 x 256 black texels with up to 220 grey stars each; two stars that land on
// one texel leave the later one. The texture stays bound to whichever unit is active, so the
// caller selects the unit first.
GLuint makeStarCube() {
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_CUBE_MAP, tex);
  const int n = 256;
  // A row is 256 * 3 = 768 bytes, a multiple of 4, which suits GL's default unpack alignment. A
  // face width that breaks this would need the alignment set before the upload.
  std::vector<std::uint8_t> face(std::size_t(n) * n * 3);
  std::uint32_t state = 12345u;  // rng start value: the same sky every run
  for (int f = 0; f < 6; ++f) {
    std::fill(face.begin(), face.end(), 0);
    for (int i = 0; i < 220; ++i) {
      state = state * 1664525u + 1013904223u;
      // The lowest bits of this kind of generator repeat after a few steps, so the coordinates are
      // taken from bit 8 up.
      const int x = int((state >> 8) % n);
      state = state * 1664525u + 1013904223u;
      const int y = int((state >> 8) % n);
      // The top byte modulo 136 gives 0 to 135, so the brightness runs from 120 to 255 and still
      // fits a byte.
      const std::uint8_t v = std::uint8_t(120 + (state >> 24) % 136);
      std::uint8_t* p = &face[(std::size_t(y) * n + x) * 3];
      p[0] = p[1] = p[2] = v;
    }
    // The six face targets are consecutive enum values, which is why adding f selects the face.
    glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, 0, GL_RGB8, n, n, 0, GL_RGB, GL_UNSIGNED_BYTE, face.data());
  }
  // There are no mipmaps, and the default minifying filter would leave the texture incomplete
  // without them.
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
  return tex;
}

constexpr GLuint kTintAttribute = 8;  // the mesh shader's aTint
constexpr const char* kMergedPrefix = "group#";  // mesh keys of MeshGroups' merged meshes
constexpr int kSkyRows = 24;  // bands of the sky grid, 4 cells each
constexpr std::size_t kTileAbove = 2048;  // triangles; a mesh with more comes in pieces
constexpr int kTileGrid = 6;              // pieces along each side
// Triangles in one piece handed to software GL's rasteriser. Much smaller pieces cost more in
// hand-overs than they win (a flush every four draws was slower than none); bigger ones keep
// the workers idle longer while the first is sent.
constexpr long kFlushTriangles = 8000;

std::string skyVertexSource() {
  return std::string(kSkyVs).replace(std::string(kSkyVs).find("SKY_ROWS"), 8, std::to_string(kSkyRows) + ".0");
}

bool isSoftwareGl() {
  const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string name = r ? r : "";
  return name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos;
}

// Gives the warnings a name to print even for an object that belongs to no scene.
std::string sceneName(const GameObject& o) { return o.scene() ? o.scene()->name() : std::string("?"); }

}  // namespace

GlRenderer::GlRenderer() {
  const std::string plain = "#version 330 core\n", textured = plain + "#define TEXTURED\n";
  plainProg_ = gl::program("plain mesh", (plain + kMeshVs).c_str(), (plain + kMeshFs).c_str());
  meshProg_ = gl::program("mesh", (textured + kMeshVs).c_str(), (textured + kMeshFs).c_str());
  skyProg_ = gl::program("sky", skyVertexSource().c_str(), kSkyFs);
  // The starry sky's and the development lines' programs are made when first used: software
  // GL keeps a megabyte or so for every program.
  softwareGl_ = isSoftwareGl();  // a tiled GPU would write its tiles out at every flush
  ok_ = meshProg_ && plainProg_ && skyProg_ && ui_.init();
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
  }
  for (auto& [k, m] : meshes_) {
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    if (m.cbo) glDeleteBuffers(1, &m.cbo);
  }
  for (auto& [k, t] : textures_)
    if (t) glDeleteTextures(1, &t);
  glDeleteTextures(1, &whiteTex_);
  if (starCube_) glDeleteTextures(1, &starCube_);
  glDeleteBuffers(1, &lineVbo_);
  if (passVbo_) glDeleteBuffers(1, &passVbo_);
  glDeleteVertexArrays(1, &lineVao_);
  glDeleteVertexArrays(1, &skyVao_);
  for (GLuint p : {meshProg_, plainProg_, skyProg_, skyCubeProg_, lineProg_})
    if (p) glDeleteProgram(p);
  if (sceneFbo_) glDeleteFramebuffers(1, &sceneFbo_);
  if (sceneColorRb_) glDeleteRenderbuffers(1, &sceneColorRb_);
  if (sceneDepthRb_) glDeleteRenderbuffers(1, &sceneDepthRb_);
}

// Only notes the size; the buffers follow at the next ensureTarget. A window of 0 x 720 is kept as
// 1 x 720, since zero would give an empty target and a division by zero in the aspect ratio.
void GlRenderer::setTargetSize(int w, int h) {
  width_ = std::max(1, w);
  height_ = std::max(1, h);
}

void GlRenderer::setDevView(bool on) {
  devView_ = on;
  DebugDraw::setVisible(on);
}

void GlRenderer::setSettings(const Settings& s) {
  settings_.renderScale = std::clamp(std::isfinite(s.renderScale) ? s.renderScale : 1.0f, 0.25f, 1.0f);
  settings_.quality = std::clamp(s.quality, 0, 2);
  lastSignature_ = 0;
  heldSignature_ = 0;
}

// insert reports true only when the key is new, so a fault met again in each frame is logged a
// single time.
void GlRenderer::warnOnce(const std::string& key, const std::string& line) {
  if (warned_.insert(key).second) Log::warn(line);
}

// The buffers are as large as the window and the 3D takes their lower left w x h: a new render
// scale (chosen at the first start, or in the settings) then reallocates nothing. Software GL
// keeps a replaced buffer alive for as long as old bins refer to it, so every change of size
// left megabytes behind. The depth buffer is made only for a 3D image drawn here (smaller than
// the window): a still picture at full size is drawn in the window and only its colours kept.
void GlRenderer::ensureSceneTarget(int w, int h, bool depth) {
  if (!sceneFbo_) {
    glGenFramebuffers(1, &sceneFbo_);
    glGenRenderbuffers(1, &sceneColorRb_);
  }
  const int bw = std::max(w, width_), bh = std::max(h, height_);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
  if (bw != sceneBufW_ || bh != sceneBufH_) {
    glBindRenderbuffer(GL_RENDERBUFFER, sceneColorRb_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, bw, bh);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColorRb_);
    sceneBufW_ = bw;
    sceneBufH_ = bh;
    heldSignature_ = 0;
  }
  if (depth && (bw != depthBufW_ || bh != depthBufH_)) {
    if (!sceneDepthRb_) glGenRenderbuffers(1, &sceneDepthRb_);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepthRb_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, bw, bh);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, sceneDepthRb_);
    depthBufW_ = bw;
    depthBufH_ = bh;
  }
  if (sceneW_ != w || sceneH_ != h) heldSignature_ = 0;
  sceneW_ = w;
  sceneH_ = h;
}

GlRenderer::GpuMesh GlRenderer::upload(const MeshData& d) {
  GpuMesh m;
  glGenBuffers(1, &m.vbo);
  glGenBuffers(1, &m.ibo);
  std::vector<gl::PackedVertex> packed;
  packed.reserve(d.vertices.size());
  // The baked occlusion rides in the normal's length; the shader normalises it again.
  for (const MeshVertex& v : d.vertices) {
    const float ao = std::clamp(v.ao, 0.05f, 1.0f);
    packed.push_back({{v.position.x, v.position.y, v.position.z},
                      gl::packNormal(v.normal.x * ao, v.normal.y * ao, v.normal.z * ao),
                      {v.uv.x, v.uv.y}});
  }
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(packed.size() * sizeof(gl::PackedVertex)), packed.data(), GL_STATIC_DRAW);
  // Only merged meshes colour their corners; the rest read the constant white of attribute 8.
  const bool tinted = std::any_of(d.vertices.begin(), d.vertices.end(), [](const MeshVertex& v) { return v.color != Color(1.0f); });
  if (tinted) {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(d.vertices.size() * 4);
    for (const MeshVertex& v : d.vertices)
      for (int i = 0; i < 4; ++i) rgba.push_back(std::uint8_t(std::lround(std::clamp(v.color[i], 0.0f, 1.0f) * 255.0f)));
    glGenBuffers(1, &m.cbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.cbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(rgba.size()), rgba.data(), GL_STATIC_DRAW);
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  m.indexType = gl::uploadIndices(d.indices, d.vertices.size());
  m.indexCount = GLsizei(d.indices.size());
  const GpuMesh b = boundsOf(d);
  m.centre = b.centre;
  m.radius = b.radius;
  return m;
}

// Bounding sphere around the middle of the vertices' box, used for culling and detail. A cube from
// -0.5 to 0.5 gives centre 0 and radius 0.87. An empty mesh returns the default values.
GlRenderer::GpuMesh GlRenderer::boundsOf(const MeshData& d) {
  GpuMesh m;
  if (d.vertices.empty()) return m;
  Vec3 lo(d.vertices[0].position), hi = lo;
  for (const MeshVertex& v : d.vertices) lo = glm::min(lo, v.position), hi = glm::max(hi, v.position);
  m.centre = (lo + hi) * 0.5f;
  // The farthest vertex gives a tighter sphere than the box corner: a flat disc of radius 1 gets 1
  // rather than 1.41.
  for (const MeshVertex& v : d.vertices) m.radius = std::max(m.radius, glm::length(v.position - m.centre));
  return m;
}

GlRenderer::GpuMesh* GlRenderer::mesh(const std::string& key) {
  if (auto it = meshes_.find(key); it != meshes_.end()) return &it->second;
  MeshData d;
  if (key.rfind(kMergedPrefix, 0) == 0) {
    const bool low = key.size() > 3 && key.compare(key.size() - 3, 3, "~lo") == 0;
    const auto src = merged_.find(low ? key.substr(0, key.size() - 3) : key);
    if (src == merged_.end()) return nullptr;
    // Far away a part under a fifth of a unit is less than a pixel.
    buildMergedMesh(src->second, low, 0.2f, d);
  } else if (!buildNamedMesh(key, d)) {
    return nullptr;
  }
  glBindVertexArray(0);
  // A merged mesh is one object's parts, never wide enough to need cutting.
  if (d.indices.size() / 3 > kTileAbove && key.rfind(kMergedPrefix, 0) != 0) {
    // Only the pieces go to the GPU; the whole keeps its bounds and no triangles.
    std::vector<std::string>& names = tiles_[key];
    for (const MeshData& t : splitIntoTiles(d, kTileGrid)) {
      names.push_back(key + "#" + std::to_string(names.size()));
      meshes_[names.back()] = upload(t);
    }
    return &(meshes_[key] = boundsOf(d));
  }
  return &(meshes_[key] = upload(d));
}

// Does not return 0: an empty name, or one that neither builder knows, gives the white texture.
// The failure is stored as 0, so the builders are not asked again. A new texture is left bound to
// the active unit.
GLuint GlRenderer::texture(const std::string& name) {
  if (name.empty()) return whiteTex_;
  if (auto it = textures_.find(name); it != textures_.end()) return it->second ? it->second : whiteTex_;
  TextureImage img;
  GLuint t = 0;
  if (buildProceduralTexture(name, img) || buildSignTexture(name, img)) {
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.size, img.size, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    // The minifying filter below reads mipmaps, so they have to exist before the texture is drawn
    // with.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  }
  textures_[name] = t;
  return t ? t : whiteTex_;
}

GlRenderer::Group& GlRenderer::group(const std::string& meshKey, const std::string& tex, bool blend) {
  Group& g = groups_[meshKey + '|' + tex + (blend ? "|a" : "")];
  if (g.meshKey.empty()) {
    g.meshKey = meshKey;
    g.texture = tex;
    g.blend = blend;
    const std::string base = meshKey.substr(0, meshKey.find_first_of("~#"));
    g.late = base == "plane" || base == "hill" || base == "disc" || base == "patch";
    const bool merged = meshKey.rfind(kMergedPrefix, 0) == 0;
    const std::string lo = !merged ? lowDetailMesh(meshKey)
                           : meshKey.size() > 3 && meshKey.compare(meshKey.size() - 3, 3, "~lo") == 0 ? ""
                                                                                                      : meshKey + "~lo";
    if (!lo.empty()) g.low = &group(lo, tex, blend);
  }
  return g;
}

// Adds one placed mesh to its group, with a world-space bounding sphere beside it. A mesh in
// pieces calls itself once per piece with the same transform, and an unknown mesh is dropped
// silently. farLimit is kept on the group, so the last call decides it for all of that group's
// instances; 0 means no limit.
void GlRenderer::addInstance(const std::string& meshKey, const std::string& tex, const Mat4& model, const Color& c,
                             float farLimit) {
  const GpuMesh* m = mesh(meshKey);
  if (!m) return;
  if (auto t = tiles_.find(meshKey); t != tiles_.end()) {
    for (const std::string& piece : t->second) addInstance(piece, tex, model, c, farLimit);
    return;
  }
  // Blob shadows are soft-edged and blended over the ground.
  const bool blob = meshKey == "blob";
  Group& g = group(meshKey, blob ? "blob" : tex, blob || c.a < 0.999f);
  g.farLimit = farLimit;
  Instance in;
  // The matrix is copied column by column, the order in which the vertex shader reads aM0 to aM3.
  std::memcpy(in.model, glm::value_ptr(model), sizeof in.model);
  std::memcpy(in.color, glm::value_ptr(c), sizeof in.color);
  g.instances.push_back(in);
  // The radius grows with the most stretched axis, so that the sphere still covers the mesh: with
  // scales 1, 3 and 2, a radius of 0.5 becomes 1.5. Spheres and instances share an index, so the
  // two lists must grow together.
  const float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
  g.spheres.emplace_back(Vec3(model * Vec4(m->centre, 1.0f)), m->radius * scale);
}

namespace {
enum Kind { kOther, kMesh, kMeshGroup, kTrack, kCamera, kLight };

// Multiplying the rotation's columns by the scale equals rotation times scale, and the last column
// adds the move. A point is therefore scaled first, then turned, then shifted.
Mat4 localMatrix(const GameObject& o) {
  Mat4 m = glm::mat4_cast(o.localRotation());
  const Vec3& s = o.localScale();
  m[0] *= s.x;
  m[1] *= s.y;
  m[2] *= s.z;
  m[3] = Vec4(o.localPosition(), 1.0f);
  return m;
}
}  // namespace

void GlRenderer::walk(const GameObject& o, const Mat4& parent) {
  if (!o.activeInHierarchy()) return;
  const Mat4 world = parent * localMatrix(o);
  for (const auto& owned : o.components()) {
    const Component* c = owned.get();
    if (c->isDestroyed() || !c->enabled()) continue;
    // One lookup a component: a failed dynamic_cast for each kind costs more than the rest.
    auto [it, fresh] = kinds_.try_emplace(&typeid(*c), kOther);
    if (fresh) {
      it->second = dynamic_cast<const MeshRenderer*>(c) ? kMesh
                   : dynamic_cast<const MeshGroup*>(c) ? kMeshGroup
                   : dynamic_cast<const TrackMesh*>(c) ? kTrack
                   : dynamic_cast<const Camera*>(c)    ? kCamera
                   : dynamic_cast<const Light*>(c)     ? kLight
                                                       : kOther;
    }
    switch (it->second) {
      case kMesh: found_.meshes.emplace_back(static_cast<const MeshRenderer*>(c), world); break;
      case kMeshGroup: found_.groups.emplace_back(static_cast<const MeshGroup*>(c), world); break;
      case kTrack: found_.tracks.push_back(static_cast<const TrackMesh*>(c)); break;
      case kCamera: found_.cameras.push_back(const_cast<Camera*>(static_cast<const Camera*>(c))); break;
      case kLight:
        if (!found_.light) found_.light = static_cast<const Light*>(c);
        break;
      default: break;
    }
  }
  for (const GameObject* child : o.children()) walk(*child, world);
}

void GlRenderer::find() {
  found_.meshes.clear();
  found_.groups.clear();
  found_.tracks.clear();
  found_.cameras.clear();
  found_.light = nullptr;
  SceneManager& sm = SceneManager::instance();
  for (const Scene* s : {sm.activeScene(), &sm.persistentScene()})
    if (s)
      for (const GameObject* r : s->roots()) walk(*r, Mat4(1.0f));
}

// Takes a short way while the slot still matches: group and mesh are already known, and only the
// matrix, colour and sphere are written. A new renderer, or one whose mesh, texture or blending
// changed, goes through the lookups and warnings below and fills its slot again.
void GlRenderer::addMeshRenderer(const MeshRenderer& mr, const Mat4& world) {
  const bool blend = mr.mesh == "blob" || mr.color.a < 0.999f;
  Slot& slot = slots_[&mr];
  // Blending is compared because a fade changes the group: as alpha drops from 1 to 0.5 the
  // renderer moves to the group drawn in the blended pass.
  if (slot.group && slot.blend == blend && slot.mesh == mr.mesh && slot.texture == mr.texture) {
    Group& g = *slot.group;
    Instance in;
    std::memcpy(in.model, glm::value_ptr(world), sizeof in.model);
    std::memcpy(in.color, glm::value_ptr(mr.color), sizeof in.color);
    g.instances.push_back(in);
    const float scale = std::max({glm::length(Vec3(world[0])), glm::length(Vec3(world[1])), glm::length(Vec3(world[2]))});
    g.spheres.emplace_back(Vec3(world * Vec4(slot.gpu->centre, 1.0f)), slot.gpu->radius * scale);
    return;
  }
  const GameObject& o = mr.gameObject();
  // Emptied before the checks, so that an unknown mesh leaves no group behind and the renderer is
  // looked up afresh in the next frame.
  slot = Slot{};
  if (!mesh(mr.mesh)) {
    warnOnce("mesh:" + o.path() + mr.mesh,
             sceneName(o) + ": " + o.path() + ": MeshRenderer.mesh: unknown mesh '" + mr.mesh + "'");
    return;
  }
  // White for a name that is not empty means nobody could build it. The warning is keyed by the
  // texture alone, so many objects with the same wrong name log one line; the mesh warning is
  // keyed by object and mesh.
  if (!mr.texture.empty() && texture(mr.texture) == whiteTex_)
    warnOnce("tex:" + mr.texture, sceneName(o) + ": " + o.path() + ": MeshRenderer.texture: unknown texture '" +
                                      mr.texture + "', drawn plain");
  addInstance(mr.mesh, mr.texture, world, mr.color);
  if (tiles_.count(mr.mesh)) return;  // in pieces: always the long way
  slot.mesh = mr.mesh;
  slot.texture = mr.texture;
  slot.blend = blend;
  slot.gpu = mesh(mr.mesh);
  // Must form the same key as addInstance, the "blob" replacement included, or the short way would
  // feed another group.
  slot.group = &group(mr.mesh, mr.mesh == "blob" ? "blob" : mr.texture, blend);
}

// A merged mesh is known by what it is made of, so equal groups (the same car in the train
// and in its copy at a station) share one mesh.
void GlRenderer::addMeshGroup(const MeshGroup& mg, const Mat4& world) {
  GroupSlot& slot = groupSlots_[&mg];
  if (!slot.group || slot.parts != mg.meshes.size() || slot.data != mg.placements.data() ||
      slot.floats != mg.placements.size()) {
    std::size_t h = 1469598103934665603ull;
    auto mixIn = [&h](const void* p, std::size_t n) {
      const auto* b = static_cast<const unsigned char*>(p);
      for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    for (const std::string& m : mg.meshes) mixIn(m.data(), m.size() + 1);
    mixIn(mg.placements.data(), mg.placements.size() * sizeof(float));
    char hex[24];
    std::snprintf(hex, sizeof hex, "%016zx", h);
    const std::string key = std::string(kMergedPrefix) + hex;
    if (!merged_.count(key)) {
      const GameObject& o = mg.gameObject();
      if (mg.placements.size() != mg.meshes.size() * MeshGroup::kFloatsPerPart)
        warnOnce("parts:" + o.path(), sceneName(o) + ": " + o.path() + ": MeshGroup.placements: " +
                                          std::to_string(mg.placements.size()) + " numbers for " +
                                          std::to_string(mg.meshes.size()) + " parts (13 a part); the parts without all 13 left out");
      std::vector<MeshPart> parts = mg.parts();
      for (const MeshPart& p : parts) {
        if (!knownMeshes_.insert(p.mesh).second) continue;
        MeshData probe;
        if (!buildNamedMesh(p.mesh, probe)) {
          knownMeshes_.erase(p.mesh);
          warnOnce("mesh:" + o.path() + p.mesh,
                   sceneName(o) + ": " + o.path() + ": MeshGroup.meshes: unknown mesh '" + p.mesh + "', left out");
        }
      }
      merged_[key] = std::move(parts);
    }
    slot = GroupSlot{mg.meshes.size(), mg.placements.data(), mg.placements.size(), nullptr, mesh(key)};
    if (!slot.gpu || slot.gpu->indexCount == 0) return;
    slot.group = &group(key, "", false);
  }
  Group& g = *slot.group;
  Instance in;
  std::memcpy(in.model, glm::value_ptr(world), sizeof in.model);
  const Color white(1.0f);
  std::memcpy(in.color, glm::value_ptr(white), sizeof in.color);
  g.instances.push_back(in);
  const float scale = std::max({glm::length(Vec3(world[0])), glm::length(Vec3(world[1])), glm::length(Vec3(world[2]))});
  g.spheres.emplace_back(Vec3(world * Vec4(slot.gpu->centre, 1.0f)), slot.gpu->radius * scale);
}

void GlRenderer::collect() {
  for (auto& [k, g] : groups_) {
    g.instances.clear();
    g.spheres.clear();
  }
  // A slot of a MeshRenderer gone is only wrong if its address comes back with other fields,
  // and those are compared; the map is only pruned so it cannot grow without end.
  if (slots_.size() > 2 * found_.meshes.size() + 1024) slots_.clear();
  for (const auto& [mr, world] : found_.meshes) addMeshRenderer(*mr, world);
  if (groupSlots_.size() > 2 * found_.groups.size() + 256) groupSlots_.clear();
  for (const auto& [mg, world] : found_.groups) addMeshGroup(*mg, world);
  releaseSignFont();  // the boards in view are made by now
  collectTracks();
  const float sleeperReach[] = {120.0f, 220.0f, 350.0f};  // [world units] by quality
  // Rails are a fraction of a pixel wide long before that: only the bed shows so far out.
  const float railReach[] = {150.0f, 220.0f, 300.0f};  // [world units] by quality
  for (const TrackMesh* t : found_.tracks) {
    auto it = tracks_.find(t->gameObject().instanceId());
    if (it == tracks_.end()) continue;
    const std::string id = "track#" + std::to_string(t->gameObject().instanceId());
    for (int k = 0; k < it->second.chunks; ++k) {
      const std::string c = ":" + std::to_string(k);
      addInstance(id + ":rails" + c, "", Mat4(1.0f), t->railColor, railReach[settings_.quality]);
      addInstance(id + ":sleepers" + c, "", Mat4(1.0f), t->sleeperColor, sleeperReach[settings_.quality]);
      addInstance(id + ":bed" + c, "gravel", Mat4(1.0f), t->bedColor);
    }
  }
}

// Removes the track's groups together with its meshes: a group's vertex array refers to the mesh
// buffers and is not set up twice, so a surviving group would go on pointing at deleted ones.
void GlRenderer::dropTrack(std::uint64_t id) {
  // The closing colon keeps track 1 from matching "track#12:".
  const std::string prefix = "track#" + std::to_string(id) + ":";
  for (auto it = groups_.begin(); it != groups_.end();) {
    if (it->second.meshKey.rfind(prefix, 0) == 0) {
      glDeleteVertexArrays(1, &it->second.vao);
      it = groups_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->first.rfind(prefix, 0) == 0) {
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
}

// Marks, builds, then sweeps. Tracks still present are marked seen, those whose hash changed are
// rebuilt, and entries left unmarked lose their GPU data. An unchanged track costs only the hash.
void GlRenderer::collectTracks() {
  for (auto& [id, c] : tracks_) c.seen = false;
  for (const TrackMesh* t : found_.tracks) {
    const std::uint64_t id = t->gameObject().instanceId();
    const std::vector<Vec3> nodes = t->nodePositions();
    // One node makes no stretch of track. Skipping it leaves the entry unmarked, so a shape built
    // earlier is dropped below.
    if (nodes.size() < 2) continue;
    const std::size_t h = hashNodes(nodes, *t);
    auto it = tracks_.find(id);
    if (it == tracks_.end() || it->second.hash != h) {
      // The old pieces go first, as the new shape may have fewer of them and the surplus would
      // stay in the cache.
      dropTrack(id);
      TrackShape shape;
      shape.gauge = t->gauge;
      shape.sleeperSpacing = t->sleeperSpacing;
      const std::vector<TrackChunk> chunks = buildTrackChunks(nodes, t->loop, shape, 80.0f);
      const std::string key = "track#" + std::to_string(id);
      // Keeps the index buffers bound in upload out of the last group's vertex array.
      glBindVertexArray(0);
      for (std::size_t k = 0; k < chunks.size(); ++k) {
        const std::string c = ":" + std::to_string(k);
        meshes_[key + ":rails" + c] = upload(chunks[k].rails);
        meshes_[key + ":sleepers" + c] = upload(chunks[k].sleepers);
        meshes_[key + ":bed" + c] = upload(chunks[k].bed);
      }
      tracks_[id].hash = h;
      tracks_[id].chunks = int(chunks.size());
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

void GlRenderer::prepareGroup(Group& g, const GpuMesh& m) {
  if (g.vao) return;
  glGenVertexArrays(1, &g.vao);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(gl::PackedVertex),
                        reinterpret_cast<void*>(offsetof(gl::PackedVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_INT_2_10_10_10_REV, GL_TRUE, sizeof(gl::PackedVertex),
                        reinterpret_cast<void*>(offsetof(gl::PackedVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(gl::PackedVertex),
                        reinterpret_cast<void*>(offsetof(gl::PackedVertex, uv)));
  for (int i = 0; i < 5; ++i) {
    glEnableVertexAttribArray(GLuint(3 + i));
    glVertexAttribDivisor(GLuint(3 + i), 1);
  }
  if (m.cbo) {
    glBindBuffer(GL_ARRAY_BUFFER, m.cbo);
    glEnableVertexAttribArray(kTintAttribute);
    glVertexAttribPointer(kTintAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, 4, nullptr);
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBindVertexArray(0);
}

// The bound vertex array's instance attributes, from instance `first` of the pass buffer on.
void GlRenderer::pointInstances(std::size_t first) {
  // An attribute pointer captures the buffer bound at that moment, so this bind comes first. GL
  // 3.3 cannot start a draw at a given instance, hence the shifted addresses: with 80 bytes an
  // instance, the colour of instance 10 lies at 800 + 64 = 864.
  glBindBuffer(GL_ARRAY_BUFFER, passVbo_);
  for (int i = 0; i < 5; ++i)
    glVertexAttribPointer(GLuint(3 + i), 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>((first * sizeof(Instance)) + std::size_t(i) * 4 * sizeof(float)));
}

// Sorts every instance into its group's draw list for this camera: outside the view, beyond
// its reach or smaller than about a pixel: left out; small on screen: the low-detail mesh.
void GlRenderer::classify(const Camera& cam, const Mat4& vp, float pxPerUnit) {
  // A point is in view when -w <= x, y, z <= w in clip space, which gives two planes per axis: w +
  // row and w - row. Their normals point inwards.
  Vec4 planes[6];
  for (int i = 0; i < 3; ++i) {
    // glm indexes by column first, so a row is gathered across the four columns.
    const Vec4 row(vp[0][i], vp[1][i], vp[2][i], vp[3][i]);
    const Vec4 w(vp[0][3], vp[1][3], vp[2][3], vp[3][3]);
    planes[2 * i] = w + row;
    planes[2 * i + 1] = w - row;
  }
  // With normals of length 1 the plane test yields a distance in world units, which can be
  // compared with a radius.
  for (Vec4& p : planes) p /= glm::length(Vec3(p));
  const float minPx[] = {2.0f, 1.2f, 0.7f}, lowPx[] = {60.0f, 40.0f, 22.0f};  // by quality
  const float cullPx = minPx[settings_.quality], lodPx = lowPx[settings_.quality];
  const Vec3 eye = cam.gameObject().position();
  // Emptied in a loop of its own: the loop below also appends to the low-detail groups, and
  // clearing as it went would wipe what was already put there.
  for (auto& [k, g] : groups_) g.visible.clear();
  for (auto& [k, g] : groups_) {
    for (std::size_t i = 0; i < g.instances.size(); ++i) {
      const Vec4& sp = g.spheres[i];
      const Vec3 c(sp);
      bool in = true;
      // A sphere is out once it lies wholly behind one plane. Near the corners of the view some
      // outside spheres pass, which costs a draw but loses nothing.
      for (const Vec4& p : planes) in = in && glm::dot(Vec3(p), c) + p.w >= -sp.w;
      // Measured to the near side of the sphere, so a large mesh around the camera has distance 0
      // and is neither too small nor too far.
      const float dist = std::max(glm::length(c - eye) - sp.w, 0.0f);
      // Roughly the radius in pixels. At 720 pixels and 60 degrees pxPerUnit is about 624, so a
      // radius of 1 at distance 500 gives 1.2: dropped at quality 0, kept at 2. At distance 20 it
      // gives 31, which takes the low-detail mesh at quality 1 but not at 2.
      const float px = sp.w * pxPerUnit / std::max(dist, 0.01f);
      if (!in || px < cullPx || (g.farLimit > 0 && dist > g.farLimit)) {
        ++stats_.culled;
        continue;
      }
      (g.low && px < lodPx ? g.low : &g)->visible.push_back(g.instances[i]);
    }
  }
}

// One instance upload for the whole pass: software GL keeps every buffer a draw read until the
// frame is rasterised and its bins are reused, so a fresh buffer per group and frame piled up
// megabytes of small allocations.
void GlRenderer::drawGroups(bool blended, bool late) {
  passDraws_.clear();
  passInstances_.clear();
  for (auto& [key, g] : groups_) {
    if (g.visible.empty() || g.blend != blended || g.late != late) continue;
    GpuMesh* m = mesh(g.meshKey);
    if (!m || m->indexCount == 0) continue;
    prepareGroup(g, *m);
    passDraws_.push_back(PassDraw{&g, m, passInstances_.size()});
    passInstances_.insert(passInstances_.end(), g.visible.begin(), g.visible.end());
  }
  if (passDraws_.empty()) return;
  if (!passVbo_) glGenBuffers(1, &passVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, passVbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(passInstances_.size() * sizeof(Instance)), passInstances_.data(),
               GL_STREAM_DRAW);
  for (const PassDraw& d : passDraws_) {
    const Group& g = *d.group;
    glUseProgram(g.texture.empty() ? plainProg_ : meshProg_);
    glBindTexture(GL_TEXTURE_2D, texture(g.texture));
    glBindVertexArray(g.vao);
    pointInstances(d.first);
    glDrawElementsInstanced(GL_TRIANGLES, d.mesh->indexCount, d.mesh->indexType, nullptr, GLsizei(g.visible.size()));
    ++stats_.drawCalls;
    stats_.instances += int(g.visible.size());
    trianglesUnflushed_ += long(d.mesh->indexCount / 3) * long(g.visible.size());
    if (softwareGl_ && trianglesUnflushed_ >= kFlushTriangles) {
      glFlush();
      trianglesUnflushed_ = 0;
    }
  }
}

namespace {
// The sky's gradient reaches its ground colour this far down (the sine of the ray's angle
// under the horizon); the shaders' `min(-y * 4.0, 1.0)`.
constexpr float kSkyGroundFrom = -0.25f;

// The height on the viewport (0 at the bottom) below which every ray of the sky's four corner
// rays (lower left, lower right, upper left, upper right) points at the plain ground colour.
// The view's edges point higher than its middle, so they are the ones looked at; one row is
// kept in hand for a tilted view.
float skyFrom(const Vec3 (&rays)[4]) {
  constexpr int kRows = 64;
  auto low = [&](int side, float t) {
    const Vec3 r = glm::mix(rays[side], rays[side + 2], t);
    const float len = glm::length(r);
    return len > 0.0f && r.y / len <= kSkyGroundFrom;
  };
  int k = 0;
  while (k <= kRows && low(0, float(k) / kRows) && low(1, float(k) / kRows)) ++k;
  return float(std::max(k - 2, 0)) / kRows;
}
}  // namespace

void GlRenderer::drawSky(const SkyMaterial& sky, const Mat4& view, const Mat4& proj) {
  Mat4 rotOnly = view;
  rotOnly[3] = Vec4(0, 0, 0, 1);
  const Mat4 inv = glm::inverse(proj * rotOnly);
  Vec3 rays[4];
  const Vec2 corners[4] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
  for (int i = 0; i < 4; ++i) {
    const Vec4 w = inv * Vec4(corners[i], 1.0f, 1.0f);
    rays[i] = Vec3(w) / w.w;
  }
  // Below a ray about 14 degrees under the horizon the sky is its plain ground colour, which
  // the camera's clear has put there already: the grid starts at the lowest row that is not.
  // Filling pixels is most of what the sky costs, and a view down the track has a third of its
  // height down there.
  const float from = skyFrom(rays);
  for (int i = 0; i < 2; ++i) rays[i] = glm::mix(rays[i], rays[i + 2], from);
  if (sky.cube && !triedSkyCube_) {
    triedSkyCube_ = true;
    skyCubeProg_ = gl::program("sky cube", skyVertexSource().c_str(), kSkyCubeFs);
  }
  const bool stars = sky.cube && skyCubeProg_;  // without its program a starry sky shows its gradient
  const GLuint prog = stars ? skyCubeProg_ : skyProg_;
  glDepthMask(GL_FALSE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glUseProgram(prog);
  glUniform3fv(glGetUniformLocation(prog, "uRay"), 4, glm::value_ptr(rays[0]));
  glUniform1f(glGetUniformLocation(prog, "uFrom"), from);
  glUniform3fv(glGetUniformLocation(prog, "uZenith"), 1, glm::value_ptr(sky.zenith));
  glUniform3fv(glGetUniformLocation(prog, "uHorizon"), 1, glm::value_ptr(sky.horizon));
  glUniform3fv(glGetUniformLocation(prog, "uGround"), 1, glm::value_ptr(sky.ground));
  if (stars) {
    glUniform1i(glGetUniformLocation(prog, "uStars"), 1);
    glActiveTexture(GL_TEXTURE1);
    if (!starCube_) starCube_ = makeStarCube();  // made when a starry sky first shows
    glBindTexture(GL_TEXTURE_CUBE_MAP, starCube_);
    glActiveTexture(GL_TEXTURE0);
  }
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 6 * 4 * kSkyRows);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
}

void GlRenderer::drawLines(const Mat4& viewProj) {
  const auto& lines = DebugDraw::lines();
  if (lines.empty()) return;
  std::vector<float> v;
  v.reserve(lines.size() * 14);
  for (const auto& l : lines)
    for (const Vec3& p : {l.a, l.b}) v.insert(v.end(), {p.x, p.y, p.z, l.color.r, l.color.g, l.color.b, l.color.a});
  if (!triedLines_) {
    triedLines_ = true;
    lineProg_ = gl::program("lines", kLineVs, kLineFs);
  }
  if (!lineProg_) return;
  glUseProgram(lineProg_);
  glUniformMatrix4fv(glGetUniformLocation(lineProg_, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
  glBindVertexArray(lineVao_);
  glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(float)), v.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_LINES, 0, GLsizei(lines.size() * 2));
}

namespace {

// The members' defaults light a scene without a Light. dir is the way the light travels, so the
// shader negates it. signature hashes the struct as raw 32-bit words, so a member that brought
// padding would put undefined bytes into the hash.
struct SceneLight {
  Vec3 dir = glm::normalize(Vec3(0.3f, -1.0f, 0.5f));
  Vec3 color{1.0f, 0.96f, 0.9f};
  Vec3 sky{0.35f, 0.38f, 0.42f}, ground{0.24f, 0.26f, 0.18f};
};

// Intensity scales the direct colour alone; the sky and ground ambient are taken as set.
SceneLight sceneLight(const Light* l) {
  SceneLight s;
  if (!l) return s;
  s.dir = glm::normalize(l->gameObject().forward());
  s.color = Vec3(l->color) * l->intensity;
  s.sky = Vec3(l->ambient);
  s.ground = Vec3(l->groundAmbient);
  return s;
}

// The viewport is x, y, width and height as fractions of the target. (0, 0, 1, 1) covers it, (0,
// 0, 0.5, 1) does not. A camera that clears only depth lets the picture beneath show through and
// so never counts.
bool coversAll(const Camera& c) {
  const Vec4 v = c.viewport;
  return !c.clearDepthOnly && v.x <= 0.0f && v.y <= 0.0f && v.x + v.z >= 1.0f && v.y + v.w >= 1.0f;
}

}  // namespace

void GlRenderer::drawCamera(const Camera& cam, const SkyMaterial* sky, int tw, int th) {
  const Vec4 vp = cam.viewport;
  const int x = int(std::lround(vp.x * tw)), y = int(std::lround(vp.y * th));
  const int w = int(std::lround(vp.z * tw)), h = int(std::lround(vp.w * th));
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
    glClearColor(sky->ground.r, sky->ground.g, sky->ground.b, 1.0f);  // the sky's bottom, drawn no further
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    glClearColor(cam.clearColor.r, cam.clearColor.g, cam.clearColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  if (sky) {
    fogColor = sky->horizon;
    fogDensity = sky->fogDensity;
  }
  // Clear air up to the fog's start, so the far world keeps its shapes: nearly a third of the
  // way to where the fog would hide everything, and further still from high above (the top
  // view sees the ground from hundreds of units).
  const Vec3 eye = cam.gameObject().position();
  const float fogStart = std::max(fogDensity > 0.0f ? 0.8f / fogDensity : 0.0f, 2.5f * std::max(eye.y, 0.0f));
  const SceneLight light = sceneLight(found_.light);
  const Mat4 viewProj = proj * view;
  const float pxPerUnit = float(h) / (2.0f * std::tan(glm::radians(std::clamp(cam.fieldOfView, 1.0f, 179.0f)) * 0.5f));
  classify(cam, viewProj, pxPerUnit);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  glDisable(GL_BLEND);
  for (GLuint prog : {meshProg_, plainProg_}) {
    glUseProgram(prog);
    glUniformMatrix4fv(glGetUniformLocation(prog, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(glGetUniformLocation(prog, "uLightDir"), 1, glm::value_ptr(light.dir));
    glUniform3fv(glGetUniformLocation(prog, "uLightColor"), 1, glm::value_ptr(light.color));
    glUniform3fv(glGetUniformLocation(prog, "uAmbient"), 1, glm::value_ptr(light.sky));
    glUniform3fv(glGetUniformLocation(prog, "uGroundAmbient"), 1, glm::value_ptr(light.ground));
    glUniform3fv(glGetUniformLocation(prog, "uFogColor"), 1, glm::value_ptr(fogColor));
    glUniform1f(glGetUniformLocation(prog, "uFogDensity"), fogDensity);
    glUniform1f(glGetUniformLocation(prog, "uFogStart"), fogStart);
    glUniform3fv(glGetUniformLocation(prog, "uEye"), 1, glm::value_ptr(eye));
    glUniform1i(glGetUniformLocation(prog, "uTex"), 0);
  }
  glActiveTexture(GL_TEXTURE0);
  glVertexAttrib4f(kTintAttribute, 1.0f, 1.0f, 1.0f, 1.0f);  // what a mesh without corner colours reads
  // Near things first and the ground last, so the depth test throws away most of the
  // ground's pixels before they are shaded.
  drawGroups(false, false);
  drawGroups(false, true);
  if (sky && !cam.clearDepthOnly) drawSky(*sky, view, proj);

  // Blended last: over the sky and the ground, under nothing opaque.
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  glDepthMask(GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.0f, -4.0f);
  drawGroups(true, false);
  drawGroups(true, true);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  if (devView_) drawLines(viewProj);
  glBindVertexArray(0);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
}

// Everything the 3D image depends on; the same value means the same picture.
std::size_t GlRenderer::signature(const std::vector<Camera*>& cams, const SkyMaterial* sky, int tw, int th) const {
  std::size_t h = 1469598103934665603ull;
  auto bytes = [&h](const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  };
  auto words = [&h](const void* p, std::size_t n) {  // n: a multiple of 4
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i + 4 <= n; i += 4) {
      std::uint32_t u;
      std::memcpy(&u, b + i, 4);
      h = (h ^ u) * 1099511628211ull;
    }
  };
  // Placement to about a millimetre: a transform that only wobbles in its last bits (a
  // rotation set again to itself) leaves the picture as it was.
  for (const auto& [key, g] : groups_) {
    if (g.instances.empty()) continue;
    bytes(key.data(), key.size());
    for (const Instance& in : g.instances) {
      std::int32_t q[20];
      for (int i = 0; i < 16; ++i) q[i] = std::int32_t(std::lround(in.model[i] * 1024.0f));
      for (int i = 0; i < 4; ++i) q[16 + i] = std::int32_t(std::lround(in.color[i] * 1024.0f));
      words(q, sizeof q);
    }
  }
  for (const auto& [id, t] : tracks_) words(&t.hash, sizeof t.hash);
  for (const Camera* c : cams) {
    const Mat4 v = c->viewMatrix();
    std::int32_t q[16];
    for (int i = 0; i < 16; ++i) q[i] = std::int32_t(std::lround(glm::value_ptr(v)[i] * (i < 12 ? 4096.0f : 256.0f)));
    words(q, sizeof q);
    const float f[] = {c->depth, c->fieldOfView, c->nearClip, c->farClip, c->viewport.x, c->viewport.y,
                       c->viewport.z, c->viewport.w, c->clearColor.r, c->clearColor.g, c->clearColor.b,
                       c->clearDepthOnly ? 1.0f : 0.0f};
    words(f, sizeof f);
  }
  if (sky) bytes(sky->name.data(), sky->name.size());
  const SceneLight l = sceneLight(found_.light);
  words(&l, sizeof l);
  const int ints[] = {tw, th, settings_.quality, int(cams.size())};
  words(ints, sizeof ints);
  return h == 0 ? 1 : h;
}

void GlRenderer::drawScene(const std::vector<Camera*>& cams, const SkyMaterial* sky, GLuint fbo, int tw, int th) {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(0, 0, tw, th);
  glDisable(GL_SCISSOR_TEST);  // the whole buffers: a clear without a scissor is the fast one
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // A camera under a later one that fills the whole target would be painted over unseen.
  std::size_t first = 0;
  for (std::size_t i = 0; i < cams.size(); ++i)
    if (coversAll(*cams[i])) first = i;
  for (std::size_t i = first; i < cams.size(); ++i) drawCamera(*cams[i], sky, tw, th);
}

// A moving picture is drawn straight into the window: copying a finished image in converts
// every pixel to the window's format, which costs software GL a fifth of a frame. The scene
// target holds the 3D image when it is drawn smaller (and scaled up), and when it stands still
// (paused, a dialog up), so that the next frames show it again under a new interface.
void GlRenderer::render() {
  if (!ok_) return;
  stats_ = Stats{};
  SceneManager& sm = SceneManager::instance();
  Scene* scene = sm.activeScene();
  find();
  collect();

  SkyMaterial skyMat;
  const SkyMaterial* sky = nullptr;
  if (scene && !scene->skybox.empty()) {
    if (!findSkyMaterial(scene->skybox, skyMat))
      warnOnce("sky:" + scene->skybox, scene->name() + ": skybox: unknown sky material '" + scene->skybox +
                                           "', using '" + skyMat.name + "'");
    sky = &skyMat;
  }
  std::vector<Camera*> cams = found_.cameras;
  std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

  const int sw = std::max(1, int(std::lround(width_ * settings_.renderScale)));
  const int sh = std::max(1, int(std::lround(height_ * settings_.renderScale)));
  const bool lines = devView_ && !DebugDraw::lines().empty();
  const std::size_t sig = signature(cams, sky, sw, sh);
  stats_.reused = sig == lastSignature_ && !lines;
  lastSignature_ = devView_ ? 0 : sig;
  const bool scaled = sw != width_ || sh != height_;
  const bool held = stats_.reused || scaled;
  if (!held) {
    drawScene(cams, sky, 0, width_, height_);
  } else {
    ensureSceneTarget(sw, sh, scaled);
    const bool fresh = sig != heldSignature_ || lines;
    if (fresh && !scaled) {
      // Drawn in the window as a moving picture is, then its colours kept for the frames after.
      drawScene(cams, sky, 0, width_, height_);
      glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, sceneFbo_);
      glDisable(GL_SCISSOR_TEST);
      glBlitFramebuffer(0, 0, sw, sh, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    } else {
      if (fresh) drawScene(cams, sky, sceneFbo_, sw, sh);
      glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
      glDisable(GL_SCISSOR_TEST);
      glBlitFramebuffer(0, 0, sw, sh, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, scaled ? GL_LINEAR : GL_NEAREST);
    }
    if (fresh) heldSignature_ = lastSignature_;
  }
  if (!held) heldSignature_ = 0;  // the held image is older than the window's
  DebugDraw::clear();
  // Software GL rasterises the 3D on its worker threads from here on while this thread lays
  // the interface out.
  glFlush();
  trianglesUnflushed_ = 0;
  ui_.begin();
  const UiScaling sc = uiScaling(Vec2(float(width_), float(height_)));
  ui_.setLargeText(UiOptions::current() && UiOptions::current()->largeText);
  ui_.widgets(layout_.layout(sm, Vec2(float(width_), float(height_))), sc.scale);
  stats_.glyphs = ui_.glyphsDrawn();
  if (const std::string note = Notice::current(); !note.empty()) {
    // Centred below the band of the driving screen's top panels (and below a replay's caption),
    // so that it hides neither the countdown nor the driving controls at the bottom.
    const float w = std::min(float(width_) - 16.0f, 720.0f * sc.scale), h = 44.0f * sc.scale;
    const float top = float(height_) - (caption_.empty() ? 184.0f : 226.0f) * sc.scale;  // y runs up here
    const Rect box{Vec2((float(width_) - w) * 0.5f, top - h), Vec2((float(width_) + w) * 0.5f, top)};
    ui_.rect(box, Color(0.08f, 0.08f, 0.1f, 0.85f), UiRenderer::Rounded);
    ui_.text(note, box, 22.0f * sc.scale, 4, Color(1.0f, 1.0f, 1.0f, 1.0f));
  }
  if (!caption_.empty()) drawCaption(sc.scale);
  if (devView_) {
    const std::string line = "dev view  " + std::to_string(int(std::lround(fps_))) + " fps  " +
                             std::to_string(stats_.drawCalls) + " draws  " + std::to_string(stats_.instances) +
                             " meshes";
    const Rect r{Vec2(8.0f, float(height_) - 8.0f - 24.0f * sc.scale), Vec2(float(width_) - 8.0f, float(height_) - 8.0f)};
    ui_.rect(Rect{r.min - Vec2(4.0f), Vec2(r.min.x + 480.0f * sc.scale, r.max.y + 4.0f)}, Color(0, 0, 0, 0.6f));
    ui_.text(line, r, 18.0f * sc.scale, 0, Color(1.0f, 1.0f, 0.3f, 1.0f));
  }

  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width_, height_);
  glDisable(GL_SCISSOR_TEST);
  ui_.flush(width_, height_);
  finishFrame();
}

// A dark pill across the top centre, below the band the driving screen's top panels take
// (176 reference pixels), so that it covers none of them.
void GlRenderer::drawCaption(float scale) {
  const float w = std::min(float(width_) - 32.0f, 680.0f * scale), h = 34.0f * scale;
  const float top = float(height_) - 176.0f * scale;  // y runs up here
  const Rect box{Vec2((float(width_) - w) * 0.5f, top - h), Vec2((float(width_) + w) * 0.5f, top)};
  ui_.rect(box, Color(0.05f, 0.06f, 0.08f, 0.82f), UiRenderer::Rounded);
  ui_.text(caption_, box, std::max(14.0f, 16.0f * scale), 4, Color(1.0f, 0.92f, 0.55f, 1.0f));
}

void GlRenderer::renderMessage(const std::string& message) {
  if (!ok_) return;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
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
  drawnW_ = width_;
  drawnH_ = height_;
  const auto shots = std::move(pendingShots_);
  pendingShots_.clear();
  for (const std::string& f : shots)
    if (!writePng(f)) {
      Log::warn("screenshot: cannot write " + f);
      Notice::show("Screenshot not saved: cannot write " + f);
    }
}

bool GlRenderer::readPixels(std::vector<std::uint8_t>& rgba, int& w, int& h) const {
  if (drawnW_ == 0) return false;
  w = drawnW_;
  h = drawnH_;
  std::vector<std::uint8_t> raw(std::size_t(w) * h * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  rgba.resize(raw.size());
  const std::size_t row = std::size_t(w) * 4;
  for (int y = 0; y < h; ++y) std::memcpy(&rgba[std::size_t(y) * row], &raw[std::size_t(h - 1 - y) * row], row);
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the window is opaque
  return true;
}

// False covers both a missing target and a file that could not be written. The stride w * 4
// matches the tightly packed rows of readPixels.
bool GlRenderer::writePng(const std::string& file) const {
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
  if (!readPixels(px, w, h)) return false;
  return stbi_write_png(file.c_str(), w, h, 4, px.data(), w * 4) != 0;
}

}  // namespace engine

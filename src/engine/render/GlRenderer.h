#pragma once
// The OpenGL 3.3 frame renderer (Engine::setRenderer). Each frame, into its own framebuffer of
// the target size (so a screenshot reads exactly what was drawn, offscreen or not):
//  1. every enabled Camera of an active object, lowest depth first, into its viewport
//     rectangle: the sky of Scene::skybox (or its clearColor when the scene names none; only
//     the depth is cleared for clearDepthOnly cameras), then every MeshRenderer and TrackMesh
//     lit by the first active Light (a default sun without one) with exponential fog in the
//     sky's horizon colour, then DebugDraw's lines when the development view is on;
//  2. the interface (UiRenderer) over the whole target;
//  3. the development overlay (frame rate, draw counts) when the development view is on;
// then it copies the frame to the window and writes any screenshot asked for.
// MeshRenderers with the same mesh and texture are one instanced draw per camera.
#include <epoxy/gl.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/render/FrameRenderer.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/SkyMaterial.h"
#include "engine/render/UiRenderer.h"

namespace engine {

class Camera;
class Scene;

class GlRenderer : public FrameRenderer {
 public:
  struct Stats {
    int cameras = 0;
    int drawCalls = 0;  // instanced mesh draws, all cameras
    int instances = 0;  // mesh instances drawn, all cameras
    int glyphs = 0;     // interface glyphs
  };

  GlRenderer();  // a GL 3.3 context must be current
  ~GlRenderer() override;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;
  bool ok() const { return ok_; }

  void setTargetSize(int width, int height);  // [px]; the window's drawable size
  int width() const { return width_; }
  int height() const { return height_; }
  void render() override;
  // Draws a plain screen with `message` (the error screen) instead of the scene.
  void renderMessage(const std::string& message);

  // The last frame, RGBA, top row first.
  bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const;
  bool writePng(const std::string& file) const;
  // Written after the next frame is drawn.
  void requestScreenshot(const std::string& file) { pendingShots_.push_back(file); }

  void setDevView(bool on);
  bool devView() const { return devView_; }
  void setFrameRate(float fps) { fps_ = fps; }  // shown in the development overlay
  const Stats& stats() const { return stats_; }

 private:
  struct GpuMesh {
    GLuint vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
  };
  struct Instance {
    float model[16];
    float color[4];
  };
  struct Group {
    std::string meshKey;
    std::string texture;
    GLuint vao = 0, instanceVbo = 0;
    std::vector<Instance> instances;
  };
  struct TrackCache {
    std::size_t hash = 0;
    bool seen = false;
  };

  bool ok_ = false;
  int width_ = 1280, height_ = 720;
  GLuint fbo_ = 0, colorRb_ = 0, depthRb_ = 0;
  int fboW_ = 0, fboH_ = 0;
  GLuint meshProg_ = 0, skyProg_ = 0, lineProg_ = 0;
  GLuint skyVao_ = 0, lineVao_ = 0, lineVbo_ = 0, starCube_ = 0, whiteTex_ = 0;
  std::map<std::string, GpuMesh> meshes_;
  std::map<std::string, Group> groups_;
  std::map<std::string, GLuint> textures_;
  std::map<std::uint64_t, TrackCache> tracks_;
  std::set<std::string> warned_;
  UiRenderer ui_;
  bool devView_ = false;
  float fps_ = 0;
  Stats stats_;
  std::vector<std::string> pendingShots_;

  void ensureTarget();
  GpuMesh* mesh(const std::string& key);
  GpuMesh upload(const MeshData& data);
  GLuint texture(const std::string& name);
  void collect(Scene* scene);
  void collectTracks();
  void dropTrack(std::uint64_t id);
  void uploadGroups();
  void drawCamera(const Camera& cam, const SkyMaterial* sky, bool skyKnown);
  void drawSky(const SkyMaterial& sky, const Mat4& view, const Mat4& proj);
  void drawLines(const Mat4& viewProj);
  void finishFrame();
  void warnOnce(const std::string& key, const std::string& line);
};

}  // namespace engine

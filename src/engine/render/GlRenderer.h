#pragma once
// The OpenGL 3.3 frame renderer (Engine::setRenderer). Each frame, into its own framebuffer of
// the target size (so a screenshot reads exactly what was drawn, offscreen or not):
//  1. the 3D image, at renderScale of the target and scaled up: every enabled Camera of an
//     active object, lowest depth first, into its viewport rectangle, except those a later
//     full-viewport camera covers completely. Per camera: every MeshRenderer and TrackMesh in
//     its view (far small things in less detail or not at all), lit by the first active Light
//     (a default sun without one) with a hemisphere ambient and exponential fog (past a clear
//     stretch) in the sky's horizon colour; then the sky of Scene::skybox behind them (or the camera's clearColor
//     when the scene names none; clearDepthOnly cameras keep what is under them); then the
//     blended meshes (blob shadows, colours with alpha < 1); DebugDraw's lines in the
//     development view. When nothing in it changed since the last frame (a paused game, a
//     dialog over a still world) the last 3D image is shown again instead;
//  2. the interface (UiRenderer) over the whole target, always at full size;
//  3. the development overlay (frame rate, draw counts) when the development view is on;
// then it copies the frame to the window and writes any screenshot asked for.
// MeshRenderers with the same mesh and texture are one instanced draw per camera.
#include <epoxy/gl.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/render/FrameRenderer.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/SkyMaterial.h"
#include "engine/render/UiRenderer.h"
#include "engine/ui/UiLayout.h"

namespace engine {

class Camera;
class GameObject;
class Light;
class MeshGroup;
class MeshRenderer;
class Scene;
class TrackMesh;

class GlRenderer : public FrameRenderer {
 public:
  struct Stats {
    bool reused = false;  // the 3D image of the frame before was shown again
    int cameras = 0;
    int drawCalls = 0;  // instanced mesh draws, all cameras
    int instances = 0;  // mesh instances drawn, all cameras
    int glyphs = 0;     // interface glyphs
    int culled = 0;     // mesh instances left out (outside the view, too far or too small)
  };

  // How much is drawn. Quality 0 (low), 1 (medium), 2 (high) sets how far sleepers, small
  // things and the full-detail meshes reach.
  struct Settings {
    float renderScale = 1.0f;  // 3D size over the target size, 0.25..1
    int quality = 2;
  };
  void setSettings(const Settings& s);
  const Settings& settings() const { return settings_; }

  GlRenderer();  // a GL 3.3 context must be current
  ~GlRenderer() override;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;
  bool ok() const { return ok_; }
  // Whether the interface found a font; without one a window shows no text at all.
  bool hasFont() const { return ui_.hasFont(); }
  const std::string& fontError() const { return ui_.fontError(); }

  void setTargetSize(int width, int height);  // [px]; the window's drawable size
  int width() const { return width_; }
  int height() const { return height_; }
  void render() override;
  // Draws a plain screen with `message` (the error screen) instead of the scene.
  void renderMessage(const std::string& message);

  // The last frame, RGBA, top row first, from the window's back buffer: software GL keeps it
  // after the swap, but a GPU driver may not, so a shot of a live game uses requestScreenshot.
  bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const;
  bool writePng(const std::string& file) const;
  // Written after the next frame is drawn.
  void requestScreenshot(const std::string& file) { pendingShots_.push_back(file); }

  void setDevView(bool on);
  bool devView() const { return devView_; }
  void setFrameRate(float fps) { fps_ = fps; }  // shown in the development overlay
  // A line over the top left of every frame while not empty (a replay's speed and keys).
  void setCaption(std::string caption) { caption_ = std::move(caption); }
  const Stats& stats() const { return stats_; }

 private:
  struct GpuMesh {
    GLuint vbo = 0, ibo = 0;
    GLuint cbo = 0;  // the corners' colours, RGBA8; 0: none (white)
    GLsizei indexCount = 0;
    GLenum indexType = GL_UNSIGNED_INT;
    Vec3 centre{0.0f};  // bounding sphere, mesh space
    float radius = 0.0f;
  };
  struct Instance {
    float model[16];
    float color[4];
  };
  struct Group {
    std::string meshKey;
    std::string texture;
    bool blend = false;
    bool late = false;      // big ground-like meshes, drawn after the rest
    float farLimit = 0.0f;  // not drawn beyond this distance, [world units]; 0: no limit
    Group* low = nullptr;   // the far stand-in, when the mesh has one
    GLuint vao = 0;
    std::vector<Instance> instances;
    std::vector<Vec4> spheres;  // world bounding sphere per instance: centre, radius
    std::vector<Instance> visible;  // for the camera being drawn
  };
  // What a frame draws, found in one walk over the active objects, parents before children
  // (so each world matrix is its parent's times its own).
  struct Found {
    std::vector<std::pair<const MeshRenderer*, Mat4>> meshes;  // enabled ones, with their world matrix
    std::vector<std::pair<const MeshGroup*, Mat4>> groups;     // enabled ones, with their world matrix
    std::vector<const TrackMesh*> tracks;                       // enabled ones
    std::vector<Camera*> cameras;                               // enabled ones, in walk order
    const Light* light = nullptr;                               // the first enabled one
  };
  // Where a MeshRenderer's instances went last frame; used again while its mesh, texture and
  // blending stay the same.
  struct Slot {
    std::string mesh, texture;
    bool blend = false;
    Group* group = nullptr;
    const GpuMesh* gpu = nullptr;
  };
  // The same for a MeshGroup, while its lists stay the same.
  struct GroupSlot {
    std::size_t parts = 0;
    const float* data = nullptr;
    std::size_t floats = 0;
    Group* group = nullptr;
    const GpuMesh* gpu = nullptr;
  };
  struct TrackCache {
    std::size_t hash = 0;
    int chunks = 0;
    bool seen = false;
  };

  bool ok_ = false;
  int width_ = 1280, height_ = 720;
  int drawnW_ = 0, drawnH_ = 0;  // [px] the frame last drawn into the window; 0: none yet
  GLuint sceneFbo_ = 0, sceneColorRb_ = 0, sceneDepthRb_ = 0;  // the 3D image, at render scale
  int sceneW_ = 0, sceneH_ = 0;        // [px] the 3D image, at render scale
  int sceneBufW_ = 0, sceneBufH_ = 0;  // [px] its colour buffer, the window's size
  int depthBufW_ = 0, depthBufH_ = 0;  // [px] its depth buffer; 0: none yet
  std::size_t lastSignature_ = 0;  // of the last frame's 3D image; 0: none
  std::size_t heldSignature_ = 0;  // of the 3D image in sceneFbo_; 0: none
  Settings settings_;
  GLuint meshProg_ = 0, plainProg_ = 0, skyProg_ = 0, skyCubeProg_ = 0, lineProg_ = 0;
  bool triedSkyCube_ = false, triedLines_ = false;  // the programs made on first use
  GLuint skyVao_ = 0, lineVao_ = 0, lineVbo_ = 0, starCube_ = 0, whiteTex_ = 0;
  std::map<std::string, GpuMesh> meshes_;
  // Meshes big enough to fill much of the view (the ground) come in pieces, each culled on its
  // own: the name of each piece ("plane#3") by the mesh's name.
  std::map<std::string, std::vector<std::string>> tiles_;
  std::map<std::string, Group> groups_;
  struct PassDraw {
    const Group* group;
    const GpuMesh* mesh;
    std::size_t first;  // its first instance in passInstances_
  };
  std::vector<PassDraw> passDraws_;      // the draws of one drawGroups call
  std::vector<Instance> passInstances_;  // their instances, uploaded at once into passVbo_
  GLuint passVbo_ = 0;
  // Software GL bins a frame on this thread and rasterises it on its workers only at a flush:
  // handing it over in pieces lets them start while the rest is still being sent.
  bool softwareGl_ = false;
  long trianglesUnflushed_ = 0;  // sent since the last hand-over
  std::map<std::string, GLuint> textures_;
  std::map<std::uint64_t, TrackCache> tracks_;
  std::set<std::string> warned_;
  Found found_;
  std::unordered_map<const MeshRenderer*, Slot> slots_;
  std::unordered_map<const MeshGroup*, GroupSlot> groupSlots_;
  std::map<std::string, std::vector<MeshPart>> merged_;  // what each merged mesh is made of, by its key
  std::set<std::string> knownMeshes_;  // part meshes found to exist
  std::unordered_map<const std::type_info*, int> kinds_;  // component type -> what the walk does with it
  UiRenderer ui_;
  UiLayoutCache layout_;  // the interface's layout, walked again only when the hierarchy changes
  bool devView_ = false;
  std::string caption_;
  float fps_ = 0;
  Stats stats_;
  std::vector<std::string> pendingShots_;

  void ensureSceneTarget(int w, int h, bool depth);
  std::size_t signature(const std::vector<Camera*>& cams, const SkyMaterial* sky, int tw, int th) const;
  void drawScene(const std::vector<Camera*>& cams, const SkyMaterial* sky, GLuint fbo, int tw, int th);
  GpuMesh* mesh(const std::string& key);
  GpuMesh upload(const MeshData& data);
  static GpuMesh boundsOf(const MeshData& data);  // bounding sphere only
  GLuint texture(const std::string& name);
  void find();
  void walk(const GameObject& o, const Mat4& parent);
  void collect();
  void addMeshRenderer(const MeshRenderer& mr, const Mat4& world);
  void addMeshGroup(const MeshGroup& mg, const Mat4& world);
  void collectTracks();
  void dropTrack(std::uint64_t id);
  void addInstance(const std::string& meshKey, const std::string& tex, const Mat4& model, const Color& c,
                   float farLimit = 0.0f);
  Group& group(const std::string& meshKey, const std::string& tex, bool blend);
  void prepareGroup(Group& g, const GpuMesh& m);
  void pointInstances(std::size_t first);
  void drawGroups(bool blended, bool late);
  void classify(const Camera& cam, const Mat4& viewProj, float pxPerUnit);
  void drawCamera(const Camera& cam, const SkyMaterial* sky, int targetW, int targetH);
  void drawSky(const SkyMaterial& sky, const Mat4& view, const Mat4& proj);
  void drawLines(const Mat4& viewProj);
  void finishFrame();
  void drawCaption(float scale);
  void warnOnce(const std::string& key, const std::string& line);
};

}  // namespace engine

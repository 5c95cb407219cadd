/*
 * Builds small scenes, draws them through the real renderer and checks the resulting pixels, the
 * renderer's statistics and the log. A test fills a scene inside load(), calls frame() to draw it,
 * and then reads the picture with at() or count(); the fixture's w, h and px describe that last
 * picture, so reading comes after a frame. Strong plain colours mark the objects, and project()
 * tells at which pixel a world point should show. Several tests draw more than one frame, because
 * what is kept, reused or logged once between frames is part of what they check.
 */
#include "engine/render/GlRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Light.h"
#include "engine/render/MeshGroup.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkyMaterial.h"
#include "engine/render/TrackMesh.h"
#include "engine/render/GlTestSupport.h"

using namespace engine;
using gltest::GlTest;

namespace {

// Angles are in degrees, and a positive x angle tilts the view down, so 90 looks straight down.
// Cameras with a higher depth draw later.
Camera* camera(Scene& s, const char* name, Vec3 pos, Vec3 euler, float depth = 0) {
  GameObject* o = s.createObject(name);
  o->setPosition(pos);
  o->setEulerAngles(euler);
  auto* c = o->addComponent<Camera>();
  c->depth = depth;
  return c;
}

// The mesh kind is stored as given and not checked here, so a test can pass an unknown name and
// watch what the renderer does with it.
MeshRenderer* mesh(Scene& s, const char* name, const char* kind, Vec3 pos, Color color, Vec3 scale = Vec3(1)) {
  GameObject* o = s.createObject(name);
  o->setPosition(pos);
  o->setLocalScale(scale);
  auto* m = o->addComponent<MeshRenderer>();
  m->mesh = kind;
  m->color = color;
  return m;
}

// Where a world point lands on screen (top-left origin) for this camera at w x h.
Vec2 project(const Camera& c, Vec3 p, int w, int h) {
  // Dividing by clip.w gives coordinates from -1 to 1, which are then stretched to pixels. On a
  // picture 1280 wide, x = 0.5 lands at 0.75 * 1280 = 960. Height is turned over because pixel
  // rows count from the top, so y = 1 becomes row 0. The point must lie in front of the camera for
  // the result to mean anything.
  const Vec4 clip = c.projectionMatrix(float(w) / float(h)) * c.viewMatrix() * Vec4(p, 1);
  const Vec3 ndc = Vec3(clip) / clip.w;
  return Vec2((ndc.x * 0.5f + 0.5f) * w, (1.0f - (ndc.y * 0.5f + 0.5f)) * h);
}

// The expected pixels come from the camera's own matrices, so the test finds out whether the drawn
// picture agrees with them and not just whether something was drawn.
TEST_F(GlTest, ObjectOfKnownColourAppearsWhereTheCameraSeesIt) {
  Camera* cam = nullptr;
  ASSERT_TRUE(load([&](Scene& s) {
    s.skybox = "day";
    cam = camera(s, "Main", Vec3(0, 2, -10), Vec3(0, 0, 0));
    s.createObject("Sun")->addComponent<Light>();
    mesh(s, "Red", "box", Vec3(3, 2, 0), Color(1, 0, 0, 1), Vec3(1.5f));
    mesh(s, "Green", "sphere", Vec3(-3, 2, 0), Color(0, 1, 0, 1), Vec3(1.5f));
  }));
  frame();
  const Vec2 red = project(*cam, Vec3(3, 2, 0), w, h);
  const Vec2 green = project(*cam, Vec3(-3, 2, 0), w, h);
  EXPECT_TRUE(gltest::reddish(at(int(red.x), int(red.y))));
  EXPECT_TRUE(gltest::greenish(at(int(green.x), int(green.y))));
  // Right-handed with forward +Z: +X shows on the left of a camera looking along +Z.
  EXPECT_LT(red.x, green.x);
  // The sky fills the rest: the corner is the sky's blue, not black.
  EXPECT_TRUE(gltest::bluish(at(w / 2, 5)));
  // Not blank: many distinct colours.
  std::set<int> colours;
  // Looking at one pixel in every seven each way is enough to count colours without reading the
  // whole picture.
  for (int y = 0; y < h; y += 7)
    for (int x = 0; x < w; x += 7) {
      const auto p = at(x, y);
      // Packs the three channels into one number, so equal colours count once.
      colours.insert((p.r << 16) | (p.g << 8) | p.b);
    }
  EXPECT_GT(colours.size(), 20u);
}

TEST_F(GlTest, ScreenshotFileHoldsTheLastFrame) {
  ASSERT_TRUE(load([&](Scene& s) {
    camera(s, "Main", Vec3(0, 0, -5), Vec3(0));
    mesh(s, "Red", "box", Vec3(0), Color(1, 0, 0, 1), Vec3(3));
  }));
  const std::string file = (std::filesystem::temp_directory_path() / "nextstop_render_shot.png").string();
  // A file left by an earlier run would otherwise satisfy the checks below without anything being
  // written.
  std::remove(file.c_str());
  frame();
  ASSERT_TRUE(app->renderer().writePng(file));
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_GT(std::filesystem::file_size(file), 1000u);
  std::FILE* f = std::fopen(file.c_str(), "rb");
  unsigned char sig[8] = {};
  ASSERT_EQ(std::fread(sig, 1, 8, f), 8u);
  std::fclose(f);
  // A PNG file starts with one non-text byte followed by the letters PNG, so the letters begin at
  // index 1.
  EXPECT_EQ(sig[1], 'P');
  EXPECT_EQ(sig[2], 'N');
  std::remove(file.c_str());
}

// Three cameras look at three separate places, each with a box of its own colour, so the colour of
// a pixel tells which camera drew it.
TEST_F(GlTest, CamerasDrawByDepthIntoTheirViewports) {
  ASSERT_TRUE(load([&](Scene& s) {
    // Added first but deepest: it must draw last, in the top-right corner.
    Camera* map = camera(s, "MapCamera", Vec3(100, 20, 0), Vec3(90, 0, 0), 5);
    // A viewport is x, y, width and height as parts of the picture, with y counted from the
    // bottom. This one is the top-right corner, and its centre in pixel rows from the top is 0.875
    // across and 0.125 down: 1120 and 90 on a 1280 x 720 picture.
    map->viewport = Vec4(0.75f, 0.75f, 0.25f, 0.25f);
    map->clearColor = Color(0, 0, 1, 1);
    Camera* main = camera(s, "Main", Vec3(0, 0, -5), Vec3(0), 0);
    main->clearColor = Color(0, 0, 0, 1);
    // An overlay that only clears depth: the main camera's picture stays around its object.
    Camera* overlay = camera(s, "Overlay", Vec3(0, 50, -5), Vec3(0), 1);
    overlay->clearDepthOnly = true;
    mesh(s, "Red", "box", Vec3(0), Color(1, 0, 0, 1), Vec3(2));
    mesh(s, "Green", "box", Vec3(100, 0, 0), Color(0, 1, 0, 1), Vec3(4, 1, 4));
    // Smaller than the red box, so the red shows around it when the overlay leaves the earlier
    // picture in place.
    mesh(s, "Yellow", "box", Vec3(0, 50, 0), Color(1, 1, 0, 1), Vec3(0.5f));
  }));
  frame();
  EXPECT_TRUE(gltest::greenish(at(int(w * 0.875f), int(h * 0.125f)))) << "map corner";
  EXPECT_TRUE(gltest::bluish(at(w - 3, 3))) << "map clear colour";
  // A little right of and below the centre, past the edge of the small yellow box but still on the
  // red one.
  EXPECT_TRUE(gltest::reddish(at(w / 2 + int(w * 0.08f), h / 2 + int(h * 0.12f)))) << "main camera under the overlay";
  const auto c = at(w / 2, h / 2);
  EXPECT_TRUE(c.r > 100 && c.g > 100 && c.b < 60) << "overlay object drawn over the main picture";
  EXPECT_EQ(app->renderer().stats().cameras, 3);
}

// Objects that share mesh and texture go into one draw even when they stand apart. The plain
// boxes, the grass boxes and the sphere make 3 draws of 60 + 20 + 1 = 81 instances, and the
// inactive object adds to neither number.
TEST_F(GlTest, SameMeshAndTextureIsOneInstancedDraw) {
  ASSERT_TRUE(load([&](Scene& s) {
    camera(s, "Main", Vec3(0, 30, -60), Vec3(20, 0, 0));
    // Ten columns and six rows, three units apart; the row uses whole-number division, so box 37
    // stands at x = 21, z = 9.
    for (int i = 0; i < 60; ++i) mesh(s, "B", "box", Vec3(i % 10 * 3.0f, 0, i / 10 * 3.0f), Color(1, 1, 1, 1));
    for (int i = 0; i < 20; ++i) mesh(s, "G", "box", Vec3(i * 3.0f, 0, -6), Color(0, 1, 0, 1))->texture = "grass";
    mesh(s, "S", "sphere", Vec3(0, 5, 0), Color(1));
    GameObject* off = s.createObject("Off");
    off->addComponent<MeshRenderer>();
    off->setActive(false);
  }));
  frame();
  EXPECT_EQ(app->renderer().stats().drawCalls, 3);
  EXPECT_EQ(app->renderer().stats().instances, 81);
}

// Bad names must not stop the frame or fill the log. An unknown mesh leaves its object out, while
// an unknown texture still draws the object in its plain colour.
TEST_F(GlTest, UnknownMeshTextureAndSkyLogOneLineEachAndTheFrameGoesOn) {
  LogCapture cap;
  ASSERT_TRUE(load([&](Scene& s) {
    s.skybox = "Skybox_Mars";
    camera(s, "Main", Vec3(0, 0, -5), Vec3(0));
    mesh(s, "Odd", "teapot", Vec3(0), Color(1));
    mesh(s, "Tex", "box", Vec3(0), Color(1, 0, 0, 1))->texture = "marble";
  }));
  // Repeated, since a message written on every frame would be counted five times below.
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(cap.count("MeshRenderer.mesh: unknown mesh 'teapot'"), 1);
  EXPECT_EQ(cap.count("/Odd"), 1);
  EXPECT_EQ(cap.count("unknown texture 'marble'"), 1);
  EXPECT_EQ(cap.count("unknown sky material 'Skybox_Mars'"), 1);
  EXPECT_TRUE(gltest::reddish(at(w / 2, h / 2))) << "the box still draws, plain";
}

// Two coloured boxes and a cylinder in one group: one draw of one instance, each part in its
// own colour where it stands, moving with the object; an equal group elsewhere shares the
// mesh; a part of an unknown mesh is named once and left out.
TEST_F(GlTest, AMeshGroupDrawsItsPartsInTheirColoursAsOneInstance) {
  LogCapture cap;
  Camera* cam = nullptr;
  GameObject* car = nullptr;
  auto group = [](Scene& s, const char* name, Vec3 at) {
    GameObject* o = s.createObject(name);
    o->setPosition(at);
    auto* g = o->addComponent<MeshGroup>();
    // The last name is unknown on purpose, yet it still has its own row in the placements, so the
    // rows before it stay matched with their meshes.
    g->meshes = {"box", "box", "cylinder", "teapot"};
    // Each part takes 13 numbers: the first three are its position, the seventh to ninth its size
    // and the last four its colour, so four parts need 52.
    g->placements = {-1.5f, 0, 0, 0, 0, 0, 2, 2, 2, 1, 0, 0, 1,  // red on the left of the object
                     1.5f,  0, 0, 0, 0, 0, 2, 2, 2, 0, 1, 0, 1,  // green on the right
                     0,     2, 0, 0, 0, 0, 1, 1, 1, 0, 0, 1, 1,  // a blue cylinder on top
                     0,     0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1};
    return o;
  };
  ASSERT_TRUE(load([&](Scene& s) {
    cam = camera(s, "Main", Vec3(0, 1, -10), Vec3(0));
    s.createObject("Sun")->addComponent<Light>();
    car = group(s, "Car", Vec3(0));
    // Has the same parts in the same places, so it can share the built mesh: one draw with two
    // instances. It stands further back.
    group(s, "Twin", Vec3(0, 0, 40));
  }));
  frame();
  frame();
  EXPECT_EQ(app->renderer().stats().drawCalls, 1);
  EXPECT_EQ(app->renderer().stats().instances, 2);
  EXPECT_EQ(cap.count("MeshGroup.meshes: unknown mesh 'teapot'"), 1);
  // Projects with the camera's current matrices and reads the pixel that the last frame put there.
  auto seen = [&](Vec3 p) { return at(int(project(*cam, p, w, h).x), int(project(*cam, p, w, h).y)); };
  EXPECT_TRUE(gltest::reddish(seen(Vec3(-1.5f, 0, 0))));
  EXPECT_TRUE(gltest::greenish(seen(Vec3(1.5f, 0, 0))));
  EXPECT_TRUE(gltest::bluish(seen(Vec3(0, 2, 0))));
  // Everything shifts by 3, so the green part goes from x = 1.5 to 4.5, and the red one leaves its
  // old place at -1.5 free.
  car->setPosition(Vec3(3, 0, 0));
  frame();
  EXPECT_TRUE(gltest::greenish(seen(Vec3(4.5f, 0, 0)))) << "the parts move with the object";
  EXPECT_FALSE(gltest::reddish(seen(Vec3(-1.5f, 0, 0))));
}

// Seen from straight above, the track first runs straight along z at x = 0. Moving one node of the
// path must rebuild it without anything being called on the track itself.
TEST_F(GlTest, TrackMeshDrawsAlongItsPathAndFollowsMovedNodes) {
  GameObject* node = nullptr;
  Camera* c = nullptr;
  ASSERT_TRUE(load([&](Scene& s) {
    c = camera(s, "Top", Vec3(0, 20, 0), Vec3(90, 0, 0));
    c->clearColor = Color(0, 0, 0, 1);
    GameObject* path = s.createObject("Path1");
    for (int i = 0; i < 3; ++i) s.createObject("Node", path)->setPosition(Vec3(0, 0, -10.0f + 10.0f * i));
    // The last of the three nodes, at z = 10; moving it bends the far half of the track and leaves
    // the first half alone.
    node = path->child(2);
    auto* t = s.createObject("Track")->addComponent<TrackMesh>();
    t->path = path;
    // Red sleepers on a black background let the test find the track by counting reddish pixels.
    t->sleeperColor = Color(1, 0, 0, 1);
  }));
  frame();
  EXPECT_GT(count(w / 2 - 40, h / 2 - 40, w / 2 + 40, h / 2 + 40, gltest::reddish), 100) << "sleepers under the camera";
  // A point 8 units to the side, clear of the straight track but on the line from the middle node
  // to where the last one is moved.
  const Vec2 side = project(*c, Vec3(8, 0, 0), w, h);
  auto sideRed = [&] { return count(int(side.x) - 10, int(side.y) - 10, int(side.x) + 10, int(side.y) + 10, gltest::reddish); };
  EXPECT_EQ(sideRed(), 0);
  // Swing the far part of the track round: the picture follows on the next frame.
  node->setPosition(Vec3(30, 0, 0));
  frame();
  EXPECT_GT(sideRed(), 20);
  EXPECT_EQ(app->renderer().stats().instances, 3) << "rails, sleepers and ballast of the one piece";
}

// Two frames are drawn, so a missing path reported on each of them would be counted twice.
TEST_F(GlTest, TrackWithoutPathLogsOnce) {
  LogCapture cap;
  ASSERT_TRUE(load([&](Scene& s) {
    camera(s, "Main", Vec3(0, 0, -5), Vec3(0));
    s.createObject("Track")->addComponent<TrackMesh>();
  }));
  frame();
  frame();
  EXPECT_EQ(cap.count("TrackMesh.path"), 1);
}

// Goes through hidden, shown and hidden again, so it also catches a view that cannot be switched
// off once it was on.
TEST_F(GlTest, DebugLinesShowOnlyInTheDevelopmentView) {
  ASSERT_TRUE(load([&](Scene& s) {
    Camera* c = camera(s, "Main", Vec3(0, 0, -5), Vec3(0));
    c->clearColor = Color(0, 0, 0, 1);
  }));
  // Lines have to be handed over again for every frame. These 41 lie 0.05 apart from y = -1 to 1,
  // which gives a band large enough to count.
  auto lineFrame = [&] {
    for (int i = -20; i <= 20; ++i) DebugDraw::line(Vec3(-3, i * 0.05f, 0), Vec3(3, i * 0.05f, 0), Color(1, 0, 1, 1));
    frame();
  };
  // Strict limits on all three channels, so nothing but the line colour passes on the black
  // background.
  auto magenta = [](gltest::Pixel p) { return p.r > 200 && p.b > 200 && p.g < 60; };
  lineFrame();
  EXPECT_TRUE(DebugDraw::lines().empty()) << "hidden: nothing kept";
  EXPECT_EQ(count(0, 0, w, h, magenta), 0);
  app->renderer().setDevView(true);
  lineFrame();
  EXPECT_GT(count(0, 0, w, h, magenta), 1000);
  app->renderer().setDevView(false);
  lineFrame();
  EXPECT_EQ(count(0, 0, w, h, magenta), 0);
}

// The overview camera under a full-screen view, a corner map over it, a half-screen view:
// only what shows is drawn.
TEST_F(GlTest, CameraCoveredByALaterFullViewIsNotDrawn) {
  // A later camera hides an earlier one when it fills the whole picture and clears the colour too.
  // The other two cases each break one of these conditions, and then both cameras must be drawn.
  struct Case {
    const char* name;
    Vec4 topViewport;
    bool topClearsDepthOnly;
    int drawn;
  };
  const Case cases[] = {
      {"full view over the overview", Vec4(0, 0, 1, 1), false, 1},
      {"half view beside it", Vec4(0, 0, 0.5f, 1), false, 2},
      {"overlay that keeps the picture", Vec4(0, 0, 1, 1), true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts again at a small size for each case. When that leaves no app there is nothing to draw
    // with, so the test ends here.
    open(640, 360);
    if (!app) return;
    ASSERT_TRUE(load([&](Scene& s) {
      camera(s, "Overview", Vec3(0, 50, 0), Vec3(90, 0, 0), 0)->clearColor = Color(0, 0, 1, 1);
      Camera* top = camera(s, "View", Vec3(0, 0, -5), Vec3(0), 1);
      top->viewport = c.topViewport;
      top->clearDepthOnly = c.topClearsDepthOnly;
      top->clearColor = Color(0, 0, 0, 1);
      mesh(s, "Red", "box", Vec3(0), Color(1, 0, 0, 1), Vec3(2));
    }));
    frame();
    EXPECT_EQ(app->renderer().stats().cameras, c.drawn);
    // The third viewport number is its width, so this is the middle of the later view: column 320
    // of 640 for the full view and 160 for the half one.
    EXPECT_TRUE(gltest::reddish(at(int(w * c.topViewport.z / 2), h / 2))) << "the later view shows";
  }
}

// Runs the same checks on two skies. The box must stay in front although the sky fills the
// background, and the top and bottom of the picture must differ, which a single clear colour would
// not give.
TEST_F(GlTest, SkyFillsOnlyWhatNothingCoversForGradientAndCubeSkies) {
  for (const char* skyName : {"day", "stars"}) {
    SCOPED_TRACE(skyName);
    open(640, 360);
    if (!app) return;
    ASSERT_TRUE(load([&](Scene& s) {
      s.skybox = skyName;
      camera(s, "Main", Vec3(0, 0, -5), Vec3(0));
      mesh(s, "Red", "box", Vec3(0), Color(1, 0, 0, 1), Vec3(2));
    }));
    frame();
    EXPECT_TRUE(gltest::reddish(at(w / 2, h / 2))) << "the box in front of the sky";
    const auto top = at(w / 2, 2);
    const auto bottom = at(w / 2, h - 2);
    EXPECT_NE(top.r + top.g + top.b, 0) << "sky above";
    EXPECT_NE(std::tuple(top.r, top.g, top.b), std::tuple(bottom.r, bottom.g, bottom.b)) << "a gradient, not a fill";
  }
}

// Far enough under the horizon the sky is its plain ground colour, and that part is left to
// the clear: whatever the view's tilt, the picture must still run down without a seam.
TEST_F(GlTest, SkyRunsIntoItsGroundColourWithoutASeamAtAnyTilt) {
  // Read from the material itself, so the expected ground colour follows any change to the sky.
  SkyMaterial day;
  ASSERT_TRUE(findSkyMaterial("day", day));
  // Turns a colour part from 0 to 1 into the 0 to 255 found in a pixel, so 0.5 becomes 128; values
  // outside the range are held to its ends.
  const auto byte = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  struct Case {
    const char* name;
    Vec3 euler;
    // Level and upward views do not look far enough down for the plain colour, so their lowest row
    // is not compared with it.
    bool groundAtBottom;  // the lowest row is all ground colour
  };
  const Case cases[] = {{"level", Vec3(0), false},   {"down a little", Vec3(20, 0, 0), true},
                        {"down steeply", Vec3(80, 0, 0), true}, {"up", Vec3(-40, 0, 0), false},
                        {"rolled", Vec3(30, 0, 25), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(load([&](Scene& s) {
      s.skybox = "day";
      camera(s, "Main", Vec3(0), c.euler);
    }));
    frame();
    // Measured down a column near each side and one in the middle, since with a rolled camera the
    // border crosses the columns at different heights. A seam would show up as one large step.
    int worst = 0;  // the largest step between neighbouring rows
    for (int x : {2, w / 2, w - 3})
      for (int y = 1; y < h; ++y) {
        const auto a = at(x, y - 1), b = at(x, y);
        worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
      }
    EXPECT_LE(worst, 6) << "a smooth gradient";
    const auto low = at(w / 2, h - 1);
    if (c.groundAtBottom) {
      EXPECT_NEAR(low.r, byte(day.ground.r), 2);
      EXPECT_NEAR(low.g, byte(day.ground.g), 2);
      EXPECT_NEAR(low.b, byte(day.ground.b), 2);
    }
  }
}

// Six objects: the box ahead and the two spheres are drawn; the one behind, the one about 80
// degrees to the side and the tiny one 1500 units away are not. The far sphere gets a simpler
// mesh, so it cannot share a draw with the near one.
TEST_F(GlTest, ThingsOutsideTheViewOrTooFarAreLeftOutAndFarSpheresUseLessDetail) {
  ASSERT_TRUE(load([&](Scene& s) {
    camera(s, "Main", Vec3(0, 0, 0), Vec3(0));
    mesh(s, "Ahead", "box", Vec3(0, 0, 10), Color(1, 0, 0, 1));
    mesh(s, "Behind", "box", Vec3(0, 0, -10), Color(0, 1, 0, 1));
    mesh(s, "Left", "box", Vec3(60, 0, 10), Color(0, 1, 0, 1));
    mesh(s, "Speck", "box", Vec3(0, 0, 1500), Color(0, 1, 0, 1), Vec3(0.1f));
    mesh(s, "Near", "sphere", Vec3(2, 0, 10), Color(1));
    mesh(s, "Far", "sphere", Vec3(20, 0, 400), Color(1), Vec3(2));
  }));
  frame();
  const auto& st = app->renderer().stats();
  EXPECT_EQ(st.instances, 3);
  EXPECT_EQ(st.culled, 3);
  EXPECT_EQ(st.drawCalls, 3) << "box, sphere and the far sphere's low-detail stand-in";
  EXPECT_TRUE(gltest::reddish(at(w / 2, h / 2)));
}

// The first frame draws the world, the second finds nothing changed and shows the held image, and
// the third repeats it. Moving an object has to end the reuse at once, or the old picture would
// stay on screen.
TEST_F(GlTest, StillWorldReusesTheLastImageAndAMoveRedrawsIt) {
  GameObject* box = nullptr;
  ASSERT_TRUE(load([&](Scene& s) {
    s.skybox = "day";
    camera(s, "Main", Vec3(0, 0, -5), Vec3(0));
    box = &mesh(s, "Red", "box", Vec3(0), Color(1, 0, 0, 1), Vec3(2))->gameObject();
  }));
  frame();
  EXPECT_FALSE(app->renderer().stats().reused);
  const std::vector<std::uint8_t> first = px;
  frame();
  EXPECT_TRUE(app->renderer().stats().reused);
  // The held image is drawn into another colour format, which may round a value differently.
  ASSERT_EQ(px.size(), first.size());
  // A difference of 1 in a channel is allowed between the drawn and the held picture; between two
  // held ones the bytes must be equal.
  int worst = 0;
  for (std::size_t i = 0; i < px.size(); ++i) worst = std::max(worst, std::abs(int(px[i]) - int(first[i])));
  EXPECT_LE(worst, 1) << "the same picture";
  const std::vector<std::uint8_t> held = px;
  frame();
  EXPECT_TRUE(app->renderer().stats().reused);
  EXPECT_EQ(px, held) << "the held picture shown again";
  // The box is 2 wide, so it now spans x = 2 to 4 and no longer covers the centre of the view.
  box->setPosition(Vec3(3, 0, 0));
  frame();
  EXPECT_FALSE(app->renderer().stats().reused);
  EXPECT_FALSE(gltest::reddish(at(w / 2, h / 2))) << "the box moved away";
}

TEST_F(GlTest, RenderScaleDrawsTheWorldSmallerAndTheFrameAtFullSize) {
  Camera* cam = nullptr;
  ASSERT_TRUE(load([&](Scene& s) {
    cam = camera(s, "Main", Vec3(0, 2, -10), Vec3(0));
    mesh(s, "Red", "box", Vec3(3, 2, 0), Color(1, 0, 0, 1), Vec3(1.5f));
  }));
  // A scale of 0.5 applies to the world and not to the finished picture, so the sizes stay as they
  // were and project() still works with the full width and height.
  app->renderer().setSettings({.renderScale = 0.5f, .quality = 1});
  frame();
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 720);
  const Vec2 red = project(*cam, Vec3(3, 2, 0), w, h);
  EXPECT_TRUE(gltest::reddish(at(int(red.x), int(red.y))));
  // Values out of range are brought to the nearest allowed one and not refused: the scale 7
  // becomes 1 and the quality 9 becomes 2.
  app->renderer().setSettings({.renderScale = 7.0f, .quality = 9});
  EXPECT_EQ(app->renderer().settings().renderScale, 1.0f);
  EXPECT_EQ(app->renderer().settings().quality, 2);
}

}  // namespace

// The renderer keeps where each MeshRenderer's instances go from frame to frame; whatever
// changes on the object or above it shows in the next frame.
TEST_F(GlTest, AChangedMeshRendererOrParentShowsInTheNextFrame) {
  // Every case starts from the same red box under a parent, draws once so that the renderer has
  // something to keep, makes one change and draws again. The first case changes nothing and shows
  // that the kept data still draws the box.
  struct Case {
    const char* what;
    std::function<void(GameObject& holder, MeshRenderer& m)> change;
    bool stillRed;  // the box still fills a good part of the view
  };
  const std::vector<Case> cases = {
      {"nothing", [](GameObject&, MeshRenderer&) {}, true},
      {"colour", [](GameObject&, MeshRenderer& m) { m.color = Color(0, 1, 0, 1); }, false},
      {"mesh unknown", [](GameObject&, MeshRenderer& m) { m.mesh = "no such mesh"; }, false},
      {"mesh to a cylinder", [](GameObject&, MeshRenderer& m) { m.mesh = "cylinder"; }, true},
      {"disabled", [](GameObject&, MeshRenderer& m) { m.setEnabled(false); }, false},
      {"object inactive", [](GameObject&, MeshRenderer& m) { m.gameObject().setActive(false); }, false},
      {"parent moved", [](GameObject& holder, MeshRenderer&) { holder.setPosition(Vec3(20, 0, 0)); }, false},
      {"parent shrunk", [](GameObject& holder, MeshRenderer&) { holder.setLocalScale(Vec3(0.01f)); }, false},
      {"parent inactive", [](GameObject& holder, MeshRenderer&) { holder.setActive(false); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* holder = nullptr;
    MeshRenderer* red = nullptr;
    ASSERT_TRUE(load([&](Scene& s) {
      s.skybox = "day";
      camera(s, "Main", Vec3(0, 0, -5), Vec3(0));
      holder = s.createObject("Holder");
      red = mesh(s, "Red", "box", Vec3(0), Color(1, 0, 0, 1), Vec3(2));
      red->gameObject().setParent(holder);
    }));
    // Keeps the message about the unknown mesh out of the test output; it is switched back on at
    // the end of the round.
    Log::setQuiet(true);
    frame();
    const int before = count(0, 0, w, h, gltest::reddish);
    // The box must fill over a twentieth of the picture first, or the comparison with half of that
    // count would say little.
    ASSERT_GT(before, w * h / 20);
    c.change(*holder, *red);
    frame();
    // Half is the dividing line because the cylinder need not cover as many pixels as the box,
    // while the changes that hide, move or recolour the box should leave next to nothing red.
    EXPECT_EQ(count(0, 0, w, h, gltest::reddish) > before / 2, c.stillRed);
    Log::setQuiet(false);
  }
}

// A big ground plane comes in pieces: looking out over its edge leaves most of them out,
// looking down on it draws them all, and both show the ground where it is.
TEST_F(GlTest, AGroundPlaneIsLeftOutPieceByPieceAndStillCoversTheGround) {
  // One plane object gives several instances here, so the counts of drawn and left-out pieces show
  // how it was divided. The first view turns its back on most of the ground and the second sees
  // all of it.
  struct Case {
    const char* what;
    Vec3 eye, euler;
    bool mostLeftOut;
  };
  const Case cases[] = {
      {"from its edge looking out, low", Vec3(0, 3, -480), Vec3(10, 180, 0), true},
      {"from high above looking down", Vec3(0, 800, 0), Vec3(90, 0, 0), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(load([&](Scene& s) {
      s.skybox = "day";
      Camera* cam = camera(s, "Main", c.eye, c.euler);
      // Far enough for the view from 800 units up to reach the outer pieces, so that none of them
      // is dropped for distance.
      cam->farClip = 3000.0f;
      mesh(s, "Ground", "plane", Vec3(0), Color(0, 1, 0, 1), Vec3(100, 1, 100));
    }));
    frame();
    const auto& st = app->renderer().stats();
    EXPECT_GT(st.instances, 0);
    // More pieces left out than drawn means that over half of the plane was skipped.
    if (c.mostLeftOut) EXPECT_GT(st.culled, st.instances);
    else EXPECT_EQ(st.culled, 0);
    // Green under the fog, which is the sky's horizon colour.
    const gltest::Pixel p = at(w / 2, h - 4);
    // Green has to lead red by more than 30 but blue by just more than 15, since the fog mixes
    // some of the sky's colour into the ground.
    EXPECT_TRUE(p.g > p.r + 30 && p.g > p.b + 15) << "the ground under the view: " << int(p.r) << " " << int(p.g) << " " << int(p.b);
  }
}

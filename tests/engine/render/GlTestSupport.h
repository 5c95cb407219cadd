#pragma once
// A hidden window with the GL renderer on an Engine, for rendering tests. Tests skip (with
// the reason) only when no GL context can be made at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/runtime/WindowApp.h"

namespace gltest {

struct Pixel {
  int r, g, b;
};

// No X server needed unless the caller chose a driver. Under AddressSanitizer the software
// rasteriser runs on the calling thread: the leak checker's exit-time thread stop crashes
// now and then on llvmpipe's worker threads.
inline void useOffscreenDriver() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
#ifdef __SANITIZE_ADDRESS__
  setenv("LP_NUM_THREADS", "0", 0);
#endif
}

class GlTest : public ::testing::Test {
 protected:
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::WindowApp> app;
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;

  void SetUp() override { open(1280, 720); }
  void TearDown() override {
    app.reset();
    engine.reset();
  }
  void open(int width, int height) {
    app.reset();
    engine.reset();
    useOffscreenDriver();
    engine = std::make_unique<engine::Engine>();
    engine::WindowConfig c;
    c.width = width;
    c.height = height;
    c.hidden = true;
    std::string err;
    app = engine::WindowApp::open(*engine, c, err);
    if (!app) GTEST_SKIP() << "no OpenGL context: " << err;
  }
  bool load(const std::function<void(engine::Scene&)>& build) {
    engine->scenes().registerScene("GlFixture", build);
    std::string err;
    const bool ok = engine->scenes().loadSceneNow("GlFixture", err);
    EXPECT_TRUE(ok) << err;
    return ok;
  }
  // Steps a frame and reads it back.
  void frame() {
    app->frame(1.0 / 60);
    ASSERT_TRUE(app->renderer().readPixels(px, w, h));
  }
  // (x, y) with the origin at the top left.
  Pixel at(int x, int y) const {
    const std::uint8_t* p = &px[(std::size_t(y) * w + x) * 4];
    return {p[0], p[1], p[2]};
  }
  // Pixels in [x0, x1) x [y0, y1) (top-left origin) that pass `pred`.
  template <class F> int count(int x0, int y0, int x1, int y1, F pred) const {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
      for (int x = std::max(0, x0); x < std::min(w, x1); ++x) n += pred(at(x, y)) ? 1 : 0;
    return n;
  }
};

inline bool reddish(Pixel p) { return p.r > 100 && p.r > 2 * p.g && p.r > 2 * p.b; }
inline bool greenish(Pixel p) { return p.g > 100 && p.g > 2 * p.r && p.g > 2 * p.b; }
inline bool bluish(Pixel p) { return p.b > 100 && p.b > 2 * p.r && p.b > p.g + 30; }
inline bool whitish(Pixel p) { return p.r > 200 && p.g > 200 && p.b > 200; }

}  // namespace gltest

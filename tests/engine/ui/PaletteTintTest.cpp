// The colour-blind-safe palette reaches the widgets and lamps marked with a PaletteTint, and
// switching it off gives them back the scene's own colours.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/PaletteTint.h"
#include "engine/ui/UiOptions.h"

namespace {

using engine::Color;

// The image and the mesh share one object, so a single tint has to recolour both. The image's
// opacity of 0.5 differs from the mesh's 1, which shows whether the alpha survives the change.
TEST(PaletteTint, PaintsTheSafeColoursWhileOnAndGivesTheOwnOnesBack) {
  engine::Engine e;
  engine::Image* img = nullptr;
  engine::MeshRenderer* mesh = nullptr;
  e.scenes().registerScene("T", [&](engine::Scene& s) {
    engine::GameObject* lamp = s.createObject("RedLamp");
    img = lamp->addComponent<engine::Image>();
    img->color = Color(1.0f, 0.15f, 0.1f, 0.5f);
    mesh = lamp->addComponent<engine::MeshRenderer>();
    mesh->color = Color(0.9f, 0.1f, 0.1f, 1.0f);
    lamp->addComponent<engine::PaletteTint>()->role = "stop";
  });
  std::string err;
  ASSERT_TRUE(e.scenes().loadSceneNow("T", err)) << err;
  e.frame(1.0 / 60);
  EXPECT_EQ(img->color, Color(1.0f, 0.15f, 0.1f, 0.5f)) << "the usual palette leaves the scene's colour";

  // The option is a plain flag, so a frame has to run after each switch before the colours are
  // compared.
  e.ui().colourBlindSafe = true;
  e.frame(1.0 / 60);
  const engine::Palette safe = engine::palette(true);
  EXPECT_EQ(img->color, Color(glm::vec3(safe.stop), 0.5f)) << "the safe colour, at the widget's own opacity";
  EXPECT_EQ(mesh->color, safe.stop);
  EXPECT_EQ(engine::currentPalette().stop, safe.stop);

  // The comparison with the first colours is exact, so they have to be kept while the safe ones
  // are shown; they cannot be worked out from the safe colour.
  e.ui().colourBlindSafe = false;
  e.frame(1.0 / 60);
  EXPECT_EQ(img->color, Color(1.0f, 0.15f, 0.1f, 0.5f));
  EXPECT_EQ(mesh->color, Color(0.9f, 0.1f, 0.1f, 1.0f));
}

// Compares channels rather than exact values, so the shades can be adjusted as long as blue leads
// in one and trails in the other.
TEST(PaletteTint, TheSafePairIsBlueAndOrange) {
  const engine::Palette p = engine::palette(true);
  EXPECT_GT(p.go.b, p.go.r) << "go is blue";
  EXPECT_GT(p.go.b, p.go.g);
  EXPECT_GT(p.stop.r, p.stop.b) << "stop is orange";
  EXPECT_GT(p.stop.g, p.stop.b);
}

TEST(PaletteTint, AnUnknownRoleIsASceneFaultOnce) {
  engine::Engine e;
  engine::LogCapture log;
  e.scenes().registerScene("T", [&](engine::Scene& s) {
    engine::GameObject* o = s.createObject("Lamp");
    o->addComponent<engine::Image>();
    o->addComponent<engine::PaletteTint>()->role = "purple";
  });
  std::string err;
  ASSERT_TRUE(e.scenes().loadSceneNow("T", err)) << err;
  e.ui().colourBlindSafe = true;
  // Three frames with the palette on would give three lines if the fault were reported on every
  // frame.
  for (int i = 0; i < 3; ++i) e.frame(1.0 / 60);
  EXPECT_EQ(log.count("\"purple\" is no palette colour"), 1);
}

}  // namespace

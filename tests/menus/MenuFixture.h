#pragma once
// An engine on the shipped build (the generated menu scenes), stepped at 60 frames a second,
// with short ways to reach the scenes' objects by their file ids.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace menutest {

class ShippedScreens : public ::testing::Test {
 protected:
  std::unique_ptr<engine::Engine> e = std::make_unique<engine::Engine>();
  engine::LogCapture log;

  void SetUp() override {
    std::string err;
    engine::BuildSettings settings;
    ASSERT_TRUE(engine::installSceneFiles(e->scenes(), std::string(NEXTSTOP_ASSETS_DIR), err, &settings))
        << err;
    engine::Platform::setWebPages({settings.privacyPolicyUrl, settings.storeUrl});
  }

  void open(const std::string& scene) {
    std::string err;
    ASSERT_TRUE(e->scenes().loadSceneNow(scene, err)) << err;
    step(2);  // what the first frame switches on starts in the second
  }
  void step(int frames) {
    for (int i = 0; i < frames; ++i) e->frame(1.0 / 60);
  }
  void seconds(double s) { step(static_cast<int>(s * 60 + 0.5)); }

  std::string scene() const { return e->scenes().activeScene() ? e->scenes().activeScene()->name() : ""; }
  engine::GameObject* obj(const std::string& id) const {
    engine::GameObject* o = e->scenes().findByPath("#" + id);
    EXPECT_NE(o, nullptr) << "#" << id << " in " << scene();
    return o;
  }
  bool shown(const std::string& id) const {
    engine::GameObject* o = obj(id);
    return o && o->activeInHierarchy();
  }
  std::string text(const std::string& id) const {
    engine::GameObject* o = obj(id);
    auto* t = o ? o->getComponent<engine::Text>() : nullptr;
    return t ? t->text : "<no text>";
  }
  // A click as the player makes it: only a button that can be clicked now reacts. The scene
  // loads it asks for happen at the end of the next frame.
  bool click(const std::string& id) {
    engine::GameObject* o = obj(id);
    auto* b = o ? o->getComponent<engine::Button>() : nullptr;
    const bool done = b && b->click();
    step(1);
    return done;
  }
  // Whether the main camera plays the clip of that scene id as a one-shot now.
  bool cameraPlays(const std::string& clipId) const {
    auto* source = comp<engine::AudioSource>("maincamera");
    auto* clip = comp<engine::AudioClip>(clipId);
    if (!source || !clip) return false;
    for (const auto& v : source->oneShots())
      if (v.clip == clip) return true;
    return false;
  }
  template <class T> T* comp(const std::string& id) const {
    engine::GameObject* o = obj(id);
    return o ? o->getComponent<T>() : nullptr;
  }
};

}  // namespace menutest

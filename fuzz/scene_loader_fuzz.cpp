// libFuzzer target: any bytes through the scene loader and back out as JSON. It must neither
// crash nor leak, whatever the file holds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/registry/Registry.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/scene/FieldJson.h"
#include "engine/scene/SceneCheck.h"
#include "engine/scene/SceneLoader.h"

namespace {

// A field of every kind and a method of every argument kind, so that every value path runs
// (the corpus names it "FuzzThing").
struct FuzzThing : engine::Component {
  int i = 0;
  float f = 0.0f;
  bool b = false;
  std::string s;
  engine::Vec2 v2{0.0f};
  engine::Vec3 v3{0.0f};
  engine::Vec4 v4{0.0f};
  // The raw pointers start null, so a component whose scene data leaves them out is still written
  // back from a defined state.
  engine::GameObject* obj = nullptr;
  // Pointing at its own type lets a scene link these components to each other without registering
  // a second type for it.
  FuzzThing* comp = nullptr;
  std::vector<engine::GameObject*> objs;
  std::vector<FuzzThing*> comps;
  std::vector<float> floats;
  std::vector<std::string> strings;
  std::vector<engine::Binding> calls;
  std::vector<engine::AnimClip> clips;

  // The bodies are empty because the signatures are what counts: no argument, int, float, bool,
  // string, object and component.
  void Go() {}
  void SetI(int) {}
  void SetF(float) {}
  void SetB(bool) {}
  void SetS(std::string) {}
  void SetObj(engine::GameObject*) {}
  void SetComp(FuzzThing*) {}

  static void reflect(engine::TypeBuilder<FuzzThing>& t) {
    // Scene files reach the members by these strings, so renaming one strands corpus files that
    // use the old name.
    t.field("i", &FuzzThing::i)
        .field("f", &FuzzThing::f)
        .field("b", &FuzzThing::b)
        .field("s", &FuzzThing::s)
        .field("v2", &FuzzThing::v2)
        .field("v3", &FuzzThing::v3)
        .field("v4", &FuzzThing::v4)
        .field("obj", &FuzzThing::obj)
        .field("comp", &FuzzThing::comp)
        .field("objs", &FuzzThing::objs)
        .field("comps", &FuzzThing::comps)
        .field("floats", &FuzzThing::floats)
        .field("strings", &FuzzThing::strings)
        .field("calls", &FuzzThing::calls)
        .field("clips", &FuzzThing::clips)
        .method("Go", &FuzzThing::Go)
        .method("SetI", &FuzzThing::SetI)
        .method("SetF", &FuzzThing::SetF)
        .method("SetB", &FuzzThing::SetB)
        .method("SetS", &FuzzThing::SetS)
        .method("SetObj", &FuzzThing::SetObj)
        .method("SetComp", &FuzzThing::SetComp);
  }
};

}  // namespace

// libFuzzer calls this once before the first input. The registry is global, so the types added
// here serve every later input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  app::registerAllTypes();
  engine::Registry::global().add<FuzzThing>("FuzzThing");
  return 0;
}

// Loads the bytes as a scene, writes the components back to JSON if a scene came out, then runs
// the checker over the same bytes whether or not loading worked.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // This is a view, not a copy: the bytes have no terminating zero and belong to libFuzzer.
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::SceneLoadResult r = engine::loadSceneJson(text, "fuzz.json", "Fuzz", false);
  if (r.scene) {
    std::size_t written = 0;
    r.scene->forEach([&](engine::GameObject& o) {
      // dump() turns the JSON tree into text as well, and summing the sizes gives that text a use.
      for (const auto& c : o.components()) written += engine::componentToJson(*c).dump().size();
    });
    (void)written;
  }
  (void)engine::checkSceneJson(text, "fuzz.json");
  return 0;
}

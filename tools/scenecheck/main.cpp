// scenecheck FILE...: prints every fault of each scene file, or "FILE: ok".
// Exit status: 0 when every file is clean, 1 when any fault was found, 2 on bad usage.
#include <cstdio>
#include <string>

#include "app/Registry.h"
#include "engine/scene/SceneCheck.h"

namespace {

int usage() {
  std::fprintf(stderr, "usage: scenecheck FILE...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.size() > 1 && a[0] == '-') return usage();
  }
  app::registerAllTypes();
  bool anyFault = false;
  for (int i = 1; i < argc; ++i) {
    const std::string file = argv[i];
    const auto faults = engine::checkSceneFile(file);
    for (const auto& f : faults) std::printf("%s\n", f.line().c_str());
    if (faults.empty()) std::printf("%s: ok\n", file.c_str());
    anyFault = anyFault || !faults.empty();
  }
  return anyFault ? 1 : 0;
}
